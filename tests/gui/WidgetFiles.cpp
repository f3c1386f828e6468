/*
 * Writes the resource files the GUI loads into folders under Resources beside the test executable:
 * skin tables with their pictures, solid pictures, and a default font. ResourceFolder creates a
 * folder tree when it is missing, and WriteFile dumps a byte buffer as a binary file. WriteSolid
 * encodes a one-colour PNG through the test image helpers. The public writers combine these three.
 * Each writer opens its files with a plain std::ofstream, which truncates, so a second call with
 * other colours replaces what the first call wrote.
 */
#include "tests/gui/WidgetFiles.h"

#include "core/Core_MemoryFile.h"
#include "engine/Engine_FontFile.h"
#include "gui/Gui_SkinTable.h"
#include "pal/PAL_Path.h"
#include "tests/engine/FontTestFiles.h"
#include "tests/support/ImageFiles.h"

#include <filesystem>
#include <fstream>

namespace GuiTests {

namespace {

// Width and height in pixels of one skin record's cell. Record i starts at x = 16 * i, both in the
// table and in the picture.
constexpr std::int32_t kCell = 16;

// create_directories returns quietly when the folders already exist, so every writer can call this
// without checking first.
std::filesystem::path ResourceFolder(const char* subfolder)
{
    const std::filesystem::path folder = std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / subfolder;
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed when this statement ends.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteSolid(const std::filesystem::path& path, Renderer::PixelRGBA color, std::int32_t width, std::int32_t height)
{
    // The lambda ignores both coordinates, so every pixel of the picture gets the same colour.
    WriteFile(path, TestSupport::EncodePng(TestSupport::MakeImage(width, height, [color](int, int) { return color; })));
}

} // namespace

void WriteSkinFiles(const char* name, const std::vector<Renderer::PixelRGBA>& recordColors)
{
    const std::filesystem::path folder = ResourceFolder("Skins") / name;
    // ResourceFolder made only the Skins folder; the per-skin folder named after the skin is
    // created here.
    std::filesystem::create_directories(folder);
    Core::MemoryFile table;
    // The table starts with the record count as a 32-bit integer, followed by one SkinRecord per
    // colour, in colour order.
    table << static_cast<std::int32_t>(recordColors.size());
    for (std::size_t record = 0; record < recordColors.size(); ++record) {
        const float x = static_cast<float>(kCell * static_cast<std::int32_t>(record));
        // Only the first value changes from record to record: record 2 starts at x = 32, and every
        // record is 16 by 16 at y 0 with the same four trailing values.
        table << GUI::SkinRecord{x, 0.0f, 16.0f, 16.0f, 4.0f, 12.0f, 4.0f, 12.0f};
    }
    // The MemoryFile's buffer is copied into a vector because WriteFile takes one.
    WriteFile(folder / (std::string(name) + ".gui"), {table.GetData(), table.GetData() + table.GetSize()});
    const auto width = static_cast<std::int32_t>(recordColors.size()) * kCell;
    // The picture is one row of cells, and pixel column x takes the colour of record x / 16. With
    // three colours the picture is 48 by 16, and column 40 gets colour 2.
    WriteFile(folder / (std::string(name) + ".png"),
              TestSupport::EncodePng(TestSupport::MakeImage(
                  width, kCell, [&recordColors](int x, int) { return recordColors[static_cast<std::size_t>(x / kCell)]; })));
}

void WriteSkinPicture(const char* name, Renderer::PixelRGBA color, std::int32_t width, std::int32_t height)
{
    WriteSolid(ResourceFolder("Skins") / name, color, width, height);
}

void WriteOverlay(const char* name, Renderer::PixelRGBA color, std::int32_t width, std::int32_t height)
{
    WriteSolid(ResourceFolder("Skins/Overlays") / name, color, width, height);
}

void WriteDefaultFont()
{
    const std::filesystem::path folder = ResourceFolder("Fonts") / "DefaultFont";
    std::filesystem::create_directories(folder);
    const Engine::FontMetrics metrics = EngineTests::MakeUniformMetrics(8, 10, 12, 16, 14);
    WriteFile(folder / "DefaultFont.fbf", Engine::EncodeFontFile(metrics, u"Test"));
    // A white atlas, so glyphs show exactly the caption's colour; without it the
    // texture cache hands out its grey test pattern.
    WriteSolid(folder / "DefaultFont.png", {255, 255, 255, 255}, 256, 256);
}

} // namespace GuiTests
