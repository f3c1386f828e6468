#include "gui/Gui_ImageEffect.h"

#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_Technique.h"

namespace GUI {

// The renderer's nearest textured effect holds exactly the GUI's states, its texture
// unit first; the GUI takes over its technique and steers that state's filter.
ImageEffect::ImageEffect(std::int32_t filterMode) : filterMode_(filterMode)
{
    const Core::SmartPointer<Renderer::Technique> technique = Renderer::CreateTexturedNearestEffect()->GetTechnique(0);
    AddTechnique(technique);
    textureUnit_ = dynamic_cast<Renderer::TextureUnit0State*>(technique->GetPass(0)->GetState(0).Get());
    UpdateStates();
}

void ImageEffect::UpdateStates()
{
    textureUnit_->filter = filterMode_;
}

} // namespace GUI
