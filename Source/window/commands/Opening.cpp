/*
 * Brings a project or an audio file into the window, whether it was dropped or chosen. Both kinds
 * pass through askBeforeReplacing(), which keeps a running take and asks before a chapter that has
 * audio is replaced. A project then goes to adoptSaved(), while an audio file is read by a
 * background job and becomes the chapter when that job completes. Because choosers, questions and
 * jobs let time pass, the busy state is tested again after each wait.
 */
#include "window/MainComponent.h"

#include "chapter/ChapterRate.h"
#include "platform/AudioReaders.h"
#include "platform/FileIdentity.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "project/ProjectPaths.h"
#include "project/Session.h"
#include "ui/controls/Boxes.h"
#include "window/Sidecar.h"

#include <algorithm>

namespace bv
{
bool MainComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One usable item is enough to accept the drag, and filesDropped() passes over the others.
    return std::ranges::any_of (files,
                                [] (const juce::String& path)
                                {
                                    const auto file = fileAtPath (path);
                                    return projectfiles::isProjectFolder (file) || hasAudioExtension (file);
                                });
}

void MainComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void MainComponent::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void MainComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // The drop ends the drag, so the highlight goes even when nothing dropped can be opened.
    fileDragExit (files);

    // Projects are looked for before audio, and one drop opens one thing: a wav dropped together
    // with a project opens the project.
    for (const auto& path : files)
        if (const auto folder = fileAtPath (path); projectfiles::isProjectFolder (folder))
            return openProjectFolder (folder);

    // A folder whose name ends like an audio file passes the drag test, but is skipped here.
    for (const auto& path : files)
        if (const auto file = fileAtPath (path); file.existsAsFile() && hasAudioExtension (file))
            return openFile (file);
}

void MainComponent::chooseAndOpen()
{
    if (isBusy())
        return;

    // Kept in a member because the chooser has to live on after this method returns, until the
    // pick arrives.
    chooser = std::make_unique<juce::FileChooser> ("Open a chapter", juce::File(), audioWildcard(),
                                                   Surroundings::nativeChoosers);

    surroundings.launch (*chooser, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [this] (const juce::File& pick)
                         {
                             // Cancelling gives an empty file, which fails the first test, so no
                             // warning appears. The second test is needed because a job may have
                             // begun while the chooser was open.
                             if (pick.existsAsFile() && mayStartOpening())
                                 openFile (pick);
                         });
}

void MainComponent::chooseAndOpenProject()
{
    // A project is a folder, but macOS shows it as a package, which can be picked only where files can.
    constexpr int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::canSelectDirectories;

    if (isBusy())
        return;

    projectsFolder().createDirectory();
    chooser = std::make_unique<juce::FileChooser> (
        "Open a project", projectsFolder(), juce::String ("*") + projectfiles::extension, Surroundings::nativeChoosers);

    surroundings.launch (*chooser, flags,
                         [this] (const juce::File& pick)
                         {
                             // Only a cancelled chooser is ruled out here, as a project may be a
                             // folder. openProjectFolder() judges whether the pick is a project at
                             // all.
                             if (pick != juce::File() && mayStartOpening())
                                 openProjectFolder (pick);
                         });
}

void MainComponent::openProjectFolder (const juce::File& pick)
{
    if (isBusy())
        return;

    const auto folder = projectfiles::resolvePick (pick);

    if (folder == juce::File())
        showWarning ("That is not a project", pick.getFileName()
                                                  + " is not a Quilo project. A project is a folder ending .quiloproj, "
                                                    "made by Save when you close.");
    else if (! isSameFile (folder, sessionFolder))
        askBeforeReplacing (folder, [this, folder] { adoptSaved (folder, true); });
}

void MainComponent::openFile (const juce::File& file)
{
    if (isBusy())
        return;

    // Shared, because the callbacks that carry it must be copyable and a reader has one owner. The
    // take lives through the question, the job and the completion. Its peaks stay null until
    // readTake() has them built.
    const auto take = std::make_shared<Take> (Take { file, openAudioFile (file), nullptr });

    if (take->reader == nullptr)
        showWarning ("Cannot open that", file.getFileName() + " is not an audio file this can read.");
    else
        askBeforeReplacing (file, [this, take] { readTake (take); });
}

void MainComponent::askBeforeReplacing (const juce::File& newcomer, std::function<void()> open)
{
    // A take in progress is part of what would be replaced, and must still be there after Cancel.
    recorder.finishTake();

    // Tested after the take has been finished, since that take may be all the audio there is. An
    // empty chapter is replaced without a question.
    if (facts.length() == 0)
        return open();

    const auto openUnlessBusy = [this, open = std::move (open)]
    {
        if (mayStartOpening())
            open();
    };

    askTwoWay (juce::MessageBoxIconType::QuestionIcon, "Open " + newcomer.getFileNameWithoutExtension() + "?",
               "It replaces the chapter open here. Anything here since your last Save is discarded.", "Open it",
               "Cancel", whileAlive (openUnlessBusy), nullptr);
}

/** Tells the user when a job has begun while a chooser or a question was open. A running take is no obstacle: opening
    keeps it first.
*/
bool MainComponent::mayStartOpening() const
{
    if (! isBusy())
        return true;

    showWarning ("Cannot open that", busySentence);
    return false;
}

/** Builds the take's pyramid in the background. Until it has become the chapter, the window counts as busy. */
void MainComponent::readTake (const std::shared_ptr<Take>& take)
{
    if (isBusy())
        return;

    recorder.finishTake();

    // This is a warning and no refusal: the mp3 is read all the same.
    if (take->file.hasFileExtension (".mp3"))
        showWarning ("That is an mp3", "Punching into an mp3 means the whole chapter is encoded a second time when it "
                                       "leaves here. Use the wav master for pickup work if you have it.");

    // Set before the refresh so that the window can show it; becomeChapter() clears it again.
    readingName = take->file.getFileName();
    refresh();

    jobs.startQuietly (
        [this, take] (const Progress& progress)
        {
            // The job fills in just the take. The chapter is left alone until the completion runs.
            take->peaks = Peaks::forTake (take->file, *take->reader, progress);
            return [this, take] { becomeChapter (*take); };
        });
}

void MainComponent::becomeChapter (Take& take)
{
    recorder.stop();
    readingName.clear();

    // An audio file belongs to no project. If the old link stayed, the next save could go to the
    // previous project without asking.
    projectFolder = juce::File();
    projectFileMap.clear();
    projectfiles::rememberProject (sessionFolder, projectFolder);

    // Read now, because the reader is moved into the chapter below and take.reader is null from
    // then on.
    const auto length = take.reader->lengthInSamples;
    chapter.clear();
    adoptFormat (chapter, take.reader->sampleRate, static_cast<int> (take.reader->numChannels));
    // The empty range from 0 to 0 is replaced by the whole take, so a file of 441000 samples gives
    // a chapter of that length.
    chapter.replaceRange (0, 0, chapter.addTake (take.file, std::move (take.reader), std::move (take.peaks)), 0, length,
                          false);
    applySidecar (chapter, take.file);

    // Forced, so that the session is written even if the version happens to equal the one last
    // saved.
    autosave (true);
    showNewChapter();
}

void MainComponent::showNewChapter()
{
    // Its segments named the takes of the chapter before.
    clipboard.clear();

    // With the strip open, its measurements belong to the chapter before, so they are started
    // again for this one.
    if (stripPanel != nullptr)
    {
        inputLevel.start();

        if (! sibilantsMeasured)
            sibilantHz.start();
    }

    recorder.placeCursor (0);
    waveView.fitAll();
    refresh();
}
} // namespace bv
