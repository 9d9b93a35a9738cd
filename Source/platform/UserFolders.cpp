/*
 * Places both folders under the user locations that the framework reports for the platform, looked
 * up at each call.
 */
#include "platform/UserFolders.h"

namespace bv
{
juce::File projectsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Quilo/Project files");
}

juce::File applicationDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Quilo");
}
} // namespace bv
