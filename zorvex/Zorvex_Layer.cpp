/*
 * Keeps a layer's game objects and ties the layer to one collision layer of the game's collision
 * engine, holding its static shapes and optional debug drawings of those shapes and of the
 * collision grid. An object added goes at once into its name list and a pending-additions list;
 * the next Update moves it into the id map and the scene group and calls OnStart. Removal works
 * the same way: the name list drops the object at once, and the id map and scene group drop it at
 * the next Update. All per-object passes walk only the id map, so lookups by name can find objects
 * that lookups by id do not find yet. Every change to any layer's name lists raises one counter
 * shared by all layers, so a holder of an older value knows it must look again. Save and Load
 * write and read every map and list in one order, and Load then claims the objects it read for
 * this layer.
 */
#include "zorvex/Zorvex_Layer.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Matrix4x4.h"
#include "zorvex/Zorvex_Circle.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Line.h"
#include "zorvex/Zorvex_NameLookups.h"
#include "zorvex/Zorvex_StaticCollisionFile.h"

#include <algorithm>
#include <limits>

QEL_REGISTER_CLASS(Zorvex::Layer, "Zorvex::Layer")

namespace Zorvex {

namespace {

// Dynamic objects are numbered from this local number; its own slot stays empty.
constexpr std::uint32_t kFirstDynamicLocal = 9535;

// Counts every name lookup of every layer, including lookups that find nothing;
// GetLayerNameLookupCount reads it.
std::uint64_t nameLookupCount = 0;
// Shared by all layers and starts at 1; NoteNameListsChanged raises it and never lets it hold 0.
std::uint64_t nameListsVersion = 1;

// Without an engine the index is 0, and a negative index also becomes 0; an index above 255 keeps
// only its low 8 bits, so 300 becomes 44.
std::uint8_t AddCollisionLayer()
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    const std::int32_t index = collision != nullptr ? collision->AddLayer() : 0;
    return static_cast<std::uint8_t>(std::max(index, 0));
}

// So that a body added at a new pose does not sweep from a stale earlier one.
void ResetDynamicMotion(Collision2D::CollisionLayer* layer, std::int32_t collisionId)
{
    std::uint32_t local = 0;
    std::uint8_t layerIndex = 0;
    std::uint8_t z = 0;
    // Splits the id into the body's local number, a layer index and z; only the local number is
    // used, and the layer searched is the one passed in.
    Collision2D::UnpackCollisionId(collisionId, local, layerIndex, z);
    // A local number at or below kFirstDynamicLocal belongs to no dynamic object, so nothing is
    // reset.
    if (layer == nullptr || local <= kFirstDynamicLocal) {
        return;
    }
    // The dynamic object's index is the local number minus 9535, so local 9537 is dynamic object
    // 2.
    if (Collision2D::DynamicObject* object = layer->GetDynamicObject(static_cast<std::int32_t>(local - kFirstDynamicLocal))) {
        object->ResetMotion();
    }
}

} // namespace

// No collision layer is added here, unlike the z-order constructor; Load reads collisionIndex_
// from the file.
Layer::Layer() : sceneGroup_(QEL_NEW Engine::TransformationGroup())
{
    NoteNameListsChanged();
    UpdateTransform();
}

Layer::Layer(float zOrder) : sceneGroup_(QEL_NEW Engine::TransformationGroup()), zOrder_(zOrder)
{
    NoteNameListsChanged();
    collisionIndex_ = AddCollisionLayer();
    UpdateTransform();
}

// An object listed in several places (the id map, its name list, a pending list) is visited once
// for each listing, so visit must give the same result when it is repeated.
template <class Visit>
void Layer::ForEachListedObject(Visit visit) const
{
    for (const auto& [id, object] : idMap_) {
        visit(*object);
    }
    for (const auto& [name, list] : nameMap_) {
        for (const Core::SmartPointer<GameObject>& object : list) {
            visit(*object);
        }
    }
    for (const ObjectList* list : {&pendingAdditions_, &pendingRemovals_}) {
        for (const Core::SmartPointer<GameObject>& object : *list) {
            visit(*object);
        }
    }
}

