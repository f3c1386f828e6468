/*
 * Keeps one engine text node under the game object's node and forwards text, font and HUD calls to
 * it, each doing nothing while no node is attached. AttachTextNode swaps nodes so that at most one
 * is a child at a time. PostUpdate pushes the object's colour and opacity to the node on each
 * update.
 */
#include "zorvex/Zorvex_Text.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Engine_FontCache.h"

QEL_REGISTER_CLASS(Zorvex::Text, "Zorvex::Text")

namespace Zorvex {

Text::Text(const Core::String& text, const Core::String& fontPath)
{
    Initialize(text, fontPath);
}

Text::Text(const Text& source) : GameObject(source)
{
    if (source.textNode_) {
        // The copy gets a clone of the source's node rather than sharing the source's node.
        AttachTextNode(static_cast<Engine::Text*>(source.textNode_->Clone()));
    }
    RunOnCloneHook(source);
}

Core::Object* Text::Clone() const
{
    return QEL_NEW Text(*this);
}

void Text::Initialize(const Core::String& text, const Core::String& fontPath)
{
    AttachTextNode(QEL_NEW Engine::Text(text, false));
    SetFont(fontPath);
}

void Text::AttachTextNode(Engine::Text* node)
{
    // The old node is removed first, so a second Initialize does not leave two text nodes under
    // the object.
    if (textNode_) {
        GetNode()->RemoveChild(textNode_);
    }
    textNode_ = node;
    GetNode()->AddChild(textNode_);
}

void Text::SetFont(const Core::String& fontPath)
{
    if (textNode_) {
        textNode_->SetFont(Engine::GetFontCache()->GetFont(fontPath));
    }
}

void Text::SetText(const Core::String& text)
{
    if (textNode_) {
        textNode_->SetText(text);
    }
}

Core::String Text::GetText() const
{
    return textNode_ ? textNode_->GetText() : Core::String();
}

void Text::SetHUDObject(bool hud)
{
    if (textNode_) {
        textNode_->SetHUD(hud);
    }
}

bool Text::IsHUDObject() const
{
    return textNode_ && textNode_->IsHUD();
}

void Text::PostUpdate(float dt)
{
    if (textNode_) {
        textNode_->SetColor(GetModulationColor());
        textNode_->SetAlpha(GetOpacity());
    }
}

} // namespace Zorvex
