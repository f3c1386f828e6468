/*
 * Binds a controller to its node.
 */
#include "engine/Engine_Controller.h"

namespace Engine {

void Controller::SetNode(Node* node)
{
    node_ = node;
    // The node is stored first, so GetNode inside OnAttach already returns it.
    OnAttach(node);
}

} // namespace Engine
