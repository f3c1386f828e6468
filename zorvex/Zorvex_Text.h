#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Engine_Text.h"
#include "zorvex/Zorvex_GameObject.h"

namespace Zorvex {

// The game object that shows a string in a bitmap font: one engine text node under the
// object's node, so the object's pose places it. Fonts come from the program's font
// cache by path, so texts of one path share one font; the level builders pass the game
// directory + "\Resources\Fonts\<name>\<name>", and only fonts kept that way are found
// again when a saved game is loaded.
//
// On screen, r, g and b come from the object's modulation colour and the transparency
// from its opacity (the colour's alpha is not used).
//
// A text built by a script with fewer than two arguments has no text node: it ignores
// SetText and the HUD flag, and GetText gives "".
class Text : public GameObject {
public:
    // The class registry's text: an empty string in the default font.
    Text() : Text(Core::String(), Core::String()) {}
    Text(const Core::String& text, const Core::String& fontPath);
    // Script construction: argument 1 the text, argument 2 the font path.
    explicit Text(lua_State* state);
    // The text node is the source's copy, sharing its font.
    Text(const Text& source);

    const char* GetScriptClassName() const override { return "Text"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Text"; }
    std::uint32_t GetSize() const override { return sizeof(Text); }
    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    // Colour and opacity reach the text node.
    void PostUpdate(float dt) override;

    // Replaces the text node by a new one of the text in the font.
    void Initialize(const Core::String& text, const Core::String& fontPath);
    const Core::SmartPointer<Engine::Text>& GetTextNode() const { return textNode_; }

    // The methods scripts call on texts ("Text"): the game object's and the class's own.
    static const luaL_Reg* ScriptMethods();

    void SetText(const Core::String& text);
    Core::String GetText() const;
    // Screen-space: one unit per pixel, origin at the window centre.
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;

private:
    void AttachTextNode(Engine::Text* node);
    void SetFont(const Core::String& fontPath);

    Core::SmartPointer<Engine::Text> textNode_;
};

} // namespace Zorvex
