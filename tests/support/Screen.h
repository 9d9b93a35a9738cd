#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <numeric>
#include <utility>

namespace bv::test
{
/** Stands in for the window that a component is in: it collects the component's repaints, and paints only those
    parts, over what was there. The component must outlive it and keep its size.
*/
class Screen
{
public:
    explicit Screen (juce::Component& componentToShow) : component (componentToShow)
    {
        component.setVisible (true);
        component.setCachedComponentImage (new Collector (*this));
        update();
    }

    ~Screen() { component.setCachedComponentImage (nullptr); }

    /** Paints what has been asked for since the last call, and answers how many pixels that was. */
    int update()
    {
        const auto region = std::exchange (dirty, {});
        juce::Graphics g (pixels);

        if (g.reduceClipRegion (region))
        {
            g.fillAll (juce::Colours::black);
            component.paintEntireComponent (g, true);
        }

        return std::accumulate (region.begin(), region.end(), 0,
                                [] (int sum, auto area) { return sum + area.getWidth() * area.getHeight(); });
    }

    const juce::Image& image() const noexcept { return pixels; }

private:
    struct Collector : juce::CachedComponentImage
    {
        explicit Collector (Screen& owner) : screen (owner) { }

        void paint (juce::Graphics&) override { }
        void releaseResources() override { }
        bool invalidateAll() override { return invalidate (screen.pixels.getBounds()); }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            screen.dirty.add (area);
            return false;
        }

        Screen& screen;
    };

    juce::Component& component;
    juce::Image pixels { juce::Image::ARGB, component.getWidth(), component.getHeight(), true };
    juce::RectangleList<int> dirty { pixels.getBounds() };

    JUCE_DECLARE_NON_COPYABLE (Screen)
};

/** How many pixels of two pictures of one size differ. */
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            count += first.getPixelColour (x, y) != second.getPixelColour (x, y) ? 1 : 0;

    return count;
}
} // namespace bv::test
