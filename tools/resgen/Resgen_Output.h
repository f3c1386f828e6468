#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Resgen {

using Bytes = std::vector<std::uint8_t>;

// The folder the generator fills. Paths are relative to it, with forward slashes;
// folders are made as needed. A file whose bytes are already those given is left
// untouched, so running the generator again over its own output changes nothing
// (not even modification times). Failures throw std::runtime_error naming the file.
class Output {
public:
    explicit Output(std::filesystem::path root);

    void Write(const std::string& relativePath, const Bytes& bytes);
    void Write(const std::string& relativePath, const std::string& text);
    // Writes only where no file of that name exists yet (files the player changes).
    void WriteIfMissing(const std::string& relativePath, const std::string& text);

    int FilesWritten() const { return filesWritten_; }
    int FilesKept() const { return filesKept_; }

private:
    std::filesystem::path root_;
    int filesWritten_ = 0;
    int filesKept_ = 0;
};

} // namespace Resgen
