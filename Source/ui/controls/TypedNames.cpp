#include "ui/controls/TypedNames.h"

namespace bv
{
namespace
{
juce::FileBrowserComponent* browserIn (juce::Component& component)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&component))
        return browser;

    for (auto* child : component.getChildren())
        if (auto* browser = browserIn (*child))
            return browser;

    return nullptr;
}

/** Kept in the browser's properties, so it goes after the browser has let go of its list, which it never touches
    again once the folder has been listed.
*/
class MarkOnceListed final : public juce::ReferenceCountedObject, private juce::ChangeListener
{
public:
    MarkOnceListed (juce::FileBrowserComponent& browserToWatch, juce::DirectoryContentsDisplayComponent& listToMarkIn)
        : browser (browserToWatch),
          list (listToMarkIn),
          opening (browser.getSelectedFile (0)),
          folder (browser.getRoot())
    {
        list.setSelectedFile ({}); // Takes back the mark that would come with the name once the folder is listed.
        list.directoryContentsList.addChangeListener (this);
        changeListenerCallback (nullptr);
    }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        if (list.directoryContentsList.isStillLoading())
            return;

        list.directoryContentsList.removeChangeListener (this);

        if (browser.getRoot() == folder && browser.getSelectedFile (0) == opening)
            list.setSelectedFile (opening);
    }

    juce::FileBrowserComponent& browser;
    juce::DirectoryContentsDisplayComponent& list;
    const juce::File opening, folder;
};
} // namespace

void keepTypedNames (juce::Component& chooserWindow)
{
    auto* browser = browserIn (chooserWindow);

    if (browser == nullptr || browser->getDisplayComponent() == nullptr
        || browser->getSelectedFile (0) == browser->getRoot())
        return;

    browser->getProperties().set ("keepTypedNames", new MarkOnceListed (*browser, *browser->getDisplayComponent()));
}
} // namespace bv
