#include "platform/OutputFile.h"

#include "platform/MadeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv
{
namespace
{
constexpr std::size_t bufferBytes = 1 << 16;
constexpr juce::int64 writeBackBytes = 4 << 20;

/** Lets the disk start on what it has been given, without waiting for it, so that the final sync has little to do. */
void startWriteBack ([[maybe_unused]] int descriptor)
{
#if JUCE_LINUX
    ::sync_file_range (descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

/** Creates the file anew. Whatever lay at its path goes first: through a link, or into another name of the same file,
    the writing would land somewhere else, and a folder that came from elsewhere may hold such a name. A device stays,
    and the file is then not created.
*/
int createAfresh (const juce::File& file)
{
    const auto* const path = file.getFullPathName().toRawUTF8();

    if (struct stat found {}; ::lstat (path, &found) != 0 || ! (S_ISCHR (found.st_mode) || S_ISBLK (found.st_mode)))
        ::unlink (path);

    return ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

class OutputFileStream final : public juce::OutputStream
{
public:
    explicit OutputFileStream (OutputFile& fileToWrite) : file (fileToWrite) { }

    bool write (const void* data, std::size_t numBytes) override { return file.write (data, numBytes); }
    bool setPosition (juce::int64 newPosition) override { return file.seek (newPosition); }
    juce::int64 getPosition() override { return file.position(); }
    void flush() override { file.flush(); }

    // The framework's own gives up at the first failed byte. A WAV header rewritten after the disk has filled would
    // then lose its padding, and the whole file would be unreadable.
    bool writeRepeatedByte (juce::uint8 byte, std::size_t count) override
    {
        return write (std::vector<juce::uint8> (count, byte).data(), count);
    }

private:
    OutputFile& file;
};
} // namespace

OutputFile::OutputFile (const juce::File& file)
    : descriptor (madeFiles::create (file, [&] { return createAfresh (file); })),
      opened (descriptor >= 0),
      hasFailed (! opened)
{
    buffer.reserve (bufferBytes);
}

OutputFile::~OutputFile()
{
    if (descriptor >= 0)
    {
        flush();
        ::close (descriptor);
    }
}

bool OutputFile::write (const void* data, std::size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);

    if (buffer.size() + numBytes > bufferBytes)
        flush();

    if (numBytes > bufferBytes)
        writeThrough (bytes, numBytes);
    else
        buffer.insert (buffer.end(), bytes, bytes + numBytes);

    return ! hasFailed;
}

bool OutputFile::seek (juce::int64 newPosition)
{
    flush();

    if (descriptor < 0 || newPosition < 0 || newPosition > bytesInFile)
        return false;

    bufferStart = newPosition;
    return true;
}

juce::int64 OutputFile::position() const noexcept
{
    return bufferStart + static_cast<juce::int64> (buffer.size());
}

bool OutputFile::flush()
{
    writeThrough (buffer.data(), buffer.size());
    buffer.clear();
    return ! hasFailed;
}

bool OutputFile::sync()
{
    flush();

    if (::fsync (descriptor) != 0)
        hasFailed = true;

    return ! hasFailed;
}

bool OutputFile::close()
{
    if (descriptor >= 0)
    {
        sync();

        if (::close (std::exchange (descriptor, -1)) != 0)
            hasFailed = true;
    }

    return ! hasFailed;
}

std::unique_ptr<juce::OutputStream> OutputFile::createStream()
{
    return std::make_unique<OutputFileStream> (*this);
}

void OutputFile::writeThrough (const char* data, std::size_t numBytes)
{
    auto offset = bufferStart;
    bufferStart += static_cast<juce::int64> (numBytes);

    // Appending after a lost block would leave a hole that passes for audio.
    const auto end = hasFailed ? std::min (bufferStart, bytesInFile) : bufferStart;

    while (offset < end)
    {
        const auto written = ::pwrite (descriptor, data, static_cast<std::size_t> (end - offset), offset);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            hasFailed = true;
            return;
        }

        if (offset / writeBackBytes != (offset + written) / writeBackBytes)
            startWriteBack (descriptor);

        data += written;
        offset += written;
        bytesInFile = std::max (bytesInFile, offset);
    }
}
} // namespace bv
