#pragma once

#include <juce_graphics/juce_graphics.h>

namespace bv
{
/** Every colour of the interface: dark, with an amber accent. */
struct Palette
{
    juce::Colour panel { 0xff17181c };     ///< Pages, panels, dialogs and the menu bar.
    juce::Colour window { 0xff0e0f11 };    ///< The main window, and the bottom of page gradients.
    juce::Colour raised { 0xff202126 };    ///< Raised fills, menus, and the top of panel gradients.
    juce::Colour raisedLow { 0xff191a1e }; ///< The bottom of panel gradients, and disabled buttons.
    juce::Colour line { 0xff2c2d33 };      ///< Outlines and separators.
    juce::Colour shade { 0xff15161a };
    juce::Colour well { 0xff0c0d10 }; ///< Recesses, knob tracks and text fields.
    juce::Colour text { 0xffece8e1 };
    juce::Colour dim { 0xff8e8c93 };       ///< Secondary text.
    juce::Colour faint { 0xff55555c };     ///< Faint and disabled text.
    juce::Colour amber { 0xfff2a94e };     ///< The accent: selection, caret, focus and headings.
    juce::Colour amberDeep { 0xff7a5a33 }; ///< Menu highlights, and the outlines of active boxes.
    juce::Colour good { 0xff72c27a };
    juce::Colour warn { 0xffe9b54a };
    juce::Colour bad { 0xffe3654f };
    juce::Colour blue { 0xff4f8fae };
    juce::Colour blueDeep { 0xff31576b };
    juce::Colour bronze { 0xffa8743a };
    juce::Colour mint { 0xff39f582 }; ///< The lockup's waveform mark.
};

inline const Palette& pal()
{
    static const Palette palette;
    return palette;
}
} // namespace bv
