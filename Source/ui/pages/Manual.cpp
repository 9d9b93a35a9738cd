/*
 * Writes the text of the manual as a list of typed blocks and hands it to the page that lays them
 * out. Opening goes from show() to the constructor, which calls build() and passes the result to
 * setBlocks(). In build(), passages that mention a key carry placeholders in braces, which
 * withKeys() fills from the key map through keyOf(). The text is made once for each Manual, so a
 * shortcut that is changed later shows up only in a manual made afterwards.
 */
#include "ui/pages/Manual.h"

#include "ui/controls/SideWindow.h"

namespace bv
{
// The base is built first, so its viewport exists before the blocks arrive. The component comes
// out 576 wide, which is 500 for the text, 30 for each margin and 16 for the scroll bar. Its
// height is 640 however long the text is, and the rest scrolls.
Manual::Manual (const Keymap& keymap) : TextPage (500, 640)
{
    // A temporary list is enough: setBlocks() lays the text out before it returns, and the page
    // keeps no reference to the blocks.
    setBlocks (build (keymap));
}

// The unique_ptr hands the manual over to openSideWindow(), so the caller gets only a SafePointer.
// That becomes null once the component is deleted, and must be tested before use. The key map is
// read while the manual is being made, so it need not outlive this call.
juce::Component::SafePointer<juce::Component> Manual::show (const Keymap& keymap)
{
    return openSideWindow ("How Quilo works", std::make_unique<Manual> (keymap), Resizable::yes);
}

// The order of the entries is their order on the page. An entry gives kind, text and url in that
// order, and what is left out stays empty: the lockup has no text, and no entry here has a url. A
// passage that names a key must go through withKeys(), or the reader sees the braces.
std::vector<TextPage::Block> Manual::build (const Keymap& keymap)
{
    using enum Block::Kind;

    // An action without a valid key still gets a word, so that the sentence around it holds
    // together: "Press (unassigned) to record".
    const auto keyOf = [&keymap] (Action action)
    { return keymap.keyFor (action).isValid() ? keymap.describe (action) : juce::String ("(unassigned)"); };

    // Both lambdas capture by reference. That holds because they run only while build() puts the
    // list together, and each returns a String of its own.
    const auto withKeys = [&keyOf] (const juce::String& text)
    {
        // One replace() changes every occurrence, so {record}, which stands three times in the
        // passage on recording, needs a single call. With a key described as R, that passage opens
        // "Press R to record". A name in braces that has no call here is printed as it stands, so
        // a new placeholder needs its own replace().
        return text.replace ("{playStop}", keyOf (Action::playStop))
            .replace ("{punchAndRoll}", keyOf (Action::punchAndRoll))
            .replace ("{record}", keyOf (Action::record));
    };

    // Headings and the note bring their own spacing from the page's styles, so the list needs no
    // empty blocks as spacers.
    return {
        { lockup },
        { paragraph,
          "Quilo is a lightweight, easy-to-use DAW for voiceover and audiobook narration. It has everything you'll "
          "need, and nothing you won't, to deliver mastered, ACX-compliant files; no technical knowledge required. "
          "Please take a minute to read the tips below." },

        { heading, "Setting up" },
        { paragraph,
          "Quilo will automatically select your recording and playback devices. If either needs to be changed, you "
          "can select these in settings. Just click the settings icon to the right." },
        { paragraph,
          "Quilo records at whatever sample rate your interface is running, and converts the finished file to the "
          "44.1 kHz ACX requires when you export. There is nothing to set and nothing to check." },

        { heading, "Recording" },
        { paragraph,
          withKeys ("Press {record} to record, or {punchAndRoll} to punch and roll. The pre-roll knob beside the "
                    "button allows you to adjust the length of the pre-roll from 1 to 8 seconds. Quilo uses ripple "
                    "recording, as it is primarily designed to record audiobooks. Placing the cursor anywhere in the "
                    "waveform and pressing {record} will allow missed or additional audio to be inserted and move the "
                    "following audio forward to accommodate it. Selecting a misread line and pressing {record} will "
                    "record a new line over the selected audio. Hit {playStop} to stop recording and/or to play back "
                    "a line.") },

        { heading, "Editing on the go" },
        { paragraph, "Quilo zooms in and out with your mouse's scroll wheel." },
        { paragraph,
          "For simple spot-editing options on the go, select a portion of the waveform and right-click: Cut, Copy, "
          "Paste, Delete, Room tone, Volume, Spacing, Noise, Plosive, and Re-record. Re-record allows you to record "
          "pickups directly over the old audio." },
        { paragraph,
          withKeys ("Volume and Spacing use the scroll wheel: click one to enable the scroll wheel, scroll, then "
                    "click again or press escape to return. Noise and Plosive are buttons, and each click increases "
                    "the attenuation. {playStop} plays the selection while the panel is open, so you can hear the "
                    "result.") },
        { paragraph,
          "Selections can be adjusted quickly by dragging the edges. This will also allow you to quickly scroll "
          "through the waveform." },

        { heading, "Mastering" },
        { paragraph,
          "Master opens the Brevlin mastering chain. Press play to make adjustments while listening to the results. "
          "The Listening switch beside it allows you to compare the processed audio with the untouched audio. When "
          "you like what you hear, verify levels on the compliance meter and hit Apply." },
        { paragraph,
          "Every stage has a lamp in its top left corner, and clicking it switches that stage off. The De-esser and "
          "Low rolloff arrive switched off by default. For help adjusting the De-esser module, set the Listening "
          "button to Esses." },
        { paragraph,
          "Quilo's mastering chain is designed with best practices in mind and will predictably deliver ACX compliant "
          "audio. It shouldn't, however, be considered a fix for poor quality recording equipment, or poorly treated "
          "or noisy recording spaces. In the instance of a very high noise floor or other audio issues, ACX "
          "compliance may not be possible." },

        { heading, "Pickups after mastering" },
        { paragraph,
          "It is advisable to edit a chapter before mastering, but Quilo allows you to record pickups into a mastered "
          "chapter as well. Pre-mastered audio appears in blue. Re-mastering the file will only apply the chain to "
          "the blue, pre-mastered audio and leave the rest untouched." },
        { paragraph,
          "If further editing is desired, the right-click tools work the same on mastered audio as on raw." },

        { heading, "Exporting" },
        { paragraph,
          "Quilo will export an Audible-ready MP3 with the head and tail trimmed (or lengthened) to the specs you "
          "indicate. Simply choose your settings and hit the Export button. The default head and tail lengths are the "
          "recommended ones." },
        { note, "Always save a copy of your raw wavs." },

        { heading, "If anything goes wrong" },
        { paragraph,
          "Your recordings are auto-saved with every take. Project files are located in Quilo / Project files. If "
          "your computer goes down, just start Quilo again and pick up where you left off." },

        { heading, "Keyboard shortcuts" },
        { paragraph,
          "Hovering over any button will tell you its corresponding key. Keyboard shortcuts can be easily customized "
          "in the settings menu by selecting the Shortcuts tab." },
    };
}
} // namespace bv
