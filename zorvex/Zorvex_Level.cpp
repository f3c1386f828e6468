/*
 * Holds a level's layers, viewports, jukebox and the objects its script manages, and drives them
 * all. Each frame runs the level's own Update, then every layer's passes in layer order, then
 * moves the sound listener and the jukebox. Rendering gives the scene graph one pass per viewport.
 * Unload tears everything down once, and the destructor relies on that. Save and Load must use the
 * same stream order: layers, viewports, clear colour, name, jukebox, flags, script name, sprite
 * collision records, then managed objects.
 */
#include "zorvex/Zorvex_Level.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_SceneGraph.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_NameLookups.h"
#include "zorvex/Zorvex_Sprite.h"

#include <algorithm>

QEL_REGISTER_CLASS(Zorvex::Level, "Zorvex::Level")

namespace Zorvex {

namespace {

Engine::SceneGraph* GetGameSceneGraph()
{
    // Null when there is no game, so callers skip the scene graph entirely.
    const Game* game = GetGame();
    return game != nullptr ? game->GetSceneGraph() : nullptr;
}

// The first element whose name is the name, else null.
template <class T>
T* FindByName(const std::vector<Core::SmartPointer<T>>& list, const Core::String& name)
{
    // The first match wins when names repeat, and every element is dereferenced, so the list must
    // hold no null entries.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&name](const Core::SmartPointer<T>& element) { return element->GetName() == name; });
    return found != list.end() ? found->Get() : nullptr;
}

// The element at the index, else null.
template <class T>
T* ElementAt(const std::vector<Core::SmartPointer<T>>& list, std::uint32_t index)
{
    // The index is unsigned, so any value past the end, including a wrapped negative one, gives
    // null.
    return index < list.size() ? list[index].Get() : nullptr;
}

// Object references of a stream; a reference that fails to read is left out.
template <class T>
void ReadReferences(Core::File& file, std::vector<Core::SmartPointer<T>>& list)
{
    std::int32_t count = 0;
    file.ReadCount(count);
    // Reading stops at the first stream error, and null references are dropped, so the list may
    // end up shorter than the count read.
    for (std::int32_t i = 0; i < count && !file.HasError(); ++i) {
        Core::SmartPointer<T> element;
        if (file.ReadObject(element) && element) {
            list.push_back(element);
        }
    }
}

} // namespace

Level::~Level()
{
    // Unload guards itself with unloaded_, so a level already unloaded is not torn down twice.
    Unload();
}

void Level::AddLayer(Layer* layer)
{
    if (layer == nullptr) {
        return;
    }
    // The index is the layer's position before the append; for example, the third layer added gets
    // index 2.
    layer->SetIndex(static_cast<std::int32_t>(layers_.size()));
    layers_.emplace_back(layer);
    NoteNameListsChanged();
    if (Engine::SceneGraph* sceneGraph = GetGameSceneGraph()) {
        // The layer's group hangs directly under the scene graph, and Unload detaches it there.
        sceneGraph->AddChild(layer->GetSceneGroup());
    }
}

Layer* Level::GetLayer(std::uint32_t index) const
{
    return ElementAt(layers_, index);
}

Layer* Level::GetLayerByName(const Core::String& name) const
{
    return FindByName(layers_, name);
}

void Level::AddViewport(Viewport* viewport)
{
    // A viewport already listed is not added a second time.
    if (viewport == nullptr || std::find(viewports_.begin(), viewports_.end(), viewport) != viewports_.end()) {
        return;
    }
    viewports_.emplace_back(viewport);
}

void Level::RemoveViewport(Viewport* viewport)
{
    std::erase(viewports_, Core::SmartPointer<Viewport>(viewport));
}

Viewport* Level::GetViewport(std::uint32_t index) const
{
    return ElementAt(viewports_, index);
}

Viewport* Level::GetViewportByName(const Core::String& name) const
{
    return FindByName(viewports_, name);
}

void Level::GetGameObjects(std::vector<GameObject*>& objects) const
{
    // Layers are visited in list order and each appends its objects in ascending id, so ids are
    // sorted within a layer but not across the level.
    objects.clear();
    for (const Core::SmartPointer<Layer>& layer : layers_) {
        layer->AppendGameObjects(objects);
    }
}

void Level::GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects) const
{
    objects.clear();
    for (const Core::SmartPointer<Layer>& layer : layers_) {
        layer->AppendGameObjectsByName(name, objects);
    }
}

void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects)
{
    // Yields an empty list when there is no game or no current level.
    objects.clear();
    const Game* game = GetGame();
    if (const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr) {
        level->GetGameObjectsByName(name, objects);
    }
}

void Level::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // The level itself would keep itself alive.
    if (object == nullptr || object == this) {
        return;
    }
    managedObjects_.emplace_back(object);
    // The names run parallel to managedObjects_ at the same index, so the two lists are always
    // cleared together.
    managedObjectNames_.push_back(name);
}

void Level::UpdateLevel(float dt)
{
    // The level's own step comes before any layer's.
    Update(dt);
    // By index: a layer added during the pass is updated in the same pass.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layers_[i]->Update(dt);
    }
    MoveSoundListener();
    if (jukeBox_) {
        jukeBox_->Update(dt);
    }
}

void Level::MoveSoundListener() const
{
    const Camera* camera = Camera::GetActiveListener();
    const Game* game = GetGame();
    Sound::SoundManager* sound = game != nullptr ? game->GetSoundEngine() : nullptr;
    if (camera == nullptr || sound == nullptr) {
        return;
    }
    // The listener's depth is the z order of the camera's layer, or 0 when the camera has no
    // layer.
    const float z = camera->GetLayer() != nullptr ? camera->GetLayer()->GetZOrder() : 0.0f;
    sound->SetListenerPosition(Math::Vector3D(camera->GetPositionX(), camera->GetPositionY(), z));
}

