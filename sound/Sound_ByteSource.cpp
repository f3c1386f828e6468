/*
 * Implements the two byte sources. MemorySource keeps its own position over a borrowed block,
 * while FileSource forwards each call to a stdio FILE opened in binary mode. MemorySource's seek
 * uses OriginPosition to turn SEEK_SET, SEEK_CUR or SEEK_END into a base before the offset is
 * added.
 */
#include "sound/Sound_ByteSource.h"

#include <sys/stat.h>

#include <cstring>
#include <limits>

namespace Sound {

namespace {

// The base an offset is counted from; false for an unknown origin.
bool OriginPosition(int origin, std::int64_t current, std::int64_t size, std::int64_t& base)
{
    switch (origin) {
    case SEEK_SET:
        base = 0;
        return true;
    case SEEK_CUR:
        base = current;
        return true;
    case SEEK_END:
        base = size;
        return true;
    default:
        return false;
    }
}

} // namespace

std::size_t MemorySource::Read(void* destination, std::size_t count)
{
    const auto size = static_cast<std::int64_t>(size_);
    // A position at or past the end, or a zero count, reads nothing and leaves the position where
    // it is.
    if (position_ >= size || count == 0) {
        return 0;
    }
    const std::size_t available = static_cast<std::size_t>(size - position_);
    const std::size_t copied = count < available ? count : available;
    std::memcpy(destination, bytes_ + position_, copied);
    position_ += static_cast<std::int64_t>(copied);
    return copied;
}

bool MemorySource::Seek(std::int64_t offset, int origin)
{
    std::int64_t base = 0;
    if (!OriginPosition(origin, position_, GetSize(), base)) {
        return false;
    }
    // Both are at most the size or a position reached by earlier seeks; guard the sum anyway.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) || base + offset < 0) {
        return false;
    }
    position_ = base + offset;
    return true;
}

std::unique_ptr<FileSource> FileSource::Open(const char* nativePath)
{
    // A null path fails the same way as a file that cannot be opened.
    std::FILE* file = nativePath != nullptr ? std::fopen(nativePath, "rb") : nullptr;
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(file));
}

FileSource::~FileSource()
{
    std::fclose(file_);
}

std::size_t FileSource::Read(void* destination, std::size_t count)
{
    return std::fread(destination, 1, count, file_);
}

bool FileSource::Seek(std::int64_t offset, int origin)
{
    // The result reports only whether fseeko succeeded; on failure the stream's position is left
    // to stdio.
    return fseeko(file_, static_cast<off_t>(offset), origin) == 0;
}

std::int64_t FileSource::Tell() const
{
    return static_cast<std::int64_t>(ftello(file_));
}

std::int64_t FileSource::GetSize() const
{
    struct stat status {};
    // The size comes from the file's status rather than from seeking, so the read position is
    // untouched. A failed fstat reports 0.
    return fstat(fileno(file_), &status) == 0 ? static_cast<std::int64_t>(status.st_size) : 0;
}

void FileSource::ClearError()
{
    std::clearerr(file_);
}

} // namespace Sound
