#pragma once

#include "core/Core_Object.h"

namespace Engine {

class Node;

// Something an application updates together with a node every frame. The node it
// belongs to is not owned; the node detaches its controllers (SetNode with none)
// when it dies.
class Controller : public Core::Object {
public:
    // Stores the node, then calls OnAttach with it (or with none).
    void SetNode(Node* node);
    Node* GetNode() const { return node_; }

    virtual void OnAttach(Node* node) {}
    // dt in seconds.
    virtual void Update(float dt) {}

private:
    Node* node_ = nullptr;
};

} // namespace Engine
