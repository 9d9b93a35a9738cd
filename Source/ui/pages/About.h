#pragma once

#include "ui/pages/TextPage.h"

namespace bv
{
/** The About page: what this build is, and the terms of the libraries that it uses. */
class About : public TextPage
{
public:
    About();

    void rebuild() { setBlocks (build()); }

    /** What the page says. */
    static std::vector<Block> build();
};
} // namespace bv
