/*
 * Wraps a C stdio file as an engine stream. Open measures a file opened for reading once, by
 * seeking to its end and back. Read then counts the bytes it consumes against that size, so
 * GetRemaining stays exact without asking stdio again, and Close also resets the stream's state.
 */
#include "core/Core_DiskFile.h"

#include <cstring>

namespace Core {

DiskFile::DiskFile(const String& path, std::int32_t mode)
{
    Open(path, mode);
}

DiskFile::~DiskFile()
{
    Close();
}

bool DiskFile::Open(const String& path, std::int32_t mode)
{
    Close();
    if (mode != kModeRead && mode != kModeWrite) {
        return false;
    }
    file_ = std::fopen(path.c_str(), mode == kModeRead ? "rb" : "wb");
    // A readable file whose size cannot be measured is closed again, so Open reports failure.
    if (file_ != nullptr && mode == kModeRead && !MeasureReadableSize()) {
        Close();
    }
    return IsOpen();
}

bool DiskFile::MeasureReadableSize()
{
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file_);
    if (size < 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        return false;
    }
    readableSize_ = static_cast<std::uint64_t>(size);
    return true;
}

bool DiskFile::Close()
{
    // Having no open file counts as a successful close.
    const bool closed = file_ == nullptr || std::fclose(file_) == 0;
    file_ = nullptr;
    readableSize_ = 0;
    readPosition_ = 0;
    ResetStream();
    return closed;
}

bool DiskFile::HasError() const
{
    return file_ == nullptr || File::HasError();
}

void DiskFile::Write(const void* bytes, std::uint32_t count)
{
    if (count == 0 || HasError()) {
        return;
    }
    if (bytes == nullptr || std::fwrite(bytes, 1, count, file_) != count) {
        SetError();
    }
}

void DiskFile::Read(void* destination, std::uint32_t count)
{
    if (count == 0) {
        return;
    }
    // A closed file, an earlier failure or a request past the measured size each zero-fill the
    // destination without reading from the file.
    if (HasError() || count > GetRemaining() || std::fread(destination, 1, count, file_) != count) {
        SetError();
        std::memset(destination, 0, count);
        return;
    }
    readPosition_ += count;
}

std::uint32_t DiskFile::GetRemaining() const
{
    const std::uint64_t remaining = readableSize_ - readPosition_;
    return remaining > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(remaining);
}

} // namespace Core
