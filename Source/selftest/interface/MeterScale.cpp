/*
 * Searches the meter strip's source text for exact code fragments instead of building or painting
 * a meter, so renaming or reformatting one of those fragments fails a check even if the meter
 * behaves the same.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/SourceText.h"

namespace bv::selftest
{
void meterScale (Report& report)
{
    if (! sourcesAreAtHand (report))
        return;

    const auto meter = SourceText::read ("window", "MeterStrip.*");

    // Over this scale -100 dB maps to 0, -50 to 0.5 and 0 dB to 1.
    report.check (meter.contains ("(db + 100.0f) / 100.0f") && ! meter.contains ("(db + 60.0f) / 60.0f"),
                  "(read from source) the meter is a plain -100 to 0 dB scale");
    report.check (meter.containsAll ({ "for (int db = 0; db >= -100; db -= step)", "drawText (juce::String (db)" }),
                  "(read from source) with the numbers down its side, every 10 dB when there is room");
    // The raw string keeps the quotes in the search, so only a literal that is exactly "pk "
    // matches.
    report.check (! meter.contains (R"("pk ")") && ! meter.contains ("removeFromBottom (34)"),
                  "(read from source) the flickering level and peak numbers are gone");
    report.check (meter.containsAll ({ "{ -20.0f, -6.0f }", "resetPeakHold", "width = 120" })
                      && SourceText::read ("window").contains ("removeFromRight (MeterStrip::width)"),
                  "(read from source) the -20 and -6 marks and the peak-hold line stay; the strip is 120 px");
}
} // namespace bv::selftest
