#include "examples/minimal/Minimal_LevelFactory.h"

#include "pal/PAL_Path.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Viewport.h"

#include <stb_image_write.h>

#include <vector>

namespace {

// A 45-degree camera this far above the layer sees 600 units from the bottom of the
// window to its top: one unit per pixel.
constexpr float kCameraHeight = 724.264f;
constexpr float kFrameDelay = 0.25f;

// The sheet's RGBA pixels, rows from the top: cell (column, row) with row 0 at the
// bottom of the image, as the sprite animation counts its frames.
std::vector<std::uint8_t> DrawSheet()
{
    constexpr std::int32_t cell = MinimalLevelFactory::kCellSize;
    constexpr std::int32_t side = 2 * cell;
    std::vector<std::uint8_t> pixels(side * side * 4, 0);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x % cell) + 0.5f - cell / 2.0f;
            const float dy = static_cast<float>(y % cell) + 0.5f - cell / 2.0f;
            if (dx * dx + dy * dy > (cell / 2.0f - 2.0f) * (cell / 2.0f - 2.0f)) {
                continue;
            }
            const std::int32_t rowFromBottom = (side - 1 - y) / cell;
            const std::uint8_t* colour = MinimalLevelFactory::kFrameColours[rowFromBottom * 2 + x / cell];
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * side + x) * 4)];
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
            pixel[3] = 255;
        }
    }
    return pixels;
}

// Engine paths keep backslashes; the file is written where the texture cache will look.
bool WriteSheet(const Core::String& enginePath)
{
    constexpr std::int32_t side = 2 * MinimalLevelFactory::kCellSize;
    const std::vector<std::uint8_t> pixels = DrawSheet();
    return stbi_write_png(PAL::ToNativePath(enginePath.c_str()).c_str(), side, side, 4, pixels.data(), side * 4) != 0;
}

} // namespace

Zorvex::Level* MinimalLevelFactory::CreateLevel(std::int32_t index)
{
    const Core::String sheet = Zorvex::GetGame()->GetDirectory() + "\\minimal_sheet.png";
    if (index != 0 || !WriteSheet(sheet)) {
        return nullptr;
    }
    auto* level = QEL_NEW Zorvex::Level();
    level->SetName("minimal");
    auto* layer = QEL_NEW Zorvex::Layer(0.0f);
    level->AddLayer(layer);

    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    camera->SetZOrder(kCameraHeight);
    layer->AddGameObject(camera);
    auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, 800, 600);
    viewport->SetClearColor(kBackground);
    viewport->SetCamera(camera);
    level->AddViewport(viewport);

    Core::SmartPointer<Zorvex::SpriteAnimation> frames(QEL_NEW Zorvex::SpriteAnimation(sheet, 2, 2, 4, kFrameDelay));
    auto* ball = QEL_NEW Zorvex::Sprite(frames);
    ball->SetName(kBallName);
    ball->SetLoop(true);
    ball->Play(true);
    layer->AddGameObject(ball);
    return level;
}

bool MinimalLevelFactory::GetLevelIndex(const Core::String& name, std::int32_t& index)
{
    if (name != "minimal") {
        return false;
    }
    index = 0;
    return true;
}
