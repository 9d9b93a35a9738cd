#pragma once

#include "operations/Acx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace bv
{
/** The left of the bottom bar: the progress of the user's job while one runs, and otherwise the three ACX lamps. */
class StatusReadout : public juce::Component
{
public:
    static constexpr int labelWidth = 60;
    static constexpr int narrowestCard = 112;
    static constexpr int narrowestWidth = labelWidth + 3 * narrowestCard;

    struct Status
    {
        juce::String busyText; ///< Empty when no job runs.
        double progress = 0.0;
        std::optional<AcxResult> measurement; ///< Without one the lamps are dark.

        bool operator== (const Status&) const = default;
    };

    StatusReadout() { setInterceptsMouseClicks (false, false); }

    /** Repaints only when the status has changed. */
    void show (const Status&);
    const Status& status() const noexcept { return shown; }

    void paint (juce::Graphics&) override;

private:
    void paintProgress (juce::Graphics&) const;
    void paintLamps (juce::Graphics&) const;

    Status shown;
};
} // namespace bv
