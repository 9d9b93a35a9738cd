/*
 * Makes an endless series of damaged versions of one file, for tests that feed them to a reader.
 * Each call of `next` starts from the untouched bytes and applies one to four faults, but the
 * random state runs on between calls. To get a certain version again, make a new object with the
 * same seed and call it as many times.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace bv::test
{
/** Damages copies of a file the way disks, crashes and other programs do. The same seed gives the same damage. */
class Mutator
{
public:
    Mutator (const juce::MemoryBlock& healthy, juce::int64 seed)
        : original (healthy.begin(), healthy.end()),
          random (seed)
    {
    }

    std::string next()
    {
        auto bytes = original;

        // A cut at position 0 leaves nothing, and the loop must then stop, as `below` cannot pick
        // from an empty range.
        for (auto faults = 1 + random.nextInt (4); faults > 0 && ! bytes.empty(); --faults)
            damage (bytes);

        return bytes;
    }

private:
    void damage (std::string& bytes)
    {
        using namespace std::string_view_literals;

        // The `sv` suffix keeps the zero bytes, at which a plain C string would end.
        static constexpr std::array binaryExtremes { "\0\0\0\0"sv,         "\xff\xff\xff\xff"sv, "\xff\xff\xff\x7f"sv,
                                                     "\x7f\xff\xff\xff"sv, "\0\0\0\x80"sv,       "\0\0\x80\x7f"sv };
        static constexpr std::array textExtremes {
            "-1"sv,   "0"sv,    "1e308"sv, "-1e999"sv,   "1e-320"sv,      "4294967296"sv,
            "null"sv, "[[]]"sv, "{}"sv,    R"("nan")"sv, R"("\ud800")"sv, "999999999999999999"sv
        };

        const auto at = somewhereIn (bytes);
        const auto length = 1 + below (16);

        switch (random.nextInt (8))
        {
            case 0: bytes.resize (at); break;
            case 1: bytes.erase (at, length); break;
            case 2: bytes.insert (at, bytes.substr (somewhereIn (bytes), length)); break;
            case 3: bytes[at] = static_cast<char> (random.nextInt (256)); break;
            case 4: bytes[at] = static_cast<char> (bytes[at] ^ (1 << random.nextInt (8))); break;
            // Near the end fewer than four bytes are left to replace, so the file can grow: at the
            // last byte, by three.
            case 5: bytes.replace (at, 4, binaryExtremes[below (binaryExtremes.size())]); break;
            // Takes both 6 and 7, so two faults in eight aim at JSON.
            default: replaceJsonValue (bytes, at, textExtremes[below (textExtremes.size())]); break;
        }
    }

    /** Damage that leaves the syntax whole reaches the code behind the parser. */
    static void replaceJsonValue (std::string& bytes, std::size_t from, std::string_view value)
    {
        // In `"rate": 44100,` the match is the quote before the colon, so the value begins three
        // characters on and ends before the comma. Without a match nothing changes.
        if (const auto colon = bytes.find ("\": ", from); colon != std::string::npos)
            bytes.replace (colon + 3, bytes.find_first_of (",\r", colon) - (colon + 3), value);
    }

    /** Half of all damage goes to the header, where it matters most. */
    std::size_t somewhereIn (const std::string& bytes)
    {
        constexpr std::size_t headerBytes = 128;
        return below (random.nextBool() ? bytes.size() : std::min (bytes.size(), headerBytes));
    }

    std::size_t below (std::size_t limit)
    {
        // From 0 to `limit` - 1, so `limit` must be at least 1.
        return static_cast<std::size_t> (random.nextInt (static_cast<int> (limit)));
    }

    const std::string original;
    juce::Random random;
};
} // namespace bv::test
