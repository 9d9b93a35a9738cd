/*
 * Checks that JSON text is written as JUCE writes it and that broken text is refused. The first
 * two tests send strings through `toJsonText` and `parseJson` and back, and feed the parser text
 * that it must turn down with a void value. The last one builds a large list of fixed and random
 * values and demands the same text from `toJsonText` as from `juce::JSON::toString`, once for a
 * whole tree and once for each value.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bv::test
{
TEST (Json, EveryCharacterSurvivesTheRoundTrip)
{
    // The second text holds a surrogate escape spelled out as plain characters; its backslashes
    // must be escaped in turn, or it would come back as an emoji.
    for (const auto* text :
         { "Café 章 🎙️𝄞", R"(a literal \ud83c\udf99 and "quotes" [{)", "tab\tand\nline", "\\" })
    {
        const auto title = juce::String::fromUTF8 (text);
        EXPECT_EQ (parseJson (toJsonText (jsonObject ({ { "title", title } })))["title"].toString(), title);
    }
}

TEST (Json, TextThatWouldCrashTheParserIsRefused)
{
    // A parser that calls itself for each bracket could run out of stack at 200,000 levels.
    const auto deep = juce::String::repeatedString ("[", 200'000) + juce::String::repeatedString ("]", 200'000);

    for (const auto& text :
         juce::StringArray { deep, "[-", "[\"\\", "[99999999999999999999999]", "[1e99999999999]", "" })
        EXPECT_TRUE (parseJson (text).isVoid()) << text.substring (0, 30);

    EXPECT_EQ (static_cast<double> (parseJson ("[-1.25e+2]")[0]), -125.0);
}

/** The text that chapters and settings have always had is the framework's; a file written now reads as one written
    before, letter for letter.
*/
TEST (Json, TheTextIsTheFrameworksLetterForLetter)
{
    juce::Array<juce::var> values { juce::var(),
                                    juce::var::undefined(),
                                    true,
                                    false,
                                    0,
                                    -7,
                                    juce::int64 { 1 } << 40,
                                    "plain",
                                    "\"quoted\" \\ tab\t line\n bell\a",
                                    "Café 章 🎙️𝄞",
                                    juce::var (juce::Array<juce::var>()),
                                    jsonObject ({}) };

    for (const auto number : { 0.0,
                               -0.0,
                               1.0e-6,
                               1.0e-5,
                               0.5,
                               0.70794578438413791,
                               1.0,
                               1.5,
                               999999.0,
                               1.0e6,
                               1000001.0,
                               -1234567.0,
                               12345678.5,
                               1.0e14,
                               158760000.0,
                               -2.0e7,
                               999999999999999.0,
                               1.0e15,
                               9007199254740991.0,
                               1.0e300,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity() })
        values.add (number);

    // Whole numbers as positions and lengths are, from 1 to 2^53, and gains.
    juce::Random random (26);

    for (int i = 0; i < 20'000; ++i)
    {
        const auto digits = random.nextInt ({ 0, 16 });
        // With 3 digits and a draw of 0.25 this is floor (1000 * 3.25) = 3250, which is then also
        // rounded to 3000 for a number with a tail of zeros. The gains run from -40 dB to just
        // under 12 dB.
        const auto whole = std::floor (std::pow (10.0, digits) * (1.0 + 9.0 * random.nextDouble()));
        values.add ((random.nextBool() ? 1.0 : -1.0) * whole);
        values.add (std::round (whole / 1000.0) * 1000.0);
        values.add (juce::Decibels::decibelsToGain (random.nextFloat() * 52.0f - 40.0f));
    }

    // The two texts are compared with == inside EXPECT_TRUE, so that a failure does not print both
    // with their 60,000 values.
    const auto tree =
        jsonObject ({ { "values", values },
                      { "nested", jsonObject ({ { "empty", juce::Array<juce::var>() },
                                                { "object", jsonObject ({ { "a \"key\"", 1.0 } }) } }) } });

    // The values one by one below say which differs; this is for the layout around them.
    EXPECT_TRUE (toJsonText (tree) == juce::JSON::toString (tree, false));

    for (const auto& value : values)
        EXPECT_EQ (toJsonText (value), juce::JSON::toString (value, false)) << juce::JSON::toString (value, true);
}
} // namespace bv::test
