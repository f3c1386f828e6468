/*
 * Writes the context's filter into an ImageEffect just before drawing. SetFilterMode alone changes
 * no state until UpdateStates runs.
 */
#include "gui/Gui_ImageRenderContext.h"

namespace GUI {

void ImageRenderContext::ApplyDrawVariant()
{
    if (auto* imageEffect = dynamic_cast<ImageEffect*>(effect.Get())) {
        imageEffect->SetFilterMode(filter);
        imageEffect->UpdateStates();
    }
}

} // namespace GUI