Layer::~Layer()
{
    NoteNameListsChanged();
    Layer::Unload();
    // Objects still pointing at this layer are cleared so they do not keep its address; objects
    // that now belong to another layer are left alone.
    ForEachListedObject([this](GameObject& object) {
        if (object.GetLayer() == this) {
            object.SetLayer(nullptr);
        }
    });
}

void Layer::UpdateTransform()
{
    using Math::Matrix4x4;
    // Built from the z order, the rotation and the two scales, so each setter below rebuilds it
    // after storing its value.
    sceneGroup_->SetTransform(Matrix4x4::Translation(0.0f, 0.0f, zOrder_) * Matrix4x4::RotationZ(rotation_) *
                              Matrix4x4::Scale(scaleX_, scaleY_, 1.0f));
}

void Layer::SetZOrder(float zOrder)
{
    zOrder_ = zOrder;
    UpdateTransform();
}

void Layer::SetScale(float x, float y)
{
    scaleX_ = x;
    scaleY_ = y;
    UpdateTransform();
}

void Layer::GetScale(float& x, float& y) const
{
    x = scaleX_;
    y = scaleY_;
}

void Layer::SetRotation(float degrees)
{
    rotation_ = degrees;
    UpdateTransform();
}

// The collision layer at collisionIndex_, or null when there is no collision engine.
Collision2D::CollisionLayer* Layer::GetLayerCollision() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return collision != nullptr ? collision->GetLayer(collisionIndex_) : nullptr;
}

void Layer::AddGameObject(GameObject* object, bool network, QelPlayer* owner)
{
    // An object that already has a layer, this one included, is refused, so the same object cannot
    // be inserted twice.
    if (object == nullptr || object->GetLayer() != nullptr || object->IsDestroyed()) {
        return;
    }
    // The body's pose is set before any check below, so it is set even when the network engine
    // later refuses the object.
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        collision->SetObjectPosition(object->GetCollisionId(), object->GetPosition());
        collision->SetObjectOrientation(object->GetCollisionId(), object->GetRotationAngle());
    }
    // An id of 0 means the object has no collision body.
    if (object->GetCollisionId() != 0) {
        ResetDynamicMotion(GetLayerCollision(), object->GetCollisionId());
    }
    if (!network) {
        InsertGameObject(object);
        return;
    }
    // A network object is inserted only when the network engine registers it under this layer's
    // index_; if it refuses, the object stays without a layer.
    QelNet* networkEngine = GetGameNetworkEngine();
    if (networkEngine != nullptr && networkEngine->AddNetObject(object, index_, owner)) {
        InsertGameObject(object);
    }
}

void Layer::InsertGameObject(GameObject* object)
{
    // Setting the layer now is what blocks a second AddGameObject before the next Update.
    object->SetLayer(this);
    // The object joins the id map, the scene and the per-frame passes only at the next Update, but
    // its name list finds it from now on.
    pendingAdditions_.emplace_back(object);
    nameMap_[object->GetName()].emplace_back(object);
    NoteNameListsChanged();
}

void Layer::RemoveGameObject(GameObject* object)
{
    // Only an object of this layer that is not destroyed is removed; a repeat call after removal
    // still passes this check, because EraseGameObject leaves the object's layer set.
    if (object == nullptr || object->GetLayer() != this || object->IsDestroyed()) {
        return;
    }
    if (object->HasNetObjectID()) {
        QelNet* network = GetGameNetworkEngine();
        // A networked object leaves only on the host, and only when its network engine agrees;
        // otherwise nothing changes.
        if (network == nullptr || !network->IsHost() || !network->RemoveNetObject(object)) {
            return;
        }
    }
    EraseGameObject(object);
}

// The name list drops the object now; the id map and the scene group keep it until
// DetachPendingRemovals runs.
void Layer::EraseGameObject(GameObject* object)
{
    pendingRemovals_.emplace_back(object);
    const auto found = nameMap_.find(object->GetName());
    if (found != nameMap_.end()) {
        std::erase(found->second, Core::SmartPointer<GameObject>(object));
    }
    NoteNameListsChanged();
}

