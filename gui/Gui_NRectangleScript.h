#pragma once

#include "core/Core_Base.h"
#include "gui/Gui_NRectangle.h"

struct lua_State;
struct luaL_Reg;

namespace GUI {

// The script form of a rectangle. NRectangle stays a plain value; a script gets a copy
// inside its own userdata, which lives as long as the script keeps it and changes only
// through its own methods.
class ScriptNRectangle : public Core::Base, public NRectangle {
public:
    ScriptNRectangle() = default;
    explicit ScriptNRectangle(const NRectangle& rectangle) : NRectangle(rectangle) {}

    int PushToScript(lua_State* state) override;

    static const char* GetScriptClassName() { return "NRectangle"; }
    static const luaL_Reg* ScriptMethods();
};

// Pushes a copy of the rectangle as an "NRectangle" userdata; returns 1.
int PushNRectangle(lua_State* state, const NRectangle& rectangle);

} // namespace GUI
