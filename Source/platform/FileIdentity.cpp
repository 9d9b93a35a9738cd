/*
 * Compares and classifies paths through std::filesystem, which follows links. The error codes keep
 * a missing path from throwing, and the answer is then false.
 */
#include "platform/FileIdentity.h"

#include <filesystem>

namespace bv
{
namespace
{
std::filesystem::path pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}
} // namespace

bool isSameFile (const juce::File& a, const juce::File& b)
{
    std::error_code eitherIsMissing;
    // Equal paths match even where nothing exists.
    return a == b || std::filesystem::equivalent (pathOf (a), pathOf (b), eitherIsMissing);
}

bool isSpecialFile (const juce::File& file)
{
    std::error_code isMissing;
    return std::filesystem::is_other (pathOf (file), isMissing);
}
} // namespace bv
