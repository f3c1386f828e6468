#pragma once

#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_ImageEffect.h"

#include <cstdint>

namespace GUI {

// A GUI quad: a screen quad that imposes its filter on its image effect just before
// it is drawn, so two contexts can share one effect with different filters.
class ImageRenderContext : public Engine::TextRenderContext {
public:
    void Reset() override { *this = ImageRenderContext(); }
    // Writes the filter into the effect when the effect is an ImageEffect.
    void PrepareDraw() override { ApplyDrawVariant(); }
    std::int32_t GetDrawVariant() const override { return filter; }
    void ApplyDrawVariant() override;

    // ImageEffect::kNearest or kLinear.
    std::int32_t filter = ImageEffect::kNearest;
};

} // namespace GUI
