/*
 * Encodes RGBA images into PNG, BMP or JPEG bytes in memory through stb_image_write. Each
 * TemporaryFolder object owns a folder that tests can write those bytes into, and the folder is
 * deleted with its object.
 */
#include "tests/support/ImageFiles.h"

#include <stb_image_write.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace TestSupport {

namespace {

// This is stb's write callback: each chunk the encoder produces is appended, in order, to the
// vector passed as context, so the whole file builds up in memory.
void Append(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Renderer::Image& image)
{
    std::vector<std::uint8_t> bytes;
    stbi_write_png_to_func(Append, &bytes, image.width, image.height, 4, image.pixels.data(), image.GetStride());
    return bytes;
}

std::vector<std::uint8_t> EncodeBmp(const Renderer::Image& image)
{
    std::vector<std::uint8_t> bytes;
    stbi_write_bmp_to_func(Append, &bytes, image.width, image.height, 4, image.pixels.data());
    return bytes;
}

std::vector<std::uint8_t> EncodeJpg(const Renderer::Image& image)
{
    std::vector<std::uint8_t> bytes;
    // 90 is the quality on stb's scale of 1 to 100.
    stbi_write_jpg_to_func(Append, &bytes, image.width, image.height, 4, image.pixels.data(), 90);
    return bytes;
}

TemporaryFolder::TemporaryFolder()
{
    // The process id plus a counter shared by all instances keeps names apart across concurrent
    // processes and across folders made in one process.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quivala-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

} // namespace TestSupport
