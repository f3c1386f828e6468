#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ResgenTest {

using Bytes = std::vector<std::uint8_t>;

// The folder the build generated for these tests; read it, never change it.
const std::filesystem::path& GeneratedFolder();
// Runs the generator into a folder; true when it reported success.
bool RunGenerator(const std::filesystem::path& folder);
// A fresh empty folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

Bytes ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

// A decoded picture: RGBA, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgba;

    std::uint8_t Alpha(int x, int y) const { return rgba[4 * (static_cast<std::size_t>(y) * width + x) + 3]; }
};
// Decodes a PNG picture as RGBA with the engine's image decoder; an empty picture
// when it does not decode.
Picture DecodePicture(const Bytes& png);
Picture LoadPicture(const std::filesystem::path& path);

// Little-endian fields of a byte buffer; the offset must lie inside it.
std::int32_t Int32At(const Bytes& bytes, std::size_t offset);
std::uint16_t UInt16At(const Bytes& bytes, std::size_t offset);
float FloatAt(const Bytes& bytes, std::size_t offset);

} // namespace ResgenTest
