#pragma once

namespace bv
{
/** The choices for an export. The defaults are those that a new user starts with. */
struct ExportSettings
{
    /** The values of `format`, as the preferences store them. */
    enum Format
    {
        wav24,
        wavFloat,
        mp3At320,
        mp3At256,
        mp3At192
    };

    int format = mp3At320;
    bool mono = true;
    double head = 0.75;          ///< Seconds before the first speech. 0 leaves the start as it is.
    double tail = 3.5;           ///< Seconds after the last speech. 0 leaves the end as it is.
    double exportRate = 44100.0; ///< In Hz. One that is not above 0 means 44100.

    bool isMp3() const noexcept { return format >= mp3At320; }
    const char* fileExtension() const noexcept { return isMp3() ? ".mp3" : ".wav"; }

    bool operator== (const ExportSettings&) const = default;
};
} // namespace bv