void Level::PrePhysicsPass1(float dt)
{
    for (const Core::SmartPointer<Layer>& layer : layers_) {
        layer->PrePhysicsPass1(dt);
    }
}

void Level::PrePhysicsPass2(float dt)
{
    for (const Core::SmartPointer<Layer>& layer : layers_) {
        layer->PrePhysicsPass2(dt);
    }
}

void Level::TransformPass()
{
    for (const Core::SmartPointer<Layer>& layer : layers_) {
        layer->TransformPass();
    }
}

void Level::Render(float dt)
{
    Engine::SceneGraph* sceneGraph = GetGameSceneGraph();
    if (sceneGraph == nullptr) {
        return;
    }
    // With no viewports the pass count is 0 and nothing is drawn.
    sceneGraph->SetPassCount(static_cast<std::int32_t>(viewports_.size()));
    for (std::size_t i = 0; i < viewports_.size(); ++i) {
        sceneGraph->SetPassIndex(static_cast<std::int32_t>(i));
        viewports_[i]->Render(dt);
    }
}

void Level::Unload()
{
    if (unloaded_) {
        return;
    }
    // Layers unload while still listed, before the list drops its references to them.
    for (const Core::SmartPointer<Layer>& layer : layers_) {
        layer->Unload();
    }
    layers_.clear();
    NoteNameListsChanged();
    viewports_.clear();
    if (jukeBox_) {
        jukeBox_->StopMusic();
        jukeBox_ = nullptr;
    }
    if (Engine::SceneGraph* sceneGraph = GetGameSceneGraph()) {
        sceneGraph->RemoveAllChildren();
    }
    // The script is deleted before the managed objects it owns are released.
    DeleteScript();
    DeleteManagedObjects();
    unloaded_ = true;
}

void Level::DeleteManagedObjects()
{
    managedObjects_.clear();
    managedObjectNames_.clear();
}

template <class Visit>
void Level::ForEachSprite(Visit visit) const
{
    std::vector<GameObject*> objects;
    GetGameObjects(objects);
    for (GameObject* object : objects) {
        // The cast matches subclasses of Sprite too, and Save and Load must visit the same sprites
        // in the same order so their collision records line up.
        if (const auto* sprite = dynamic_cast<const Sprite*>(object)) {
            visit(*sprite);
        }
    }
}

void Level::Save(Core::File& file)
{
    Core::WriteVector(file, layers_);
    Core::WriteVector(file, viewports_);
    file << clearColor_ << name_;
    file.WriteObject(jukeBox_);
    file << unloaded_ << clearBackBuffer_;
    // Without a running script an empty name is written, so loading the stream starts no script.
    file << (scriptState_ != nullptr ? scriptFileName_ : Core::String());
    ForEachSprite([&file](const Sprite& sprite) { sprite.SaveCollidedObjects(file); });
    SaveManagedObjects(file);
}

void Level::Load(Core::File& file)
{
    std::vector<Core::SmartPointer<Layer>> layers;
    // Layers go through AddLayer, which renumbers their indices and hangs their groups under the
    // scene graph, while viewports are read straight into the list.
    ReadReferences(file, layers);
    for (const Core::SmartPointer<Layer>& layer : layers) {
        AddLayer(layer.Get());
    }
    ReadReferences(file, viewports_);
    file >> clearColor_ >> name_;
    file.ReadObject(jukeBox_);
    file >> unloaded_ >> clearBackBuffer_ >> scriptFileName_;
    ForEachSprite([&file](const Sprite& sprite) { sprite.LoadCollidedObjects(file); });
    // A broken stream stops here, before the script runs and before managed objects are read.
    if (file.HasError()) {
        return;
    }
    if (!scriptFileName_.empty()) {
        // The script must run first: it rebuilds the managed objects that LoadManagedObjects then
        // compares against the saved count.
        RunScript();
    }
    LoadManagedObjects(file);
}

void Level::SaveManagedObjects(Core::File& file)
{
    // The managed objects belong to the running script. The flag and the count let
    // the reader take exactly what was written.
    const bool managedObjectsFollow = IsScriptRunning();
    file << managedObjectsFollow;
    if (!managedObjectsFollow) {
        return;
    }
    file << static_cast<std::int32_t>(managedObjects_.size());
    for (const Core::SmartPointer<Core::Object>& object : managedObjects_) {
        object->Save(file);
    }
    // The script's Save hook runs after the objects are written.
    CallScript("Save");
}

void Level::LoadManagedObjects(Core::File& file)
{
    bool managedObjectsFollow = false;
    file >> managedObjectsFollow;
    if (managedObjectsFollow) {
        std::int32_t count = 0;
        file.ReadCount(count);
        // The rebuilt script must have made the objects the saved one had.
        if (static_cast<std::size_t>(count) != managedObjects_.size()) {
            // For example, 3 saved objects against 2 rebuilt ones fails the stream, and the
            // script's Load hook is skipped.
            file.SetError();
            return;
        }
        for (const Core::SmartPointer<Core::Object>& object : managedObjects_) {
            object->Load(file);
        }
    }
    // When the flag is false no objects are read, but a running script still gets its Load call.
    if (IsScriptRunning()) {
        CallScript("Load");
    }
}

} // namespace Zorvex
