#pragma once

#include "selftest/frame/Report.h"

// Every group of checks, under the folder that holds it; SelfTest.cpp has their order and their headings. A group
// makes everything it needs and leaves nothing for the next.

namespace bv::selftest
{
// editing/
void editList (Report&);
void rawRuns (Report&);
void segmentGain (Report&);
void cutPasteAndPauses (Report&);
void volumeWheelCeiling (Report&);
void roomTone (Report&);
void roomToneHasNoFlutter (Report&);
void deplosive (Report&);
void auditFindings (Report&);
void oneUndoPerPress (Report&);

// storage/
void peakPyramid (Report&);
void wavReadBack (Report&);
void peakCache (Report&);
void chapterFile (Report&);
void aTakeFromOutsideTheFolder (Report&);
void silenceInAChapterFile (Report&);
void whereRenderedAudioGoes (Report&);
void savingInPlace (Report&);

// projects/
void projectFiles (Report&);

// review/
void fixesOfNov12 (Report&);

// mastering/
void pickupMastering (Report&);
void previewMatchesTheFile (Report&);
void rollOffStage (Report&);
void openingPause (Report&);
void streamingGuard (Report&);
void deEsser (Report&);

// export/
void exportedHeadAndTail (Report&);
void denseExport (Report&);
void mp3Export (Report&);
void selectionExport (Report&);
void acxSampleRate (Report&);
void theNoiseFloorMatchesAcxCheck (Report&);
void cleanHeadAndTail (Report&);
void exportFromWrongRate (Report&);

// recording/
void repeatedAudio (Report&);
void monitoring (Report&);
void deviceEdgeRate (Report&);
void stoppedDevice (Report&);
void spaceOverASelection (Report&);
void goingAgain (Report&);
void playbackSpeed (Report&);
void resampling (Report&);
void anInterfaceAtAnotherRate (Report&);
void recordingFromInputOne (Report&);

// interface/
void keyMap (Report&);
void bufferSizes (Report&);
void panelsHaveAWayOut (Report&);
void clickingAway (Report&);
void abandonedPanelTimer (Report&);
void quitDialogAndTitle (Report&);
void meterScale (Report&);
void stuckDrag (Report&);
void edgeScrolling (Report&);
void theRightClickPanelIsOneTransaction (Report&);
void inputOneIsNamed (Report&); ///< Ends recordingFromInputOne().
} // namespace bv::selftest
