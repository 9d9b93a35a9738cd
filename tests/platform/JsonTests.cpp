#include "platform/Json.h"

#include <gtest/gtest.h>

namespace bv::test
{
TEST (Json, EveryCharacterSurvivesTheRoundTrip)
{
    for (const auto* text :
         { "Café 章 🎙️𝄞", R"(a literal \ud83c\udf99 and "quotes" [{)", "tab\tand\nline", "\\" })
    {
        const auto title = juce::String::fromUTF8 (text);
        EXPECT_EQ (parseJson (toJsonText (jsonObject ({ { "title", title } })))["title"].toString(), title);
    }
}

TEST (Json, TextThatWouldCrashTheParserIsRefused)
{
    const auto deep = juce::String::repeatedString ("[", 200'000) + juce::String::repeatedString ("]", 200'000);

    for (const auto& text :
         juce::StringArray { deep, "[-", "[\"\\", "[99999999999999999999999]", "[1e99999999999]", "" })
        EXPECT_TRUE (parseJson (text).isVoid()) << text.substring (0, 30);

    EXPECT_EQ (static_cast<double> (parseJson ("[-1.25e+2]")[0]), -125.0);
}
} // namespace bv::test
