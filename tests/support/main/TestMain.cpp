/*
 * Runs the linked GoogleTest cases while one PrivateHome object is alive.
 */
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const bv::test::PrivateHome home;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