GameObject* Layer::AddNetworkGameObject(const Core::String& networkName, QelPlayer* owner)
{
    const Game* game = GetGame();
    QelNet* network = GetGameNetworkEngine();
    // Only the server of a network game makes network objects.
    if (game == nullptr || !game->IsNetworkGame() || !game->IsServer() || network == nullptr) {
        return nullptr;
    }
    GameObject* base = network->FindBaseNetObject(networkName);
    if (base == nullptr) {
        return nullptr;
    }
    auto* clone = static_cast<GameObject*>(base->Clone());
    clone->SetNetworkName(base->GetNetworkName());
    // A copy's script is only made, not run; the clients' copies run theirs when they
    // load the creation record, so the host's runs too, or its hooks never would.
    clone->StartClonedScript();
    // The clone is returned even when the network engine refuses it; it then has no layer.
    AddGameObject(clone, true, owner);
    return clone;
}

void Layer::RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName)
{
    // The held reference keeps the object alive across the erase, even if the old name list held
    // its last reference.
    const Core::SmartPointer<GameObject> held(object);
    const auto found = nameMap_.find(oldName);
    if (found != nameMap_.end()) {
        std::erase(found->second, held);
    }
    // The object is appended whether or not it was in the old list; renaming to the same name
    // moves it to the end of that list.
    nameMap_[newName].push_back(held);
    NoteNameListsChanged();
}

void Layer::GetGameObjects(std::vector<GameObject*>& objects) const
{
    objects.clear();
    AppendGameObjects(objects);
}

// Only started objects (those in the id map) are appended; objects still pending are left out.
void Layer::AppendGameObjects(std::vector<GameObject*>& objects) const
{
    for (const auto& [id, object] : idMap_) {
        objects.push_back(object.Get());
    }
}

void Layer::Update(float dt)
{
    // An object both added and removed before this Update is started and then detached in this
    // same call, so OnStart runs before RemoveFromWorld.
    StartPendingAdditions();
    DetachPendingRemovals();
    OnUpdate(dt);
    // Objects added or removed from here on only reach the pending lists, so the
    // id map stays as it is while it is walked.
    for (const auto& [id, object] : idMap_) {
        object->InternalUpdate(dt);
    }
}

void Layer::StartPendingAdditions()
{
    // OnStart may add objects: those wait for the next update.
    ObjectList additions;
    // Swapping first means that objects added by OnStart go to a fresh pending list instead of the
    // list being walked.
    additions.swap(pendingAdditions_);
    for (const Core::SmartPointer<GameObject>& object : additions) {
        sceneGroup_->AddChild(object->GetNode());
        // An object whose id is already in the map takes that id's place.
        idMap_[object->GetID()] = object;
        object->OnStart();
    }
}

void Layer::DetachPendingRemovals()
{
    ObjectList removals;
    // Swapped for the same reason: removals queued by RemoveFromWorld wait for the next Update.
    removals.swap(pendingRemovals_);
    for (const Core::SmartPointer<GameObject>& object : removals) {
        sceneGroup_->RemoveChild(object->GetNode());
        idMap_.erase(object->GetID());
        object->RemoveFromWorld();
    }
}

// Objects for which IsRemoteNetworkObject is true get no pre-physics step, in this pass or in the
// next one.
void Layer::PrePhysicsPass1(float dt)
{
    for (const auto& [id, object] : idMap_) {
        if (!object->IsRemoteNetworkObject()) {
            object->PrePhysicsUpdate1(dt);
        }
    }
}

void Layer::PrePhysicsPass2(float dt)
{
    for (const auto& [id, object] : idMap_) {
        if (!object->IsRemoteNetworkObject()) {
            object->PrePhysicsUpdate2(dt);
        }
    }
}

void Layer::TransformPass()
{
    for (const auto& [id, object] : idMap_) {
        object->UpdateTransform();
    }
}

