#include "platform/Json.h"

#include <array>
#include <charconv>
#include <cmath>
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

namespace
{
/** Writes what the framework's writer does, letter for letter, over several lines. A chapter of thousands of segments
    and masters is mostly whole numbers, which the framework formats through a stream each: those are written here
    directly, and everything else as the framework writes it.
*/
class JsonWriter
{
public:
    std::string text;

    void write (const juce::var& value, int indent)
    {
        if (value.isString())
            writeString (value.toString());
        else if (value.isVoid())
            text += "null";
        else if (value.isUndefined())
            text += "undefined";
        else if (value.isBool())
            text += static_cast<bool> (value) ? "true" : "false";
        else if (value.isDouble())
            writeDouble (value);
        else if (const auto* array = value.getArray())
            writeArray (*array, indent);
        else if (auto* object = value.getDynamicObject())
            writeObject (*object, indent);
        else if (! value.isObject())
            text += value.toString().toStdString();
    }

private:
    static constexpr int indentSize = 2;
    const std::string newLine = juce::NewLine::getDefault();

    void writeString (const juce::String& string)
    {
        auto plain = true;

        for (auto c = string.getCharPointer(); plain && ! c.isEmpty(); ++c)
            plain = *c >= ' ' && *c < 127 && *c != '"' && *c != '\\';

        if (plain)
            text.append ("\"").append (string.toRawUTF8()).append ("\"");
        else
            text += juce::JSON::toString (string).toStdString();
    }

    /** The framework prints a double through a stream, to 16 significant digits from a million up and with one
        decimal below that, and then shortens it. A whole number from 1 up to 10^15 is exact at that precision, so its
        text is its own digits: written here without the stream. Any other number is the framework's to write.
    */
    void writeDouble (double value)
    {
        constexpr double smallestPlain = 1.0, smallestScientific = 1.0e6, largestExact = 1.0e15;
        const auto magnitude = std::abs (value);

        if (! std::isfinite (value))
            text += "null";
        else if (magnitude < smallestPlain || magnitude >= largestExact || value != std::trunc (value))
            text += juce::JSON::toString (juce::var (value), true).toStdString();
        else if (magnitude < smallestScientific)
            appendWhole (static_cast<juce::int64> (value)).append (".0");
        else
            writeScientific (static_cast<juce::int64> (value));
    }

    /** As "%.15e" with its trailing zeros and the exponent's sign and zeros taken off, keeping a digit after the
        point: 1234567 is 1.234567e6.
    */
    void writeScientific (juce::int64 whole)
    {
        std::array<char, 24> digits {};
        const auto end = std::to_chars (digits.data(), digits.data() + digits.size(), std::abs (whole)).ptr;
        const auto numDigits = static_cast<std::size_t> (end - digits.data());
        auto numKept = numDigits;

        while (numKept > 2 && digits[numKept - 1] == '0')
            --numKept;

        if (whole < 0)
            text += '-';

        text.append (digits.data(), 1).append (".").append (digits.data() + 1, numKept - 1).append ("e");
        appendWhole (static_cast<juce::int64> (numDigits - 1));
    }

    std::string& appendWhole (juce::int64 whole)
    {
        std::array<char, 24> digits {};
        const auto end = std::to_chars (digits.data(), digits.data() + digits.size(), whole).ptr;
        return text.append (digits.data(), end);
    }

    void writeArray (const juce::Array<juce::var>& array, int indent)
    {
        text += '[';

        if (! array.isEmpty())
        {
            text += newLine;

            for (int i = 0; i < array.size(); ++i)
            {
                text.append (static_cast<std::size_t> (indent + indentSize), ' ');
                write (array.getReference (i), indent + indentSize);
                text.append (i < array.size() - 1 ? "," : "").append (newLine);
            }

            text.append (static_cast<std::size_t> (indent), ' ');
        }

        text += ']';
    }

    void writeObject (juce::DynamicObject& object, int indent)
    {
        const auto& members = object.getProperties();
        text += '{';
        text += newLine;

        for (int i = 0; i < members.size(); ++i)
        {
            text.append (static_cast<std::size_t> (indent + indentSize), ' ');
            writeString (members.getName (i).toString());
            text += ": ";
            write (*members.getVarPointerAt (i), indent + indentSize);
            text.append (i < members.size() - 1 ? "," : "").append (newLine);
        }

        text.append (static_cast<std::size_t> (indent), ' ');
        text += '}';
    }
};
} // namespace

juce::String toJsonText (const juce::var& value)
{
    JsonWriter writer;
    writer.write (value, 0);
    return juce::String::fromUTF8 (writer.text.data(), static_cast<int> (writer.text.size()));
}

juce::var jsonObject (std::initializer_list<juce::NamedValueSet::NamedValue> members)
{
    const juce::DynamicObject::Ptr object (new juce::DynamicObject());

    for (const auto& member : members)
        object->setProperty (member.name, member.value);

    return object.get();
}
} // namespace bv
