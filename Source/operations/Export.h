#pragma once

#include "chapter/Chapter.h"
#include "operations/Acx.h"
#include "operations/ExportSettings.h"
#include "platform/Progress.h"
#include "platform/WavWriter.h"

// An export is written beside its target and renamed over it once it is whole, so a failure leaves an earlier file as
// it was; `error` is then a sentence for the user, or "Stopped." when `progress` asked for it. These block, so call
// them on a worker thread. They stream the chapter and never change it.

namespace bv
{
/** Fails, before any work is done, when no file can go at `target`: its folder is not there, or a folder stands in its
    place. Whether the folder lets us write is known only by trying.
*/
bool checkExportTarget (const juce::File& target, juce::String& error);

/** Writes the chapter for delivery, in the settings' format whatever the file's extension: its head and tail cut or
    padded with room tone, and converted to the export rate. The result is the measurement of the written file.
*/
bool exportChapter (const Chapter&, const juce::File&, const ExportSettings&, AcxResult&, juce::String& error,
                    const Progress& = {});

/** Writes a range exactly as it plays, as a WAV file at the chapter's own rate. */
bool exportRange (const Chapter&, int64 from, int64 to, const juce::File&, juce::String& error, const Progress& = {},
                  WavEncoding = WavEncoding::pcm24);
} // namespace bv
