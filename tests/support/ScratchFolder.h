#pragma once

#include <juce_core/juce_core.h>

namespace bv::test
{
/** A fresh folder that is removed with everything in it when this goes. */
class ScratchFolder
{
public:
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File operator/ (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

    const juce::File folder = juce::File::createTempFile ("scratch");

    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};
} // namespace bv::test
