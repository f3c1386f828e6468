#include "gui/Gui_HUD.h"

#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"

namespace GUI {

namespace {

HUD* instance = nullptr;

// The arrow's hotspot is its picture's top-left corner.
constexpr Math::Vector2D kArrowHotspot{0.0f, Cursor::kSize};

} // namespace

HUD* HUD::GetInstance() { return instance; }

HUD::HUD()
    : graphics_(std::make_unique<Graphics>()), cursorManager_(new (__FILE__, __LINE__) CursorManager())
{
    instance = this;
    SetGraphics(graphics_.get());
    HideSystemCursor();
    defaultCursor_ = new (__FILE__, __LINE__) Cursor(GetCursorPath("Arrow.png"));
    defaultCursor_->SetHotspot(kArrowHotspot);
}

// Nothing may reach the graphics object or the HUD through the process-wide pointers
// once they are gone.
HUD::~HUD()
{
    if (instance == this) {
        instance = nullptr;
    }
    if (GUI::GetGraphics() == graphics_.get()) {
        SetGraphics(nullptr);
    }
}

void HUD::HideSystemCursor()
{
    if (Input::Mouse* mouse = Input::GetMainMouse()) {
        mouse->ShowCursor(false);
    }
}

void HUD::SyncSystemCursor()
{
    Input::Mouse* mouse = Input::GetMainMouse();
    if (mouse == nullptr) {
        return;
    }
    const bool outside = !mouse->IsInWindow();
    if (outside != systemCursorShown_) {
        systemCursorShown_ = outside;
        mouse->ShowCursor(outside);
    }
}

void HUD::Update(float dt)
{
    SyncSystemCursor();
    cursorManager_->Draw(dt);
    ChooseNextCursor();
}

// With nothing under the mouse the default cursor shows, unless the game hid it.
void HUD::ChooseNextCursor()
{
    cursorManager_->SetCursor(showCursor_ ? defaultCursor_ : nullptr);
}

void HUD::Draw()
{
    if (Engine::RenderQueue* queue = Engine::RenderQueue::Get()) {
        queue->DrawScreenObjects();
    }
}

void HUD::Clear()
{
    systemCursorShown_ = false;
    HideSystemCursor();
    if (Engine::RenderQueue* queue = Engine::RenderQueue::Get()) {
        queue->ClearScreenObjects();
    }
    loading_ = false;
}

} // namespace GUI
