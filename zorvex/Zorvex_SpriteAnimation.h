#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Engine_SpriteAnimation.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <vector>

struct luaL_Reg;

namespace Zorvex {

// How a game declares an animation: an image cut into a grid of columns x rows equal
// cells, and one delay (seconds) per frame. Frame k shows the cell in column
// k mod columns and row k div columns (rows counted from the bottom of the image, as
// the engine's sprite counts them); a delay list longer than the grid runs past its
// last row. The definition builds the engine animation once and keeps it; every
// sprite made from the definition shares it.
//
// Images come from the texture cache by the path as given, mipmapped; a missing image
// gives the cache's 256 x 256 test pattern and the cells are cut from that. Columns or
// rows below 1 count as 1.
//
// Without an engine animation (the empty definition) the getters answer from the
// definition's own fields: 0, an empty name, and the loop frames last set.
// Not saved and not in the class registry; scripts know it as "SpriteAnimation".
class SpriteAnimation : public Core::Object {
public:
    SpriteAnimation() = default;
    SpriteAnimation(const Core::String& imagePath, std::int32_t columns, std::int32_t rows,
                    const std::vector<float>& delays);
    // frameCount frames, every one with the same delay.
    SpriteAnimation(const Core::String& imagePath, std::int32_t columns, std::int32_t rows,
                    std::int32_t frameCount, float delay);
    SpriteAnimation(const Core::SmartPointer<Renderer::ITexture>& texture, std::int32_t columns, std::int32_t rows,
                    std::int32_t frameCount, float delay);
    // Script construction: argument 1 the image path, 2 the columns, 3 the rows, 4 and
    // on one delay per frame. Fewer than four arguments leave the definition empty.
    explicit SpriteAnimation(lua_State* state);

    const char* GetScriptClassName() const override { return "SpriteAnimation"; }
    static const luaL_Reg* ScriptMethods();

    // Null for the empty definition.
    const Core::SmartPointer<Engine::SpriteAnimation>& GetEngineAnimation() const { return engineAnimation_; }
    const std::vector<Engine::SpriteAnimation::Frame>& GetFrames() const { return frames_; }
    // The file name the texture reports; empty for the empty definition.
    const Core::String& GetImageFileName() const { return imageFileName_; }

    void SetName(const Core::String& name);
    Core::String GetName() const;
    std::int32_t GetFrameWidth() const;
    std::int32_t GetFrameHeight() const;
    std::int32_t GetFramesCount() const;
    // 0 for an index outside the frames.
    float GetFrameDelay(std::int32_t index) const;
    void SetLoopStartingFrame(std::int32_t index);
    void SetLoopEndingFrame(std::int32_t index);
    std::int32_t GetLoopStartingFrame() const;
    std::int32_t GetLoopEndingFrame() const;

private:
    // Cuts the texture into the grid and builds the engine animation.
    void Build(const Core::SmartPointer<Renderer::ITexture>& texture, std::int32_t columns, std::int32_t rows,
               const std::vector<float>& delays);
    void BuildFromPath(const Core::String& imagePath, std::int32_t columns, std::int32_t rows,
                       const std::vector<float>& delays);

    Core::SmartPointer<Engine::SpriteAnimation> engineAnimation_;
    std::vector<Engine::SpriteAnimation::Frame> frames_;
    Core::String imageFileName_;
    Core::String name_;
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
    std::int32_t loopStartingFrame_ = 0;
    std::int32_t loopEndingFrame_ = 0;
};

} // namespace Zorvex
