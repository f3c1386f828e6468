#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace Sound {

// A seekable run of bytes that the sound readers take their input from: a file on
// disk for the game, a block in memory for tests and fuzzing. Offsets are 64-bit
// byte counts from the start. Not thread-safe: one reader at a time.
class ByteSource {
public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    virtual ~ByteSource() = default;

    // Copies up to count bytes from the current position and moves past them;
    // returns how many were copied (fewer at the end, 0 on an error).
    virtual std::size_t Read(void* destination, std::size_t count) = 0;
    // Moves to offset counted from origin (SEEK_SET, SEEK_CUR or SEEK_END). A
    // position past the end is allowed (reads there give 0 bytes); a negative one
    // or an unknown origin fails and leaves the position unchanged.
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t Tell() const = 0;
    // Total size in bytes.
    virtual std::int64_t GetSize() const = 0;
    // Forgets an end-of-file or error state so that reading can start again.
    virtual void ClearError() {}
};

// Bytes owned by someone else, who keeps them alive while the source is read.
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::size_t Read(void* destination, std::size_t count) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() const override { return position_; }
    std::int64_t GetSize() const override { return static_cast<std::int64_t>(size_); }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::int64_t position_ = 0;
};

// A file opened for reading in binary mode; closed when the source is destroyed.
class FileSource : public ByteSource {
public:
    // Null when the file cannot be opened. The path is a native one.
    static std::unique_ptr<FileSource> Open(const char* nativePath);
    ~FileSource() override;

    std::size_t Read(void* destination, std::size_t count) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() const override;
    std::int64_t GetSize() const override;
    void ClearError() override;

private:
    explicit FileSource(std::FILE* file) : file_(file) {}

    std::FILE* file_;
};

} // namespace Sound