void Layer::AfterDestroyHookPass()
{
    for (const auto& [id, object] : idMap_) {
        object->AfterDestroyHook();
    }
}

void Layer::LastHookPass()
{
    for (const auto& [id, object] : idMap_) {
        object->LastHook();
    }
}

void Layer::Unload()
{
    // Runs once; unloaded_ is saved and loaded, so a layer saved after unloading is not unloaded
    // again, even by its destructor.
    if (unloaded_) {
        return;
    }
    // The objects are taken out of the world but stay in the maps; the destructor clears their
    // layer.
    for (const auto& [id, object] : idMap_) {
        object->RemoveFromWorld();
    }
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        // Only the static shapes of this layer's collision index are removed.
        collision->RemoveStaticObjects(collisionIndex_);
    }
    unloaded_ = true;
}

const Layer::ObjectList* Layer::FindNameList(const Core::String& name) const
{
    ++nameLookupCount;
    const auto found = nameMap_.find(name);
    // The pointer stays valid only until the name map changes.
    return found != nameMap_.end() ? &found->second : nullptr;
}

std::uint64_t GetLayerNameLookupCount()
{
    return nameLookupCount;
}

std::uint64_t GetNameListsVersion()
{
    return nameListsVersion;
}

void NoteNameListsChanged()
{
    ++nameListsVersion;
    // Never 0, which a link that has not looked yet holds.
    nameListsVersion += nameListsVersion == 0 ? 1 : 0;
}

// Objects added since the last Update are not found by id yet, though FindObjectByName already
// finds them.
GameObject* Layer::FindObjectById(std::int32_t id) const
{
    const auto found = idMap_.find(id);
    return found != idMap_.end() ? found->second.Get() : nullptr;
}

GameObject* Layer::FindObjectByName(const Core::String& name) const
{
    const ObjectList* list = FindNameList(name);
    // The first entry is the earliest one inserted or renamed into that name that is still listed.
    return list != nullptr && !list->empty() ? list->front().Get() : nullptr;
}

GameObject* Layer::FindObjectByNameAndType(const std::type_info& type, const Core::String& name) const
{
    if (const ObjectList* list = FindNameList(name)) {
        for (const Core::SmartPointer<GameObject>& object : *list) {
            const GameObject& listed = *object;
            // The comparison is by exact dynamic type, so an object of a derived class does not
            // match its base type.
            if (typeid(listed) == type) {
                return object.Get();
            }
        }
    }
    return nullptr;
}

void Layer::GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects) const
{
    objects.clear();
    AppendGameObjectsByName(name, objects);
}

void Layer::AppendGameObjectsByName(const Core::String& name, std::vector<GameObject*>& objects) const
{
    if (const ObjectList* list = FindNameList(name)) {
        for (const Core::SmartPointer<GameObject>& object : *list) {
            objects.push_back(object.Get());
        }
    }
}

void Layer::GetGameObjectsByNameAndType(const std::type_info& type, const Core::String& name,
                                        std::vector<GameObject*>& objects) const
{
    objects.clear();
    if (const ObjectList* list = FindNameList(name)) {
        for (const Core::SmartPointer<GameObject>& object : *list) {
            const GameObject& listed = *object;
            if (typeid(listed) == type) {
                objects.push_back(object.Get());
            }
        }
    }
}

// The grid is stored even without a collision engine, so it can still be drawn and saved.
void Layer::SetCollisionProperties(const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                                   std::int32_t cellSize)
{
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        collision->SetGrid(collisionIndex_, origin, width, height, cellSize);
    }
    gridOrigin_ = origin;
    gridWidth_ = width;
    gridHeight_ = height;
    gridCellSize_ = cellSize;
}

