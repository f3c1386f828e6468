// The text's records. Saved record, after the game object's: the text, the font's
// name (the last part of its path), the HUD flag (one byte). Creation record, after
// the game object's: the text. Synchronisation record, after the game object's: the
// text and the HUD flag.

#include "zorvex/Zorvex_Text.h"

#include "core/Core_File.h"
#include "pal/PAL_Path.h"
#include "zorvex/Zorvex_Game.h"

namespace Zorvex {

namespace {

Core::String FontName(const Engine::Text* node)
{
    if (node == nullptr || !node->GetFont()) {
        return Core::String();
    }
    return Core::String(PAL::GetFileNamePart(node->GetFont()->GetPath().ToStd()));
}

// Fonts live in a folder of their own name under the game's "\Resources\Fonts". A
// saved name is a bare name: anything before a separator is cut off, so that a saved
// game cannot point outside that folder, and ".." (or nothing) means the default font.
Core::String FontPathOfName(const Core::String& savedName)
{
    const Core::String name(PAL::GetFileNamePart(savedName.ToStd()));
    if (name.empty() || name == "..") {
        return Core::String();
    }
    const Game* game = GetGame();
    const Core::String directory = game != nullptr ? game->GetDirectory() : Core::String();
    return directory + "\\Resources\\Fonts\\" + name + "\\" + name;
}

} // namespace

void Text::Save(Core::File& file)
{
    GameObject::Save(file);
    file << GetText() << FontName(textNode_.Get()) << IsHUDObject();
}

void Text::Load(Core::File& file)
{
    GameObject::Load(file);
    Core::String text;
    Core::String fontName;
    bool hud = false;
    file >> text >> fontName >> hud;
    if (!textNode_) {
        AttachTextNode(QEL_NEW Engine::Text(text, false));
    }
    SetText(text);
    SetFont(FontPathOfName(fontName));
    SetVisible(GetVisible());
    SetHUDObject(hud);
}

void Text::NetworkSave(Core::File& file)
{
    GameObject::NetworkSave(file);
    file << GetText();
}

void Text::NetworkLoad(Core::File& file)
{
    GameObject::NetworkLoad(file);
    Core::String text;
    file >> text;
    SetText(text);
}

void Text::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    file << GetText() << IsHUDObject();
}

void Text::NetworkSyncReceive(Core::File& file)
{
    GameObject::NetworkSyncReceive(file);
    Core::String text;
    bool hud = false;
    file >> text >> hud;
    SetText(text);
    SetHUDObject(hud);
}

} // namespace Zorvex
