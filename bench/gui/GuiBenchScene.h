#pragma once

// What both sides of gui_bench draw: a form filling an 800 x 600 frame (a 32-pixel
// caption strip and 8-pixel borders of the skin cell in the form's blue, an 8 x 8 grey
// picture stretched over the client area between them) holding N buttons of 60 x 20
// pixels with a caption each, twelve to a row from the top-left (rows past the frame's
// bottom still count), each a nine-part skin of 16 x 16 texels with 4-texel borders.

#include <cstdint>
#include <string>

namespace benchmark {
class State;
}

namespace GuiBench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kWarmUpFrames = 30;
constexpr float kButtonWidth = 60.0f;
constexpr float kButtonHeight = 20.0f;
constexpr int kButtonsPerRow = 12;
constexpr int kSkinCell = 16;
constexpr int kSkinBorder = 4;
constexpr float kFormCaptionHeight = 32.0f;
constexpr float kFormBorder = 8.0f;
constexpr std::uint8_t kFormColor[3] = {2, 106, 254};
constexpr int kPictureSide = 8;

// The bottom-left corner of button i in GUI coordinates (y up).
inline float ButtonX(int index) { return 4.0f + static_cast<float>(index % kButtonsPerRow) * (kButtonWidth + 6.0f); }
inline float ButtonY(int index)
{
    return static_cast<float>(kHeight) - 60.0f - static_cast<float>(index / kButtonsPerRow) * (kButtonHeight + 4.0f);
}

inline std::string Caption(int index) { return "Button " + std::to_string(index); }

// The SFML side (SfmlButtons.cpp), registered after the engine's so that it runs last:
// its render texture leaves its own context current.
void SfmlButtons(benchmark::State& state);

} // namespace GuiBench