std::int32_t Layer::AddCollisionLineSegment(const Math::Point2D& a, const Math::Point2D& b, std::uint8_t z,
                                            std::int32_t id)
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (collision == nullptr) {
        return 0;
    }
    auto segment = std::make_unique<Collision2D::StaticCollisionLineSegment>();
    segment->SetLineSegment(new Math::LineSegment2D(a, b));
    segment->SetZCollision(z);
    segment->SetUserId(id);
    // Returns the collision engine's id for the new shape, or 0 when there is no engine.
    return collision->AddObject(std::move(segment), collisionIndex_, Math::Vector2D());
}

std::int32_t Layer::AddCollisionCircle(const Math::Point2D& center, float radius, std::uint8_t z, std::int32_t id)
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (collision == nullptr) {
        return 0;
    }
    auto circle = std::make_unique<Collision2D::StaticCollisionCircle>();
    circle->SetCircle(new Math::Circle2D(center, radius));
    circle->SetZCollision(z);
    circle->SetUserId(id);
    return collision->AddObject(std::move(circle), collisionIndex_, Math::Vector2D());
}

void Layer::ReadInformation_StaticCollision(const Core::String& path)
{
    const StaticCollisionContents contents = ReadStaticCollisionFile(path, true);
    for (const StaticSegmentRecord& segment : contents.segments) {
        AddCollisionLineSegment(segment.a, segment.b, segment.z, segment.id);
    }
    for (const StaticCircleRecord& circle : contents.circles) {
        AddCollisionCircle(circle.center, circle.radius, circle.z, circle.id);
    }
}

void Layer::ReadInformation_StaticCollisionWithOffset(std::vector<Math::LineSegment2D>& segments,
                                                      std::vector<Math::Circle2D>& circles,
                                                      const Math::Vector2D& offset, const Core::String& path)
{
    // Each shape is moved by offset, appended to the caller's vectors without clearing them, and
    // added with user id 0.
    const StaticCollisionContents contents = ReadStaticCollisionFile(path, false);
    for (const StaticSegmentRecord& record : contents.segments) {
        const Math::LineSegment2D segment(record.a + offset, record.b + offset);
        segments.push_back(segment);
        AddCollisionLineSegment(segment.a, segment.b, record.z, 0);
    }
    for (const StaticCircleRecord& record : contents.circles) {
        const Math::Circle2D circle(record.center + offset, record.radius);
        circles.push_back(circle);
        AddCollisionCircle(circle.center, circle.radius, record.z, 0);
    }
}

void Layer::AddDisplayObject(GameObject* object, const Math::Color& color, std::vector<GameObject*>& list)
{
    // Display objects go through the pending additions, so they appear from the next Update on.
    list.push_back(object);
    object->SetVisible(true);
    object->SetModulationColor(color);
    AddGameObject(object);
}

void Layer::DestroyDisplayObjects(std::vector<GameObject*>& list)
{
    for (GameObject* object : list) {
        object->Destroy();
    }
    list.clear();
}

void Layer::SetVisibleCollisionData(bool visible)
{
    // Hiding destroys every display object; showing again adds only the table slots beyond those
    // already shown.
    collisionDataShown_ = visible;
    if (!visible) {
        DestroyDisplayObjects(circleDisplayObjects_);
        DestroyDisplayObjects(segmentDisplayObjects_);
        return;
    }
    ShowStaticCircles();
    ShowStaticSegments();
}

// Slot 0 of the static tables is never used, so the shapes shown so far fill slots
// 1 to the number of display objects.
void Layer::ShowStaticCircles()
{
    const Collision2D::CollisionLayer* layer = GetLayerCollision();
    if (layer == nullptr) {
        return;
    }
    const auto& circles = layer->GetCircles();
    // The walk ends at the smaller of the layer's count and the table size; for example, with a
    // count of 4 and no display objects, slots 1 to 3 are shown, and a later call with a count of
    // 5 and three display objects shows slot 4 only.
    const auto end = std::min<std::size_t>(static_cast<std::size_t>(layer->GetCirclesNumber()), circles.size());
    for (std::size_t slot = circleDisplayObjects_.size() + 1; slot < end; ++slot) {
        const Math::Circle2D* shape = circles[slot] ? circles[slot]->GetCircle() : nullptr;
        if (shape == nullptr) {
            continue;
        }
        auto* display = QEL_NEW Circle(shape->radius);
        display->SetPosition(shape->center);
        AddDisplayObject(display, collisionDataColor_, circleDisplayObjects_);
    }
}

