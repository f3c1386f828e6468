/*
 * Wraps an engine camera hung under the object's scene node, keeps one program-wide listener
 * camera, and steers a shared free-look from the keyboard. Construction and copying both attach an
 * engine camera and a CameraLink; removal from the world forgets the link, gives up the listener
 * role and runs the base removal once. Save writes the removed flag and field of view, and Load
 * restores them and replays the removal's side effects. UpdateFromKeyboard turns key presses into
 * the global free-look state and writes it into the node's transform.
 */
#include "zorvex/Zorvex_Camera.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Quaternion.h"
#include "input/Input_Keyboard.h"

QEL_REGISTER_CLASS(Zorvex::Camera, "Zorvex::Camera")

namespace Zorvex {

namespace {

constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 10000.0f;
constexpr float kMoveStep = 4.0f;
constexpr float kTurnStep = 4.0f;

// Shared by every camera: the first camera initialized while it is null claims it, and a camera
// clears it only when it holds it itself.
Camera* activeListener = nullptr;

constexpr std::int32_t LetterKey(char letter)
{
    return Input::KEY_A + (letter - 'A');
}

// The free-look state, one for the whole program.
struct FreeLook {
    Math::Vector3D position;
    Math::Quaternion orientation;
};

Math::Quaternion HomeOrientation()
{
    return Math::Quaternion::FromAxisAngle(Math::Vector3D(0.0f, 0.0f, -1.0f), 0.0f);
}

FreeLook freeLook{Math::Vector3D(), HomeOrientation()};

// The unit direction from the image of the origin to the image of the point.
Math::Vector3D AxisOf(const Math::Matrix4x4& rotation, const Math::Vector3D& point)
{
    // Subtracting the origin's image cancels any translation, leaving only the rotated direction.
    Math::Vector3D axis = Math::TransformPoint(rotation, point) - Math::TransformPoint(rotation, Math::Vector3D());
    axis.Normalize();
    return axis;
}

// The object's local axes as the free-look sees them before this call's keys.
enum Axis { Forward, Right, Up };

// A key of the free-look and the axis it moves along or turns about, by sign steps.
struct FreeLookKey {
    std::int32_t key;
    Axis axis;
    float sign;
};

// Moves and turns in the order the keys are tested.
constexpr FreeLookKey kMoveKeys[] = {
    {Input::KEY_UP, Forward, 1.0f}, {Input::KEY_DOWN, Forward, -1.0f}, {LetterKey('Q'), Up, 1.0f},
    {LetterKey('A'), Up, -1.0f},    {LetterKey('Z'), Right, -1.0f},    {LetterKey('X'), Right, 1.0f},
};
constexpr FreeLookKey kTurnKeys[] = {
    {LetterKey('W'), Right, -1.0f}, {LetterKey('S'), Right, 1.0f},   {Input::KEY_RIGHT, Up, 1.0f},
    {Input::KEY_LEFT, Up, -1.0f},   {LetterKey('V'), Forward, 1.0f}, {LetterKey('C'), Forward, -1.0f},
};

void ApplyKeys(Input::Keyboard& keyboard, const Math::Vector3D (&axes)[3])
{
    // The axes come from before this update, and opposite keys held together cancel, since each
    // adds its own signed step.
    for (const FreeLookKey& move : kMoveKeys) {
        if (keyboard.IsPressed(move.key)) {
            freeLook.position += axes[move.axis] * (move.sign * kMoveStep);
        }
    }
    for (const FreeLookKey& turn : kTurnKeys) {
        if (keyboard.IsPressed(turn.key)) {
            freeLook.orientation *= Math::Quaternion::FromAxisAngle(axes[turn.axis], turn.sign * kTurnStep);
            // Renormalizing after each product keeps rounding drift from changing the quaternion's
            // length.
            freeLook.orientation.Normalize();
        }
    }
    if (keyboard.IsPressed(LetterKey('R'))) {
        // Tested last, so a held R overrides every move and turn of the same update.
        freeLook = FreeLook{Math::Vector3D(), HomeOrientation()};
    }
}

} // namespace

Camera::Camera(float fieldOfView) : fieldOfView_(fieldOfView)
{
    Initialize();
}

void Camera::Initialize()
{
    engineCamera_ = QEL_NEW Engine::Camera(fieldOfView_, kNearPlane, kFarPlane);
    AttachEngineCamera();
    // Later cameras leave an existing listener in place.
    if (activeListener == nullptr) {
        activeListener = this;
    }
}

Camera::Camera(const Camera& source)
    : GameObject(source),
      engineCamera_(static_cast<Engine::Camera*>(source.engineCamera_->Clone())),
      fieldOfView_(source.fieldOfView_),
      removedFromWorld_(source.removedFromWorld_)
{
    // The copy gets its own engine camera and link but never takes the listener role from its
    // source.
    AttachEngineCamera();
}

Camera::~Camera()
{
    // The qualified call runs this class's removal, which returns at once if the camera was
    // already removed.
    Camera::RemoveFromWorld();
    // A camera removed before (or read back as removed) skips that, yet it may have
    // been made the listener since, or as it was built, or a saved game may name it.
    StopListening();
}

void Camera::StopListening()
{
    if (activeListener == this) {
        activeListener = nullptr;
    }
}

void Camera::AttachEngineCamera()
{
    GetNode()->AddChild(engineCamera_);
    link_ = QEL_NEW CameraLink(this);
}

Core::Object* Camera::Clone() const
{
    auto* copy = QEL_NEW Camera(*this);
    copy->RunOnCloneHook(*this);
    return copy;
}

void Camera::RemoveFromWorld()
{
    // The flag makes removal run once, so the destructor can call it after an earlier removal.
    if (removedFromWorld_) {
        return;
    }
    StopListening();
    link_->Forget();
    removedFromWorld_ = true;
    GameObject::RemoveFromWorld();
}

void Camera::Save(Core::File& file)
{
    GameObject::Save(file);
    file << removedFromWorld_ << fieldOfView_;
}

void Camera::Load(Core::File& file)
{
    GameObject::Load(file);
    float fieldOfView = fieldOfView_;
    file >> removedFromWorld_ >> fieldOfView;
    // SetFOV passes the loaded value to the engine camera as well.
    SetFOV(fieldOfView);
    // A camera saved as removed repeats the removal's side effects but not the base removal; the
    // restored flag then makes the destructor skip it.
    if (removedFromWorld_) {
        StopListening();
        link_->Forget();
    }
}

void Camera::SetFOV(float degrees)
{
    fieldOfView_ = degrees;
    engineCamera_->SetFOV(degrees);
}

void Camera::SetupProjection(Math::Frustum& frustum, std::int32_t width, std::int32_t height) const
{
    engineCamera_->SetupProjection(frustum, width, height);
}

void Camera::MakeActiveListener()
{
    activeListener = this;
}

Camera* Camera::GetActiveListener()
{
    return activeListener;
}

void Camera::WriteActiveListener(Core::File& file)
{
    // ReadActiveListener must read at the same point of the file where this wrote.
    file.WriteObject(activeListener);
}

void Camera::ReadActiveListener(Core::File& file)
{
    Camera* camera = nullptr;
    file.ReadObjectPointer(camera);
    activeListener = camera;
}

void Camera::UpdateFromKeyboard()
{
    freeLook.orientation.Normalize();
    Math::Matrix4x4 rotation;
    Math::Quaternion::ToMatrix(freeLook.orientation, rotation);
    if (Input::Keyboard* keyboard = Input::GetMainKeyboard()) {
        // Forward is -Z, right +X and up +Y, in the order of the Axis enum that ApplyKeys indexes.
        const Math::Vector3D axes[3] = {AxisOf(rotation, Math::Vector3D(0.0f, 0.0f, -1.0f)),
                                        AxisOf(rotation, Math::Vector3D(1.0f, 0.0f, 0.0f)),
                                        AxisOf(rotation, Math::Vector3D(0.0f, 1.0f, 0.0f))};
        ApplyKeys(*keyboard, axes);
    }
    const Math::Vector3D& position = freeLook.position;
    // The rotation was built before this update's keys, so turns show from the next update while
    // moves show at once.
    GetNode()->SetTransform(Math::Matrix4x4::Translation(position.x, position.y, position.z) * rotation);
}

} // namespace Zorvex
