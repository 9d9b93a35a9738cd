#include "platform/Json.h"

#include <charconv>
#include <optional>

namespace bv
{
namespace
{
/** Copies JSON text into a form that the framework's parser reads correctly, and refuses what would crash it. */
class JsonScreen
{
public:
    explicit JsonScreen (std::string_view text) : rest (text) { copy.reserve (text.size()); }

    std::optional<std::string> screened() &&
    {
        constexpr int deepestNesting = 64;
        int depth = 0;

        while (! rest.empty())
        {
            const auto next = rest.front();
            depth += static_cast<int> (next == '{' || next == '[') - static_cast<int> (next == '}' || next == ']');

            if (depth > deepestNesting || ! copyToken (next))
                return std::nullopt;
        }

        return depth == 0 ? std::optional (std::move (copy)) : std::nullopt;
    }

private:
    static constexpr std::size_t escapeLength = 6;

    bool copyToken (char first)
    {
        if (first == '"' || first == '\'')
            return copyString (first);

        if (first == '-' || (first >= '0' && first <= '9'))
            return copyNumber();

        copyBytes (1);
        return true;
    }

    bool copyString (char quote)
    {
        copyBytes (1);

        while (! rest.empty() && rest.front() != quote)
            if (! joinSurrogatePair())
                copyBytes (rest.front() == '\\' ? 2 : 1);

        return copyIfOneOf ({ &quote, 1 });
    }

    /** The parser would decode each half of an escaped pair by itself. */
    bool joinSurrogatePair()
    {
        const auto high = escapedUnitAt (0);
        const auto low = escapedUnitAt (escapeLength);

        if ((high & 0xfc00U) != 0xd800U || (low & 0xfc00U) != 0xdc00U)
            return false;

        const auto character = 0x10000U + ((high & 0x3ffU) << 10U) + (low & 0x3ffU);
        copy += juce::String::charToString (static_cast<juce::juce_wchar> (character)).toStdString();
        rest.remove_prefix (2 * escapeLength);
        return true;
    }

    /** The value of a "\uXXXX" at that offset, or 0. */
    unsigned escapedUnitAt (std::size_t offset) const
    {
        unsigned unit = 0;

        if (rest.size() >= offset + escapeLength && rest.substr (offset).starts_with ("\\u"))
            std::from_chars (rest.data() + offset + 2, rest.data() + offset + escapeLength, unit, 16);

        return unit;
    }

    /** The parser's integers overflow beyond these many digits. */
    bool copyNumber()
    {
        constexpr std::size_t mostWholeDigits = 18, mostFractionDigits = 400, mostExponentDigits = 3;
        copyIfOneOf ("-");

        if (! copyDigits (mostWholeDigits) || (copyIfOneOf (".") && ! copyDigits (mostFractionDigits)))
            return false;

        if (! copyIfOneOf ("eE"))
            return true;

        copyIfOneOf ("+-");
        return copyDigits (mostExponentDigits);
    }

    bool copyDigits (std::size_t most)
    {
        const auto count = std::min (rest.find_first_not_of ("0123456789"), rest.size());
        copyBytes (count);
        return count > 0 && count <= most;
    }

    bool copyIfOneOf (std::string_view characters)
    {
        const auto matches = ! rest.empty() && characters.find (rest.front()) != std::string_view::npos;
        copyBytes (matches ? 1 : 0);
        return matches;
    }

    void copyBytes (std::size_t count)
    {
        const auto bytes = rest.substr (0, count);
        copy += bytes;
        rest.remove_prefix (bytes.size());
    }

    std::string_view rest;
    std::string copy;
};
} // namespace

juce::var parseJson (const juce::String& text)
{
    const auto screened = JsonScreen (text.toRawUTF8()).screened();
    return screened ? juce::JSON::parse (juce::String (*screened)) : juce::var();
}

juce::var readJsonFile (const juce::File& file, juce::int64 largestBytes)
{
    const auto size = file.getSize();
    return size > 0 && size <= largestBytes ? parseJson (file.loadFileAsString()) : juce::var();
}

juce::String toJsonText (const juce::var& value)
{
    return juce::JSON::toString (value, false);
}

juce::var jsonObject (std::initializer_list<juce::NamedValueSet::NamedValue> members)
{
    const juce::DynamicObject::Ptr object (new juce::DynamicObject());

    for (const auto& member : members)
        object->setProperty (member.name, member.value);

    return object.get();
}
} // namespace bv
