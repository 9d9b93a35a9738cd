#pragma once

#include "chapter/Chapter.h"
#include "platform/AudioFileWriter.h"

namespace bv
{
/** An export on its way to its target. Until replaceTarget() succeeds the target is untouched, and a file that was not
    completed goes with this object.

    Each step that fails leaves a sentence in `error`.
*/
class ExportFile
{
public:
    /** Makes the format's writer over a stream, or answers null and perhaps says why. */
    using EncoderFactory = std::function<std::unique_ptr<juce::AudioFormatWriter> (std::unique_ptr<juce::OutputStream>,
                                                                                   juce::String& refusal)>;

    ExportFile (const Chapter& source, const juce::File& target, const EncoderFactory&, juce::String diskSentence);

    [[nodiscard]] bool openedOk (juce::String& error) const;

    /** Appends the first `count` samples. */
    [[nodiscard]] bool write (const juce::AudioBuffer<float>&, int count, juce::String& error);

    /** Completes the file, which then stays beside the target under the name that finished() gives. */
    [[nodiscard]] bool finish (juce::String& error);

    const juce::File& finished() const noexcept { return writing; }

    /** Renames the finished file over the target, whose sidecar then goes. When that fails, the file stays beside it.
     */
    [[nodiscard]] bool replaceTarget (juce::String& error);

private:
    const juce::File target, writing;
    const juce::String diskSentence;
    juce::String refusal;
    AudioFileWriter writer;
};
} // namespace bv
