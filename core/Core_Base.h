#pragma once

struct lua_State;

namespace Core {

// Root of the class tree. Shapes and collision classes derive from it directly
// and are not reference counted.
class Base {
public:
    virtual ~Base() = default;

    // The object's own script state; none by default.
    virtual lua_State* GetScriptState() const { return nullptr; }

    // Pushes the object onto a script state; returns the number of values pushed.
    virtual int PushToScript(lua_State* state);
};

} // namespace Core
