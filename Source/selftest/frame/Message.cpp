/*
 * Copies a pattern to a stream, replacing its fields from left to right with the values given.
 * Values beyond the last field are dropped, and fields beyond the last value stay in the text as
 * written.
 */
#include "selftest/frame/Message.h"

#include <sstream>
#include <string>
#include <string_view>

namespace bv::selftest
{
namespace
{
void writeValue (std::ostream& out, std::string_view field, const juce::var& value)
{
    constexpr std::string_view beforeDecimals = "{:.";
    constexpr int significantDigits = 6;

    if (field.starts_with (beforeDecimals))
    {
        // The field arrives without its closing brace, as in "{:.2f", so stoi reads "2f" and stops
        // at the letter.
        out.precision (std::stoi (std::string (field.substr (beforeDecimals.size()))));
        out << std::fixed << static_cast<double> (value);
    }
    else if (value.isDouble())
    {
        out.precision (significantDigits);
        out << std::defaultfloat << static_cast<double> (value);
    }
    else
    {
        out << value.toString();
    }
}
} // namespace

juce::String fillIn (const char* pattern, std::initializer_list<Value> values)
{
    std::string_view rest = pattern;
    std::ostringstream out;
    // Keeps the decimal point a point whatever the global locale is.
    out.imbue (std::locale::classic());

    for (const auto& value : values)
    {
        const auto open = rest.find ('{');
        // With no opening brace left, this search starts at npos and fails too, so one test covers
        // both.
        const auto close = rest.find ('}', open);

        if (close == std::string_view::npos)
            break;

        out << rest.substr (0, open);
        writeValue (out, rest.substr (open, close - open), value.content);
        rest.remove_prefix (close + 1);
    }

    out << rest;
    return out.str();
}
} // namespace bv::selftest
