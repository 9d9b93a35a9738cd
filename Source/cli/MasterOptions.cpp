/*
 * Sets one field of MasterSettings from a "key=value" argument. A table maps each key to a pointer
 * to its field, and the field's type picks the assign() overload that converts the number. All
 * checks come before the assignment, so a rejected argument leaves the settings as they were.
 */
#include "cli/MasterOptions.h"

#include "operations/Failure.h"

#include <variant>

namespace bv::cli
{
namespace
{
struct Option
{
    const char* key;
    // A new field type needs an alternative here and an assign() overload to match, or the
    // std::visit() below won't compile.
    std::variant<bool MasterSettings::*, int MasterSettings::*, double MasterSettings::*> field;
};

// Keys are matched whole and with their case, so "rollhz" is unknown. To offer another setting,
// add a row.
constexpr Option options[] {
    { "roll", &MasterSettings::rollOffOn },    { "rollHz", &MasterSettings::rollOffHz },
    { "dc", &MasterSettings::declickOn },      { "dcAmt", &MasterSettings::declickAmt },
    { "nr", &MasterSettings::denoiseOn },      { "nrDb", &MasterSettings::denoiseDb },
    { "comp", &MasterSettings::compOn },       { "cAmt", &MasterSettings::compAmount },
    { "deess", &MasterSettings::deessOn },     { "deessHz", &MasterSettings::deessHz },
    { "deessAmt", &MasterSettings::deessAmt }, { "gate", &MasterSettings::gateOn },
    { "gLevel", &MasterSettings::gateLevel },  { "gAmt", &MasterSettings::gateAmount },
    { "vol", &MasterSettings::volumeOn },      { "target", &MasterSettings::target },
    { "lim", &MasterSettings::limiterOn },     { "ceiling", &MasterSettings::ceiling },
};

void assign (bool& field, double value)
{
    field = value != 0.0;
}

void assign (int& field, double value)
{
    using Limits = std::numeric_limits<int>;
    // Adding a half before the cast drops the fraction takes 79.6 to 80.1 and then to 80. The
    // clamp comes first because converting a double outside int's range is undefined.
    field = static_cast<int> (std::clamp<double> (value + 0.5, Limits::min(), Limits::max()));
}

void assign (double& field, double value)
{
    field = value;
}
} // namespace

bool applyMasterOption (MasterSettings& settings, const juce::String& argument, juce::String& error)
{
    if (! argument.containsChar ('='))
        return fail (error, argument + " is not key=value");

    const auto key = argument.upToFirstOccurrenceOf ("=", false, false);
    // Everything after the first "=" is the value, and text that doesn't begin with a number reads
    // as 0, which switches a bool off.
    const auto value = argument.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
    const auto* option = std::ranges::find_if (options, [&] (const Option& known) { return key == known.key; });

    if (option == std::end (options))
        return fail (error, "unknown setting " + key);

    // Needed before assign(), since a NaN would pass through its clamp and has no int to become.
    if (! std::isfinite (value))
        return fail (error, argument + " is not a finite number");

    std::visit ([&] (auto field) { assign (settings.*field, value); }, option->field);
    return true;
}
} // namespace bv::cli
