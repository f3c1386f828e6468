#pragma once

#include "renderer/Renderer_Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GuiTests {

// The files forms, buttons and radio buttons load by default, written where the GUI
// looks for them (under Resources beside the test executable).

// A skin whose record i is a solid 16 x 16 cell of colour i with 4-pixel borders,
// side by side in one picture.
void WriteSkinFiles(const char* name, const std::vector<Renderer::PixelRGBA>& recordColors);
// A solid picture in the skins folder or the overlays folder.
void WriteSkinPicture(const char* name, Renderer::PixelRGBA color, std::int32_t width, std::int32_t height);
void WriteOverlay(const char* name, Renderer::PixelRGBA color, std::int32_t width, std::int32_t height);
// "DefaultFont": every glyph 8 wide, advancing 10, 12 high, cell 16, line height 14,
// over a white atlas.
void WriteDefaultFont();

} // namespace GuiTests
