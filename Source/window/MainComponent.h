#pragma once

#include "chapter/Chapter.h"
#include "operations/InputLevel.h"
#include "operations/Sibilance.h"
#include "project/ProjectWriter.h"
#include "recorder/Recorder.h"
#include "ui/controls/IconButtons.h"
#include "ui/controls/Knob.h"
#include "ui/panels/EditBar.h"
#include "ui/wave/WaveView.h"
#include "window/ChapterFacts.h"
#include "window/EditBarVisit.h"
#include "window/FileNames.h"
#include "window/JobRunner.h"
#include "window/MeasuredAhead.h"
#include "window/PerVersion.h"
#include "window/Preferences.h"
#include "window/Surroundings.h"
#include "window/rules/AutosaveCadence.h"
#include "window/rules/Situation.h"
#include "window/rules/StuckDrag.h"
#include "window/widgets/Header.h"
#include "window/widgets/MeterStrip.h"
#include "window/widgets/PlayPauseButton.h"
#include "window/widgets/StatusReadout.h"
#include "window/widgets/TransportClock.h"

namespace bv
{
class EditBarBox;
class ExportPanel;
class StripPanel;

/** The content of the main window, and the conductor of the whole program. It owns the chapter, the recorder, the
    views and the worker thread, and turns keys, buttons, menus and drops into commands.

    It always works in a session folder, which it autosaves; a saved project is only ever written by Save. A command
    that cannot run now does nothing, and one that fails says so in a box. Message thread only. Its methods lie in
    commands/, one file to a subject, in the order of the sections below.
*/
class MainComponent : public juce::Component,
                      public juce::FileDragAndDropTarget,
                      private juce::Timer,
                      private juce::ChangeListener
{
public:
    /** Begins a session, reads the preferences and opens the audio device. The surroundings must outlive it. */
    explicit MainComponent (Surroundings&);

    /** Stops any job, keeps any take, and puts the session away. */
    ~MainComponent() override;

    /** Asks "Save before closing?", and calls `quit` when the answer allows. With nothing to lose it calls `quit` at
        once and answers false; otherwise it has taken the request over, and answers true.
    */
    bool askBeforeQuitting (const std::function<void()>& quit);

    /** What Menus shows, and what its items do. */
    juce::PopupMenu buildMenu (int index);
    void runMenuItem (int id);

    /** Told whenever the menus would come out differently. */
    void setMenus (juce::MenuBarModel* model) noexcept { menus = model; }

    Chapter& getChapter() noexcept { return chapter; }
    Recorder& getRecorder() noexcept { return recorder; }

    /** Whether the worker thread has anything in hand, even what the user did not ask for, or a measurement taken ahead
        of need is still reading the chapter.
    */
    bool hasBackgroundWork() const { return jobs.hasWork() || inputLevel.isMeasuring() || sibilantHz.isMeasuring(); }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** One tick of housekeeping. While nothing changes it paints nothing, and costs the same for any chapter. */
    void timerCallback() override;

private:
    enum class Leaving
    {
        keep,
        discard
    };

    using SaveDone = std::function<void (bool written)>;

    /** What an autosave writes from. The same again makes the same file. */
    struct AutosaveSource
    {
        int version = -1;
        juce::String title;
        juce::File folder;

        bool operator== (const AutosaveSource&) const = default;
    };

    static constexpr auto busySentence = "Quilo is in the middle of something else. Try again when that has finished.";

    // Construction
    void addControls();
    void wireButtons();
    void wireTransportControls();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** The action, made safe to hand to a box or a message that may outlive this component. */
    std::function<void()> whileAlive (std::function<void()> action);

    /** Takes a child away now and deletes it later, since one of its own callbacks may be running. */
    void retire (std::unique_ptr<juce::Component>);

    // Layout
    void showPanel (juce::Component&);
    void layOutTransportRow (juce::Rectangle<int>);
    void layOutBottomBar (juce::Rectangle<int>);

    // ButtonStates
    bool isBusy() const noexcept { return jobs.isBusy() || readingName.isNotEmpty(); }
    bool isIdle() const noexcept { return recorder.isIdle() && ! isBusy(); }
    bool isPanelOpen() const noexcept { return stripPanel != nullptr || exportPanel != nullptr; }
    Situation situation() const;
    void refresh();
    void refreshButtons (const Situation&);
    void refreshReadouts();
    void refreshTooltips();
    juce::String withKey (const juce::String& text, Action) const;

    // Housekeeping
    void keepKeyboardFocus();
    void checkForStuckGesture();
    void releaseStuckGesture();
    void watchDevice();
    void watchDisk();

    // Sessions
    void workIn (const juce::File& session);
    bool autosave (bool force);
    void offerRecovery();
    void adoptSaved (const juce::File& folder, bool asCopy);
    void adoptAsCopy (const juce::File& project);
    void adoptInPlace (const juce::File& session);
    void putAwayUnusedSession (const juce::File& session) const;

    // Transport
    void perform (Action);
    void startTake (bool rollIn);
    void setSpeed (double);
    void zoom (double factor);
    void fitSelection();
    void listenToRecorder();
    void checkTakeIntegrity (const juce::File& take);

    // Editing
    SampleRange selectionOrCursor() const;
    SampleRange selectionOrChapter() const;
    bool canEdit() const noexcept { return ! isBusy() && ! isTaking (recorder.state()); }
    void selectAll();
    void stepHistory (void (Chapter::*undoOrRedo)());
    void doDelete();
    void doRoomTone();
    void removeRange (SampleRange);
    void copyRange (SampleRange);
    void cutRange (SampleRange);
    void pasteOver (SampleRange);

    // SpotEdits
    void showEditBar (juce::Point<int> screenPoint);
    void wireEditBar (EditBar&);
    void armDial (EditBar::Dial);
    void stepSpacing (int steps);
    void stepVolume (int steps);
    void clickDial (EditBar::Dial);
    void flushPendingRender();
    void beginPanelGesture();
    void endPanelGesture();
    void abandonPanelEdits();
    void closeEditBar();

    // Opening
    void chooseAndOpen();
    void chooseAndOpenProject();
    void openProjectFolder (const juce::File& pick);
    void openFile (const juce::File&);
    void askBeforeReplacing (const juce::File& newcomer, std::function<void()> open);
    bool mayStartOpening() const;
    void readTake (const std::shared_ptr<Take>&);
    void becomeChapter (Take&);
    void showNewChapter();

    // Saving
    void saveProjectFile (const SaveDone&);
    void writeProjectTo (const juce::File& dest, const SaveDone&);

    // Quitting
    void saveAndQuit (const std::function<void()>& quit);
    void discardAndQuit (const std::function<void()>& quit);

    // Targets
    void launchSaveChooser (std::function<void (const juce::File&)> onClose);
    void askBeforeOverwriting (const juce::File& target, std::function<void()> write, std::function<void()> giveUp);
    void chooseAudioTarget (const juce::String& title, const juce::File& proposal, const juce::String& failureTitle,
                            const std::function<void (const juce::File&)>& write);
    bool mayStartWriting (const juce::String& failureTitle) const;
    bool mayWriteOver (const juce::File& target, const juce::String& failureTitle) const;

    // Exporting
    void showExport();
    void writeExport();
    void startExport (const juce::File&);
    void exportSelection (SampleRange);
    void saveProject();

    // Mastering
    void showStrip();
    void wireStrip (StripPanel&);
    void closeStrip();
    void seedPreview();
    void pushPreview();
    void measureSibilants();
    void doMaster();
    void remeasure (bool userAsked);

    // SideWindows
    void showDeviceSettings (int tab);
    void showManual();
    void showAbout();
    void keepTrackOf (juce::Component* sideWindow);
    void closeSideWindows();
    void savePreferences();

    //==================================================================================================================
    Surroundings& surroundings;
    Preferences preferences = Preferences::read (preferencesFile());

    // The document
    Chapter chapter;
    ChapterFacts facts { chapter };
    juce::String openName { untitledChapter };
    juce::String readingName; ///< The audio file that is being opened, if one is.
    std::vector<Segment> clipboard;
    PerVersion<AcxResult> measurement { chapter };
    MeasuredAhead<InputLevel> inputLevel { chapter, [] (const Chapter& audio, const Progress& isStillWanted)
                                           { return measureInputLevel (audio, 0, audio.length(), isStillWanted); } };

    /** The edge of the narrator's esses, for the first time in a run that the de-esser is on. */
    MeasuredAhead<double> sibilantHz { chapter, [] (const Chapter& audio, const Progress& isStillWanted)
                                       { return findSibilantHz (audio, isStillWanted); } };

    // Where it is kept
    juce::File sessionFolder;
    int savedVersion = -1;    ///< The version that was last autosaved.
    juce::File projectFolder; ///< No file until the chapter is saved as a project, or opened from one.
    int projectVersion = -1;  ///< The version that Save last wrote.
    projectfiles::CopyMap projectFileMap;
    Leaving leaving = Leaving::keep;
    AutosaveSource refusedAutosave; ///< The last autosave refused for the chapter itself, as it would be again.

    Recorder recorder { chapter };
    juce::String deviceError;

    // Always on screen
    Header header { recorder };
    WaveView waveView { chapter, recorder };
    MeterStrip meterStrip { recorder };
    PlayPauseButton recordButton { PlayPauseButton::Kind::record };
    PlayPauseButton transportButton { PlayPauseButton::Kind::transport };
    TransportClock clock;
    Knob preRollKnob { "Pre-roll", 1.0, 8.0, 3.0, " s", 0 };
    juce::TextButton punchButton { "Punch & roll" }, undoButton { "Undo" }, redoButton { "Redo" };
    juce::TextButton deleteButton { "Delete" }, selectAllButton { "Select all" };
    juce::TextButton saveButton { "Save" }, openButton { "Open" };
    StatusReadout readout;
    juce::TextButton testButton { "Test" }, masterButton { "Master" }, exportButton { "Export" };
    HelpButton helpButton;
    GearButton gearButton;
    bool dragHover = false;

    // Sometimes on screen
    std::unique_ptr<StripPanel> stripPanel;
    std::unique_ptr<ExportPanel> exportPanel;
    std::unique_ptr<EditBarBox> editBox;
    std::optional<EditBarVisit> visit;
    bool panelGesture = false; ///< The edit bar has opened a gesture on the chapter.
    std::unique_ptr<juce::FileChooser> chooser;
    std::vector<SafePointer<juce::Component>> sideWindows;
    std::vector<std::unique_ptr<juce::Component>> retired;
    bool quitQuestionOpen = false;

    // What the ticks remember
    juce::MenuBarModel* menus = nullptr;
    Situation menuSignature;
    AutosaveCadence autosaveCadence;
    StuckDrag stuckDrag;
    int spaceTicks = 0;

    // Once in a run
    bool recoveryOffered = false;
    bool warnedRepeats = false;
    bool sibilantsMeasured = false;

    JobRunner jobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace bv
