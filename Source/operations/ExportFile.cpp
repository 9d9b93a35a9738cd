#include "operations/ExportFile.h"

#include "operations/Export.h"
#include "operations/Failure.h"
#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "project/FolderLayout.h"

namespace bv
{
namespace
{
/** The file to write beside the target, cleared of whatever an earlier export left there. */
juce::File claimWritingFile (const Chapter& source, const juce::File& target)
{
    // No file can take a folder's place, and the whole export would be left beside it under this name.
    if (target.isDirectory())
        return {};

    // An export that could not be put in place stays under this name, and the narrator may since have opened it.
    const auto takes = source.takeFiles();
    auto writing = writingFileFor (target);

    while (std::ranges::any_of (takes, [&] (const juce::File& take) { return isSameFile (take, writing); }))
        writing = writingFileFor (writing);

    writing.deleteFile();
    return writing;
}
} // namespace

bool checkExportTarget (const juce::File& target, juce::String& error)
{
    if (target.isDirectory())
        return fail (error, "Could not write to " + target.getFullPathName());

    if (const auto folder = target.getParentDirectory(); ! folder.isDirectory())
        return fail (error, "Could not write to " + folder.getFullPathName());

    return true;
}

ExportFile::ExportFile (const Chapter& source, const juce::File& targetFile, const EncoderFactory& makeEncoder,
                        juce::String sentenceForTheDisk)
    : target (targetFile),
      writing (claimWritingFile (source, target)),
      diskSentence (std::move (sentenceForTheDisk)),
      refusal ("Could not start " + target.getFileName() + "."),
      writer (writing, [&] (auto stream) { return makeEncoder (std::move (stream), refusal); })
{
}

bool ExportFile::openedOk (juce::String& error) const
{
    // Where the folder is there and no folder is in the way, the folder refused us.
    if (! writer.createdFile())
        return checkExportTarget (target, error)
               && fail (error, "Could not write to " + target.getParentDirectory().getFullPathName());

    return writer.openedOk() || fail (error, refusal);
}

bool ExportFile::write (const juce::AudioBuffer<float>& audio, int count, juce::String& error)
{
    return writer.write (audio, 0, count) || fail (error, diskSentence);
}

bool ExportFile::finish (juce::String& error)
{
    return writer.finish() || fail (error, diskSentence);
}

bool ExportFile::replaceTarget (juce::String& error)
{
    if (! putInPlace (writing, target))
        return fail (error, "Wrote the file but could not put it in place.");

    // A flat copy that lay here took its sidecar's word for what is mastered; the new audio has no such word.
    if (const auto sidecar = sidecarFor (target); sidecar != juce::File())
        sidecar.deleteFile();

    return true;
}
} // namespace bv
