#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_NameLookups.h"
#include "zorvex/Zorvex_Viewport.h"

#include <cstdint>
#include <vector>

class LuaScript;
struct luaL_Reg;

namespace Zorvex {

class GameObject;
class Sprite;

// One stage or screen of a game: an ordered list of layers of game objects, the
// viewports it is drawn through, a clear colour, a name, an optional jukebox and an
// optional level script with the objects that script manages.
//
// The game makes the level current, calls OnStart once, drives it every frame
// through the passes (UpdateLevel, the two pre-physics passes, TransformPass,
// Render) and unloads it before the next level is made. After Unload the level
// holds no layers, viewports, jukebox, script or managed objects.
//
// Ownership: the level holds references to its layers, viewports and jukebox and
// owns its managed objects; the layers' scene groups hang under the game's
// scene-graph root from AddLayer until Unload.
class Level : public Core::Object {
public:
    Level() = default;
    // Script construction; no arguments are read.
    explicit Level(lua_State* state) {}
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    // Unloads first (unless already unloaded).
    ~Level() override;

    lua_State* GetScriptState() const override;
    const char* GetScriptClassName() const override { return "Level"; }
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Level"; }
    std::uint32_t GetSize() const override { return sizeof(Level); }
    // Called once by the game right after the level became current; the base calls
    // the script's "OnStart".
    virtual void OnStart();
    // The level's own step, first in UpdateLevel (dt in seconds); the base calls the
    // script's "Update" with dt.
    virtual void Update(float dt);

    void SetName(const Core::String& name) { name_ = name; }
    const Core::String& GetName() const { return name_; }

    // Gives the layer the next index and hangs its scene group under the game's
    // scene-graph root. Null is ignored.
    void AddLayer(Layer* layer);
    std::uint32_t GetLayersCount() const { return static_cast<std::uint32_t>(layers_.size()); }
    // Null past the last layer.
    Layer* GetLayer(std::uint32_t index) const;
    // The first layer of that name in index order, else null.
    Layer* GetLayerByName(const Core::String& name) const;

    // Null and a viewport already listed are ignored.
    void AddViewport(Viewport* viewport);
    // Null and an absent viewport are ignored.
    void RemoveViewport(Viewport* viewport);
    std::uint32_t GetViewportsCount() const { return static_cast<std::uint32_t>(viewports_.size()); }
    Viewport* GetViewport(std::uint32_t index) const;
    Viewport* GetViewportByName(const Core::String& name) const;

    void SetJukeBox(JukeBox* jukeBox) { jukeBox_ = jukeBox; }
    JukeBox* GetJukeBox() const { return jukeBox_.Get(); }
    // When set, the game clears the window with the clear colour before the level
    // is drawn.
    void SetClearBackBuffer(bool clear) { clearBackBuffer_ = clear; }
    bool GetClearBackBuffer() const { return clearBackBuffer_; }
    void SetClearColor(const Math::Color& color) { clearColor_ = color; }
    const Math::Color& GetClearColor() const { return clearColor_; }

    // Live objects, layer by layer in index order, each layer's in id order.
    void GetGameObjects(std::vector<GameObject*>& objects) const;
    // Every object filed under the name (pending additions included), layer by layer.
    void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects) const;

    // The file under "\Resources\Scripts\" that RunScript runs; a bare file name.
    void SetScript(const Core::String& fileName) { scriptFileName_ = fileName; }
    const Core::String& GetScriptFileName() const { return scriptFileName_; }
    // Loads the script with the level as its "self", runs its main chunk, then its
    // "Constructor". A file name that is not a bare name runs nothing.
    void RunScript();
    // The level's script, or null.
    LuaScript* GetScript() const { return scriptState_; }
    // Keeps a reference to an object handed over by the level's script; null and the
    // level itself are ignored. Dropped by Unload; saved and loaded with the level
    // while its script runs.
    void AddManagedObject(Core::Object* object, const Core::String& name);
    std::uint32_t GetManagedObjectsCount() const { return static_cast<std::uint32_t>(managedObjects_.size()); }

    // The methods scripts call on levels ("Level").
    static const luaL_Reg* ScriptMethods();

    // The frame's passes, called by the game in this order.
    // The level's Update, every layer's update, the sound listener moved to the
    // active listener camera (its x, y and its layer's depth), the jukebox's step.
    void UpdateLevel(float dt);
    void PrePhysicsPass1(float dt);
    void PrePhysicsPass2(float dt);
    void TransformPass();
    // Every viewport in list order, one scene-graph pass each; the screen-space
    // overlay is drawn on the last pass only. Nothing without viewports.
    void Render(float dt);

    // Once: unloads the layers, drops the layers, viewports and jukebox (stopping
    // its music), empties the scene-graph root, deletes the script and the managed
    // objects.
    void Unload();
    bool IsUnloaded() const { return unloaded_; }

private:
    bool IsScriptRunning() const;
    void CallScript(const char* name);
    void MoveSoundListener() const;
    // Every live sprite of the level, layer by layer in id order.
    template <class Visit>
    void ForEachSprite(Visit visit) const;
    // Managed-object block of the record: one byte, 1 when the objects follow as an
    // int32 count and each object's own record.
    void SaveManagedObjects(Core::File& file);
    void LoadManagedObjects(Core::File& file);
    void DeleteManagedObjects();
    void DeleteScript();

    LuaScript* scriptState_ = nullptr;
    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<Core::String> managedObjectNames_;
    Core::String scriptFileName_;
    std::vector<Core::SmartPointer<Layer>> layers_;
    std::vector<Core::SmartPointer<Viewport>> viewports_;
    Math::Color clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Core::String name_;
    Core::SmartPointer<JukeBox> jukeBox_;
    bool unloaded_ = false;
    bool clearBackBuffer_ = false;
};

// The objects of the name in the game's current level, layer by layer; the list is
// emptied first and stays empty without a current level.
void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects);

// The first object of the name that is a T (subclasses included) in the current
// level, trying the layers in index order; null without a current level or a match.
template <class T>
T* FindObjectByName(const Core::String& name)
{
    const Game* game = GetGame();
    const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i) {
        if (T* found = level->GetLayer(i)->template FindObjectByName<T>(name)) {
            return found;
        }
    }
    return nullptr;
}

// FindObjectByName<T>(name), searched again only once the name lists have changed
// (GetNameListsVersion) or another level is current, so that an object looked up
// every frame costs one search per change. It cannot dangle: the object it gives is
// held by its layer's name lists for as long as they stay unchanged. It holds nothing
// itself, so a link may live in static storage.
template <class T>
class ObjectByNameLink {
public:
    // The name must outlive the link (a string literal).
    constexpr explicit ObjectByNameLink(const char* name) : name_(name) {}

    T* Get()
    {
        const Game* game = GetGame();
        const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
        if (version_ != GetNameListsVersion() || level_ != level) {
            object_ = FindObjectByName<T>(name_);
            version_ = GetNameListsVersion();
            level_ = level;
        }
        return object_;
    }

private:
    const char* name_;
    std::uint64_t version_ = 0;
    const Level* level_ = nullptr;
    T* object_ = nullptr;
};

} // namespace Zorvex
