/*
 * Draws the input and output device names in two rows, with a small lamp beside them. The two
 * refresh methods read the recorder, keep what they find, and ask for a repaint when it differs
 * from what was kept before. Painting works from those kept values, so a change of device shows
 * once refreshDevices() has been called.
 */
#include "window/widgets/DevicePill.h"

#include "recorder/Recorder.h"
#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
constexpr int lampColumnWidth = 14;

juce::String outputNameOf (const juce::AudioDeviceManager& manager)
{
    if (const auto name = manager.getAudioDeviceSetup().outputDeviceName; name.isNotEmpty())
        return name;

    const auto* device = manager.getCurrentAudioDevice();
    return device != nullptr ? device->getName() : "--";
}
} // namespace

DevicePill::DevicePill (const Recorder& recorderToShow) : recorder (recorderToShow)
{
    setInterceptsMouseClicks (false, false);
    refreshLamp();
}

void DevicePill::refreshDevices (const juce::String& openingError)
{
    const bool open = recorder.deviceManager.getCurrentAudioDevice() != nullptr;
    const auto input = recorder.inputDeviceName();

    // The error takes the place of the input's name, but looksBuiltIn() is still given the name
    // itself, so the wording of an error cannot set off the warning.
    const Devices now { .input = open || openingError.isEmpty() ? input : "no audio device: " + openingError,
                        .output = outputNameOf (recorder.deviceManager),
                        .inputBuiltIn = looksBuiltIn (input),
                        .open = open };

    if (std::exchange (devices, now) != now)
        repaint();
}

void DevicePill::paint (juce::Graphics& g)
{
    const auto& p = pal();

    const auto labelled = [&] (juce::Rectangle<int> row, const char* label, const juce::String& text, juce::Colour ink)
    {
        drawTextLine (g, row.removeFromLeft (26), label, p.faint, uiFont (9.5f, true));
        g.setColour (ink);
        g.setFont (uiFont (11.5f));
        g.drawText (text, row, juce::Justification::centredLeft);
    };

    // Device pill.
    drawOutlinedBox (g, getLocalBounds().toFloat(), 14.0f, p.well, p.line);

    auto rows = innerArea();
    g.setColour (lampColour);
    g.fillEllipse (rows.removeFromLeft (lampColumnWidth).toFloat().withWidth (7.0f).withSizeKeepingCentre (7.0f, 7.0f));

    // Cutting off the upper half leaves `rows` as the lower one, for the output.
    auto inRow = rows.removeFromTop (rows.getHeight() / 2);

    // The tag takes its width from the right first, so that the name is laid out in what remains.
    if (devices.open)
    {
        const juce::String which ("input 1");
        const auto font = uiFont (10.5f, true);
        const auto box = inRow.removeFromRight (static_cast<int> (std::ceil (textWidth (font, which))) + 2);
        drawTextLine (g, box, which, p.good, font, juce::Justification::centredRight);
        inRow.removeFromRight (8);
    }

    labelled (inRow, "IN", devices.input, devices.inputBuiltIn ? p.warn : p.text);
    labelled (rows, "OUT", devices.output, p.dim);
}

void DevicePill::refreshLamp()
{
    const auto& p = pal();
    // Strictly above: -69 dB lights the lamp, -70 dB does not.
    const auto colour = recorder.levelDb (0) > -70.0f ? p.good : p.faint;

    if (std::exchange (lampColour, colour) != colour)
        repaint (innerArea().withWidth (lampColumnWidth));
}
} // namespace bv
