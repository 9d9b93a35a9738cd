#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace bv::test
{
/** Sets an environment variable, or with no value unsets it, for as long as this lives. */
class Variable
{
public:
    Variable (const char* nameToUse, const char* value) : name (nameToUse), before (valueOf (std::getenv (name)))
    {
        value != nullptr ? setenv (name, value, 1) : unsetenv (name);
    }

    ~Variable() { before.has_value() ? setenv (name, before->c_str(), 1) : unsetenv (name); }

private:
    static std::optional<std::string> valueOf (const char* text)
    {
        return text != nullptr ? std::optional<std::string> (text) : std::nullopt;
    }

    const char* const name;
    const std::optional<std::string> before;
};
} // namespace bv::test