void Layer::ShowStaticSegments()
{
    const Collision2D::CollisionLayer* layer = GetLayerCollision();
    if (layer == nullptr) {
        return;
    }
    const auto& segments = layer->GetLineSegments();
    const auto end = std::min<std::size_t>(static_cast<std::size_t>(layer->GetLineSegmentsNumber()), segments.size());
    for (std::size_t slot = segmentDisplayObjects_.size() + 1; slot < end; ++slot) {
        const Math::LineSegment2D* shape = segments[slot] ? segments[slot]->GetLineSegment() : nullptr;
        if (shape == nullptr) {
            continue;
        }
        AddDisplayObject(QEL_NEW Line(shape->a, shape->b), collisionDataColor_, segmentDisplayObjects_);
    }
}

void Layer::SetCollisionDataColor(const Math::Color& color)
{
    collisionDataColor_ = color;
    // Existing display objects are recolored now; objects made later take the stored color.
    for (GameObject* object : circleDisplayObjects_) {
        object->SetModulationColor(color);
    }
    for (GameObject* object : segmentDisplayObjects_) {
        object->SetModulationColor(color);
    }
}

void Layer::SetVisibleLayerPartition(bool visible)
{
    gridShown_ = visible;
    // The grid is always rebuilt, so grid changes made by SetCollisionProperties show the next
    // time it is made visible.
    DestroyDisplayObjects(gridDisplayObjects_);
    if (visible) {
        DrawGrid();
    }
}

void Layer::DrawGrid()
{
    const std::int32_t cell = gridCellSize_;
    // A cell size of 0 or less draws nothing, and this also avoids dividing by zero below.
    if (cell <= 0) {
        return;
    }
    const std::int32_t rows = gridHeight_ / cell + 1;
    const std::int32_t columns = gridWidth_ / cell + 1;
    // The origin is truncated toward zero, so 10.7 becomes 10 and -3.5 becomes -3; IsGridDrawable
    // keeps that cast in range for loaded data.
    const auto ox = static_cast<float>(static_cast<std::int32_t>(gridOrigin_.x));
    const auto oy = static_cast<float>(static_cast<std::int32_t>(gridOrigin_.y));
    const auto width = static_cast<float>(columns * cell);
    const auto height = static_cast<float>(rows * cell);
    for (std::int32_t i = 0; i <= rows; ++i) {
        const float y = oy + static_cast<float>(i * cell);
        AddDisplayObject(QEL_NEW Line(Math::Point2D(ox, y), Math::Point2D(ox + width, y)), gridColor_,
                         gridDisplayObjects_);
    }
    for (std::int32_t j = 0; j <= columns; ++j) {
        const float x = ox + static_cast<float>(j * cell);
        AddDisplayObject(QEL_NEW Line(Math::Point2D(x, oy), Math::Point2D(x, oy + height)), gridColor_,
                         gridDisplayObjects_);
    }
}

void Layer::SetLayerPartitionColor(const Math::Color& color)
{
    gridColor_ = color;
    for (GameObject* object : gridDisplayObjects_) {
        object->SetModulationColor(color);
    }
}

void Layer::Save(Core::File& file)
{
    // Load reads the fields in exactly this order, so the two must change together.
    file << name_ << zOrder_ << scaleX_ << scaleY_ << rotation_ << index_ << unloaded_ << collisionIndex_;
    file << static_cast<std::int32_t>(nameMap_.size());
    for (const auto& [name, list] : nameMap_) {
        file << name;
        Core::WriteVector(file, list);
    }
    file << static_cast<std::int32_t>(idMap_.size());
    for (const auto& [id, object] : idMap_) {
        file << id;
        file.WriteObject(object);
    }
    Core::WriteVector(file, pendingAdditions_);
    Core::WriteVector(file, pendingRemovals_);
    file << collisionDataShown_ << gridShown_ << collisionDataColor_ << gridColor_ << gridOrigin_ << gridWidth_
         << gridHeight_ << gridCellSize_;
}

