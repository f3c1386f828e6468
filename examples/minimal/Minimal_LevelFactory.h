#pragma once

#include "core/Math_Color.h"
#include "zorvex/Zorvex_LevelFactory.h"

#include <cstdint>

// The one level of the minimal game: one layer at depth 0 holding a camera and a ball,
// a sprite whose four animation frames are cut from a sheet the factory draws and
// writes beside the program, and one viewport over the whole window.
class MinimalLevelFactory : public Zorvex::LevelFactory {
public:
    static constexpr const char* kBallName = "ball";
    // The window behind the ball.
    static constexpr Math::Color kBackground{0.1f, 0.1f, 0.3f, 1.0f};
    // The sheet: 2 x 2 cells of kCellSize pixels, frame k a disc of kFrameColours[k]
    // (red, green, blue and yellow) on a transparent cell.
    static constexpr std::int32_t kCellSize = 64;
    static constexpr std::uint8_t kFrameColours[4][3] = {{230, 40, 40}, {40, 200, 60}, {60, 90, 240}, {240, 220, 40}};

    std::int32_t GetLevelsCount() override { return 1; }
    // The level for index 0; null for any other index, or when the sheet cannot be written.
    Zorvex::Level* CreateLevel(std::int32_t index) override;
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override {}
    bool GetLevelIndex(const Core::String& name, std::int32_t& index) override;
};
