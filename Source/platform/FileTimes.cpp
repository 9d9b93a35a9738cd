/*
 * Reads a file's modification time through std::filesystem, moved from the file clock to system
 * time and rounded down to milliseconds.
 */
#include "platform/FileTimes.h"

#include <chrono>
#include <filesystem>

namespace bv
{
juce::int64 modificationTimeMs (const juce::File& file)
{
    using namespace std::chrono;

    std::error_code error;
    const auto time = std::filesystem::last_write_time (file.getFullPathName().toStdString(), error);
    return error ? 0 : floor<milliseconds> (file_clock::to_sys (time)).time_since_epoch().count();
}
} // namespace bv
