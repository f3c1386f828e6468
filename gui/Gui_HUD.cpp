#include "gui/Gui_HUD.h"

#include "core/Core_File.h"
#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Paths.h"
#include "input/Input_Mouse.h"

#include <algorithm>

namespace GUI {

namespace {

HUD* instance = nullptr;

const Control* RawOf(const Control* control) { return control; }
const Control* RawOf(const Core::SmartPointer<Form>& form) { return form.Get(); }

template <class List>
void EraseListed(List& list, const Control* control)
{
    list.erase(std::remove_if(list.begin(), list.end(), [control](const auto& item) { return RawOf(item) == control; }),
               list.end());
}

// The candidate with the highest z-order number: updated last, drawn on top.
template <class Candidate>
Control* TopMost(const std::vector<Control*>& controls, Candidate isCandidate)
{
    Control* top = nullptr;
    for (Control* control : controls) {
        if (isCandidate(*control) && (top == nullptr || control->GetZOrder() >= top->GetZOrder())) {
            top = control;
        }
    }
    return top;
}

void WriteControlPointers(Core::File& file, const std::vector<Control*>& controls)
{
    file << static_cast<std::int32_t>(controls.size());
    for (Control* control : controls) {
        file.WriteObject(control);
    }
}

// Appends every control read; null references are dropped.
void ReadControlPointers(Core::File& file, std::vector<Control*>& controls)
{
    std::int32_t count = 0;
    file.ReadCount(count);
    for (std::int32_t index = 0; index < count && !file.HasError(); ++index) {
        Control* control = nullptr;
        if (file.ReadObjectPointer(control) && control != nullptr) {
            controls.push_back(control);
        }
    }
}

// Appends every form read; null references are dropped.
void ReadForms(Core::File& file, HUD::FormList& forms)
{
    HUD::FormList read;
    Core::ReadVector(file, read);
    for (const Core::SmartPointer<Form>& form : read) {
        if (form) {
            forms.push_back(form);
        }
    }
}

} // namespace

HUD* HUD::GetInstance() { return instance; }

Math::Color MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

HUD::HUD()
    : graphics_(std::make_unique<Graphics>()), cursorManager_(new (__FILE__, __LINE__) CursorManager())
{
    instance = this;
    SetGraphics(graphics_.get());
    HideSystemCursor();
    defaultCursor_ = new (__FILE__, __LINE__) Cursor(GetCursorPath("Arrow.png"));
    defaultCursor_->SetHotspot(Cursor::kArrowHotspot);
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
    ForgetAllControls();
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
    DropClosedForms();
    SetZOrderCounter(0.0f);
    RaiseRequestedForm();
    UpdateForms(dt);
    cursorManager_->Draw(dt);
    hoveredControl_ = FindHoveredControl();
    ChooseNextCursor();
    TrackPressedControl();
    DeleteRequestedControls();
}

void HUD::DropClosedForms()
{
    for (const Core::SmartPointer<Form>& form : formsToClose_) {
        EraseListed(forms_, form.Get());
    }
    // Moved out first: a form released here may still reach the HUD from its destructor.
    FormList closed;
    closed.swap(formsToClose_);
}

// Only a form still listed is raised: one closed in the same frame has just been
// released and must not come back.
void HUD::RaiseRequestedForm()
{
    const Control* form = formToRaise_;
    formToRaise_ = nullptr;
    auto found = std::find_if(forms_.begin(), forms_.end(),
                              [form](const Core::SmartPointer<Form>& listed) { return listed.Get() == form; });
    if (form == nullptr || found == forms_.end()) {
        return;
    }
    const Core::SmartPointer<Form> kept = *found;
    forms_.erase(found);
    forms_.push_back(kept);
}

// By index with a reference held: a handler may add forms, or close the one running.
void HUD::UpdateForms(float dt)
{
    for (const Core::SmartPointer<Form>& form : forms_) {
        form->ResetZOrder();
    }
    for (std::size_t index = 0; index < forms_.size(); ++index) {
        const Core::SmartPointer<Form> form = forms_[index];
        form->Update(dt);
        form->PostUpdate(dt);
    }
    for (std::size_t index = 0; index < forms_.size(); ++index) {
        const Core::SmartPointer<Form> form = forms_[index];
        form->UpdateLayout();
    }
}

// With nothing under the mouse the default cursor shows, unless the game hid it; a
// hovered control chose its own cursor during its update.
void HUD::ChooseNextCursor()
{
    if (hoveredControl_ == nullptr) {
        cursorManager_->SetCursor(showCursor_ ? defaultCursor_ : nullptr);
    }
}

// The first control under the mouse when a button goes down keeps every mouse event
// until no button is down.
void HUD::TrackPressedControl()
{
    Input::Mouse* mouse = Input::GetMainMouse();
    const bool anyDown = mouse != nullptr && (mouse->IsPressed(Input::MOUSE_LEFT) ||
                                              mouse->IsPressed(Input::MOUSE_MIDDLE) ||
                                              mouse->IsPressed(Input::MOUSE_RIGHT));
    if (!anyDown) {
        pressedControl_ = nullptr;
    } else if (pressedControl_ == nullptr) {
        pressedControl_ = hoveredControl_;
    }
}

// One at a time from the front: deleting a control may destroy others still listed,
// whose destructors take them off the list.
void HUD::DeleteRequestedControls()
{
    while (!controlsToDelete_.empty()) {
        Control* control = controlsToDelete_.front();
        controlsToDelete_.erase(controlsToDelete_.begin());
        control->Delete();
    }
}

Control* HUD::FindHoveredControl() const
{
    return TopMost(controls_, [](const Control& control) { return control.GetEnabled() && control.IsMouseInside(); });
}

Control* HUD::GetTopForm() const
{
    return TopMost(controls_, [](const Control& control) {
        return control.IsTopLevel() && control.GetEnabled() && control.GetVisible();
    });
}

// ---- Forms and controls ----

void HUD::AddForm(Form* form)
{
    forms_.push_back(form);
    controls_.push_back(form);
    form->OnAdded();
    form->Activate();
}

// A top-level control that is no form was never in the form list.
void HUD::RemoveForm(Control* form)
{
    if (auto* listed = dynamic_cast<Form*>(form)) {
        formsToClose_.push_back(listed);
    }
    EraseListed(controls_, form);
    ForgetControl(form);
}

void HUD::RegisterControl(Control* control) { controls_.push_back(control); }

void HUD::UnregisterControl(Control* control)
{
    EraseListed(controls_, control);
    ForgetControl(control);
}

void HUD::ForgetControl(const Control* control)
{
    for (Control** pointer : {&activeForm_, &lastClickedControl_, &focusedControl_, &pressedControl_,
                              &hoveredControl_, &formToRaise_, &modalForm_}) {
        if (*pointer == control) {
            *pointer = nullptr;
        }
    }
}

void HUD::ForgetDestroyedControl(const Control* control)
{
    EraseListed(controls_, control);
    EraseListed(controlsToDelete_, control);
    ForgetControl(control);
}

void HUD::DeleteControlLater(Control* control)
{
    if (control != nullptr) {
        controlsToDelete_.push_back(control);
    }
}

void HUD::SetModalForm(Control* form)
{
    formToRaise_ = form;
    activeForm_ = form;
    modalForm_ = form;
}

void HUD::FlashModalForm()
{
    if (auto* form = dynamic_cast<Form*>(modalForm_)) {
        form->Flash();
    }
}

Form* HUD::GetForm(std::size_t index) const
{
    return index < forms_.size() ? forms_[index].Get() : nullptr;
}

Form* HUD::GetFormByName(const Core::String& name) const
{
    for (const Core::SmartPointer<Form>& form : forms_) {
        if (form->GetName() == name) {
            return form.Get();
        }
    }
    return nullptr;
}

// The lists are moved out before they are released: the controls' destructors reach
// back into the HUD.
void HUD::ForgetAllControls()
{
    controls_.clear();
    FormList closed;
    closed.swap(formsToClose_);
    FormList forms;
    forms.swap(forms_);
    controlsToDelete_.clear();
    closed.clear();
    forms.clear();
    controls_.clear();
    controlsToDelete_.clear();
    for (Control** pointer : {&activeForm_, &lastClickedControl_, &focusedControl_, &pressedControl_,
                              &hoveredControl_, &formToRaise_, &modalForm_}) {
        *pointer = nullptr;
    }
}

void HUD::Draw()
{
    if (Engine::RenderQueue* queue = Engine::RenderQueue::Get()) {
        queue->DrawScreenObjects();
    }
}

void HUD::Clear()
{
    ForgetAllControls();
    systemCursorShown_ = false;
    HideSystemCursor();
    if (Engine::RenderQueue* queue = Engine::RenderQueue::Get()) {
        queue->ClearScreenObjects();
    }
    loading_ = false;
}

// ---- Saved record ----

void HUD::Write(Core::File& file)
{
    Core::WriteVector(file, forms_);
    Core::WriteVector(file, formsToClose_);
    WriteControlPointers(file, controls_);
    WriteControlPointers(file, controlsToDelete_);
    file.WriteObject(defaultCursor_);
    for (Control* pointer : {activeForm_, lastClickedControl_, focusedControl_, pressedControl_, hoveredControl_,
                             formToRaise_, modalForm_}) {
        file.WriteObject(pointer);
    }
    file << showCursor_ << systemCursorShown_ << GetZOrderCounter();
    graphics_->Save(file);
    cursorManager_->Save(file);
    const Math::Vector2D mouse = GetMousePosition();
    file << mouse.x << mouse.y;
}

void HUD::Read(Core::File& file)
{
    loading_ = true;
    ReadForms(file, forms_);
    ReadForms(file, formsToClose_);
    ReadControlPointers(file, controls_);
    ReadControlPointers(file, controlsToDelete_);
    file.ReadObject(defaultCursor_);
    for (Control** pointer : {&activeForm_, &lastClickedControl_, &focusedControl_, &pressedControl_,
                              &hoveredControl_, &formToRaise_, &modalForm_}) {
        file.ReadObjectPointer(*pointer);
    }
    float zOrderCounter = 0.0f;
    file >> showCursor_ >> systemCursorShown_ >> zOrderCounter;
    SetZOrderCounter(zOrderCounter);
    graphics_->Load(file);
    cursorManager_->Load(file);
    Math::Vector2D mouse;
    file >> mouse.x >> mouse.y;
    if (!IsOnAScreen(mouse)) {
        file.SetError();
    }
    if (!file.HasError()) {
        SetMousePosition(mouse);
    }
    loading_ = false;
}

} // namespace GUI
