#pragma once

#include "core/Core_Object.h"

namespace Zorvex {

class Camera;

// The weak side of a reference to a camera: a camera makes one link and empties it
// when it leaves the world or dies; viewports hold the link, so a viewport whose
// camera is gone finds none instead of freed memory.
class CameraLink : public Core::Object {
public:
    explicit CameraLink(Camera* camera) : camera_(camera) {}

    Camera* GetCamera() const { return camera_; }
    void Forget() { camera_ = nullptr; }

private:
    Camera* camera_;
};

} // namespace Zorvex
