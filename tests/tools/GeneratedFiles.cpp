/*
 * Helpers shared by the resource tests: finding the build's generated folder, running the
 * generator executable through the shell, a self-deleting temporary folder, and little-endian
 * field readers over whole-file byte buffers. Pictures go through the renderer's image decoder, so
 * the tests see the same pixels the renderer would get.
 */
#include "tests/tools/GeneratedFiles.h"

#include "renderer/Renderer_Image.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace ResgenTest {

const std::filesystem::path& GeneratedFolder()
{
    // The path is built once, on the first call, and every caller then shares it.
    static const std::filesystem::path folder(GENERATED_RESOURCES);
    return folder;
}

bool RunGenerator(const std::filesystem::path& folder)
{
    // Both paths are quoted so that spaces survive the shell, and the generator's output is
    // discarded. Only an exit status of zero counts as success.
    const std::string command = std::string("\"") + RESGEN_EXECUTABLE + "\" \"" + folder.string() + "\" > /dev/null";
    return std::system(command.c_str()) == 0;
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "resgen-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty buffer, not an error.
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path)
{
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

Picture LoadPicture(const std::filesystem::path& path)
{
    return DecodePicture(ReadBytes(path));
}

Picture DecodePicture(const Bytes& bytes)
{
    Renderer::Image image;
    if (!Renderer::DecodeImage(bytes.data(), bytes.size(), image)) {
        return {};
    }
    return {image.width, image.height, std::move(image.pixels)};
}

std::int32_t Int32At(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // Reads from the highest byte down, so bytes 01 00 00 00 give 1; at() throws when an offset
    // runs past the end.
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes.at(offset + i);
    }
    return static_cast<std::int32_t>(value);
}

std::uint16_t UInt16At(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

float FloatAt(const Bytes& bytes, std::size_t offset)
{
    const std::int32_t bits = Int32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace ResgenTest
