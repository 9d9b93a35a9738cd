#pragma once

#include <juce_core/juce_core.h>

#include <concepts>
#include <initializer_list>

namespace bv::selftest
{
/** Something measured, on its way into a message. */
struct Value
{
    Value (std::integral auto whole) : content (static_cast<juce::int64> (whole)) { }
    Value (std::floating_point auto number) : content (static_cast<double> (number)) { }
    Value (const juce::String& text) : content (text) { }
    Value (const char* text) : content (text) { }

    juce::var content;
};

/** The UTF-8 pattern with the next value in place of each field. "{}" writes a text or a whole number as it is and any
    other number with up to six significant digits; "{:.2f}" writes two decimals, and so on. Everything
    else, a percent sign included, stands for itself.
*/
juce::String fillIn (const char* pattern, std::initializer_list<Value>);

/** How a message ends that reports on an operation: "yes", or the sentence with which it refused. */
inline juce::String yesOr (bool succeeded, const juce::String& error)
{
    return succeeded ? "yes" : error;
}
} // namespace bv::selftest
