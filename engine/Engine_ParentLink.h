#pragma once

#include "core/Core_Object.h"

namespace Engine {

class Group;

// The weak side of a node's parent reference: a group makes one link at construction
// and empties it when it dies; its children hold the link, so a node that outlives
// its group finds no parent instead of freed memory.
class ParentLink : public Core::Object {
public:
    explicit ParentLink(Group* group) : group_(group) {}

    Group* GetGroup() const { return group_; }
    void Forget() { group_ = nullptr; }

private:
    Group* group_;
};

} // namespace Engine