namespace {

// A list of object references; a reference that fails to read is left out.
void ReadObjectList(Core::File& file, Layer::ObjectList& list)
{
    std::int32_t count = 0;
    file.ReadCount(count);
    for (std::int32_t i = 0; i < count && !file.HasError(); ++i) {
        Core::SmartPointer<GameObject> object;
        if (file.ReadObject(object) && object) {
            list.push_back(object);
        }
    }
}

} // namespace

void Layer::Load(Core::File& file)
{
    NoteNameListsChanged();
    // The maps are read into as they are, and the transform is rebuilt from the loaded fields.
    file >> name_ >> zOrder_ >> scaleX_ >> scaleY_ >> rotation_ >> index_ >> unloaded_ >> collisionIndex_;
    UpdateTransform();
    std::int32_t namesCount = 0;
    file.ReadCount(namesCount);
    for (std::int32_t i = 0; i < namesCount && !file.HasError(); ++i) {
        Core::String name;
        file >> name;
        ReadObjectList(file, nameMap_[name]);
    }
    std::int32_t idsCount = 0;
    file.ReadCount(idsCount);
    for (std::int32_t i = 0; i < idsCount && !file.HasError(); ++i) {
        std::int32_t id = 0;
        Core::SmartPointer<GameObject> object;
        file >> id;
        if (file.ReadObject(object) && object) {
            idMap_[id] = object;
            // Started objects go straight into the scene and do not run OnStart again; pending
            // additions get OnStart at the next Update.
            sceneGroup_->AddChild(object->GetNode());
        }
    }
    ReadObjectList(file, pendingAdditions_);
    ReadObjectList(file, pendingRemovals_);
    file >> collisionDataShown_ >> gridShown_ >> collisionDataColor_ >> gridColor_ >> gridOrigin_ >> gridWidth_ >>
        gridHeight_ >> gridCellSize_;
    // A grid that DrawGrid could not lay out in int32 marks the file as failed, but the values
    // stay loaded.
    if (!IsGridDrawable()) {
        file.SetError();
    }
    ClaimLoadedObjects(file);
}

namespace {

// 2^31 is exact in float, so the comparisons in FitsInt32 are exact.
constexpr float kInt32Limit = 2147483648.0f; // 2^31

bool FitsInt32(float value)
{
    // A NaN fails both comparisons and so does not fit.
    return value >= -kInt32Limit && value < kInt32Limit;
}

// The grid's extent along one side, in whole cells, as DrawGrid lays it out.
bool SideFitsInt32(std::int32_t length, std::int32_t cell)
{
    // The product is computed in 64 bits so it cannot overflow; for example, length 2147483647
    // with cell 2 gives (1073741823 + 1) × 2 = 2147483648, which does not fit. A cell size of 0 or
    // less passes, because DrawGrid then draws nothing.
    return cell <= 0 || (std::int64_t{length} / cell + 1) * cell <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// DrawGrid works in int32: the truncated origin and every side's whole cells must fit.
bool Layer::IsGridDrawable() const
{
    return FitsInt32(gridOrigin_.x) && FitsInt32(gridOrigin_.y) && SideFitsInt32(gridWidth_, gridCellSize_) &&
           SideFitsInt32(gridHeight_, gridCellSize_);
}

void Layer::ClaimLoadedObjects(Core::File& file)
{
    // Objects already marked as destroyed are skipped, and so are objects already in this layer.
    // An object that another layer holds marks the file as failed, and every other object is
    // claimed by this layer.
    ForEachListedObject([this, &file](GameObject& object) {
        if (object.IsDestroyed() || object.GetLayer() == this) {
            return;
        }
        if (object.GetLayer() != nullptr) {
            file.SetError();
            return;
        }
        object.SetLayer(this);
    });
}

} // namespace Zorvex
