#pragma once

#include "core/Core_File.h"
#include "core/Core_String.h"

#include <cstdint>
#include <cstdio>

namespace Core {

// A stream on a file of the file system, opened in binary mode. The path is a
// native one: callers convert engine paths (backslashes) before they get here.
class DiskFile : public File {
public:
    static constexpr std::int32_t kModeRead = 0;
    // Creates the file, or empties an existing one.
    static constexpr std::int32_t kModeWrite = 1;

    DiskFile() = default;
    // Any mode other than kModeRead and kModeWrite leaves the file closed.
    DiskFile(const String& path, std::int32_t mode);
    ~DiskFile() override;

    // Closes the current file first; false when the new one cannot be opened.
    bool Open(const String& path, std::int32_t mode);
    // Closes the file, forgets the objects of the stream and clears its error;
    // false when closing failed (unwritten data may be lost).
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }

    // True while no file is open, or once a read or write failed.
    bool HasError() const override;
    void Write(const void* bytes, std::uint32_t count) override;
    void Read(void* destination, std::uint32_t count) override;
    // Unread bytes of a file opened for reading; 0 when writing or closed.
    std::uint32_t GetRemaining() const override;

private:
    bool MeasureReadableSize();

    std::FILE* file_ = nullptr;
    std::uint64_t readableSize_ = 0;
    std::uint64_t readPosition_ = 0;
};

} // namespace Core
