/*
 * Writes the GUI's default skins, grey picture and font as files under Resources beside the
 * executable, and builds the form of captioned buttons. WriteResources has to run before the GUI
 * loads these files; the benchmark's Gui constructor calls it before making the HUD. Each skin is
 * a binary table of records plus a PNG of equal solid-grey cells. The font is a metrics file in
 * which every glyph has the same size, with an all-white atlas. MakeButtonForm lays out buttons
 * with ButtonX, ButtonY and Caption from GuiBenchScene.h.
 */
#include "bench/gui/GuiBenchResources.h"

#include "bench/gui/GuiBenchScene.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_FontFile.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_SkinTable.h"
#include "pal/PAL_Path.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace GuiBench {

namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The parent folders are made first, since an ofstream cannot open a file in a directory that
    // does not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& pixels)
{
    std::filesystem::create_directories(path.parent_path());
    // The pixels are tightly packed RGBA, so each row spans width * 4 bytes.
    stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4);
}

std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t grey)
{
    // Every byte starts as grey, then each fourth byte (the alpha at 3, 7, ...) is made opaque.
    // For example, Solid(1, 2, 200) gives 200 200 200 255 200 200 200 255.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, grey);
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return pixels;
}

// A skin table of `records` cells of kSkinCell texels side by side, and its picture.
void WriteSkin(const std::filesystem::path& folder, const char* name, int records)
{
    Core::MemoryFile table;
    // The table is the record count followed by that many records.
    table << static_cast<std::int32_t>(records);
    const auto cell = static_cast<float>(kSkinCell);
    const auto border = static_cast<float>(kSkinBorder);
    for (int record = 0; record < records; ++record) {
        // Record i places a 16 x 16 cell at x = 16 i (record 2 starts at 32), followed by inner
        // edges at the border and at cell minus border, that is 4 and 12.
        table << GUI::SkinRecord{cell * static_cast<float>(record), 0.0f, cell, cell, border, cell - border, border,
                                 cell - border};
    }
    WriteBytes(folder / name / (std::string(name) + ".gui"), {table.GetData(), table.GetData() + table.GetSize()});
    // The cells sit side by side, so 7 records make a 112 x 16 picture.
    WritePng(folder / name / (std::string(name) + ".png"), kSkinCell * records, kSkinCell,
             Solid(kSkinCell * records, kSkinCell, 200));
}

} // namespace

void WriteResources()
{
    const std::filesystem::path resources = std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources";
    WriteSkin(resources / "Skins", "DefaultFormSkin", 7);
    WriteSkin(resources / "Skins", "DefaultButtonSkin", 5);
    WritePng(resources / "Skins" / "Gray.png", kPictureSide, kPictureSide, Solid(kPictureSide, kPictureSide, 128));
    WritePng(resources / "Skins" / "Overlays" / "ComboDown.png", 16, 16, Solid(16, 16, 255));
    WritePng(resources / "Skins" / "Overlays" / "ComboDownDisabled.png", 16, 16, Solid(16, 16, 90));
    Engine::FontMetrics metrics;
    metrics.header[Engine::FontMetrics::kCellSize] = 16;
    metrics.header[Engine::FontMetrics::kLineHeight] = 16;
    for (Engine::FontGlyph& glyph : metrics.glyphs) {
        glyph.width = 6;
        glyph.advance = 7;
        glyph.height = 12;
    }
    const std::filesystem::path font = resources / "Fonts" / "DefaultFont" / "DefaultFont";
    WriteBytes(font.string() + ".fbf", Engine::EncodeFontFile(metrics, u"Bench"));
    WritePng(font.string() + ".png", 256, 256, Solid(256, 256, 255));
}

Core::SmartPointer<GUI::Form> MakeButtonForm(int count)
{
    Core::SmartPointer<GUI::Form> form = new GUI::Form();
    form->SetControlSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    for (int index = 0; index < count; ++index) {
        Core::SmartPointer<GUI::Button> button = new GUI::Button();
        button->SetControlSize({kButtonWidth, kButtonHeight});
        // Index 13 is column 1, row 1: x = 4 + 66 = 70 and y = 600 - 60 - 24 = 516.
        button->SetPosition(ButtonX(index), ButtonY(index));
        button->SetText(Caption(index));
        form->AddControl(button.Get());
    }
    return form;
}

} // namespace GuiBench
