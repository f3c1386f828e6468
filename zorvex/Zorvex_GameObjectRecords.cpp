// The game object's three records: the saved record (Save/Load), the creation
// record sent to peers (NetworkSave/NetworkLoad) and the synchronisation record
// (NetworkSyncSend/NetworkSyncReceive). All fields are little-endian; strings are
// an int32 length and the characters.
//
// Saved record: position, centre, angle, mounts (int32 count, references), mount
// support, layer (references), name, scale x, scale y, opacity, modulation colour,
// visible, lifetime, age, z order, id, collision id, physics id, removed, destroy
// requested, transform enabled, removal done, has script, script file name, script
// cloned, script loaded; then one byte, 1 when the managed objects follow as an
// int32 count and each object's own record.
//
// Links in a saved record are not trusted as they stand. The mounts are linked as
// Mount links them, so both sides know of each other whatever the stream says; a
// stream may build only trees (a child named twice, already mounted or holding
// this object fails the stream), since a mount graph with shared children can take
// exponential time to move. The mount support is only checked against the support
// that the mounts lists made. The layer is not taken from the record at all: the
// layer whose lists hold the object claims it (Layer::Load).
//
// Creation record: name, position, centre, angle, scale x, scale y, visible,
// lifetime, age, z order, modulation colour, two int32 zeros, has network id (then
// owner id and id number), has script, script file name, script cloned, script
// loaded.
//
// Synchronisation record: name, position, centre, angle, scale x, scale y, visible,
// modulation colour, has script, script loaded, and the script file name when both
// flags are set.

#include "zorvex/Zorvex_GameObject.h"

#include "core/Core_File.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Network.h"

namespace Zorvex {

namespace {

void WriteMounts(Core::File& file, const std::vector<GameObject*>& mounts)
{
    file << static_cast<std::int32_t>(mounts.size());
    for (GameObject* mount : mounts) {
        file.WriteObject(mount);
    }
}

} // namespace

void GameObject::Save(Core::File& file)
{
    file << position_ << center_ << rotationAngle_;
    WriteMounts(file, mounts_);
    file.WriteObject(mountSupport_);
    file.WriteObject(layer_);
    file << name_ << scaleX_ << scaleY_ << opacity_ << modulationColor_ << GetVisible() << lifeTime_ << age_
         << zOrder_ << id_ << collisionId_ << physicsId_ << removed_ << destroyRequested_ << transformEnabled_
         << removalDone_ << hasScript_ << scriptFileName_ << scriptCloned_ << scriptLoaded_;
    // The managed objects belong to the running script. The flag and the count let
    // the reader take exactly what was written.
    const bool managedObjectsFollow = hasScript_ && scriptLoaded_ && IsScriptRunning();
    file << managedObjectsFollow;
    if (!managedObjectsFollow) {
        return;
    }
    file << static_cast<std::int32_t>(managedObjects_.size());
    for (const Core::SmartPointer<Core::Object>& object : managedObjects_) {
        if (object) {
            object->Save(file);
        }
    }
    CallScriptHook("Save");
}

void GameObject::Load(Core::File& file)
{
    file >> position_ >> center_ >> rotationAngle_;
    ReadMountLinks(file);
    Layer* savedLayer = nullptr;
    file.ReadObjectPointer(savedLayer);
    bool visible = true;
    file >> name_ >> scaleX_ >> scaleY_ >> opacity_ >> modulationColor_ >> visible >> lifeTime_ >> age_ >> zOrder_ >>
        id_ >> collisionId_ >> physicsId_ >> removed_ >> destroyRequested_ >> transformEnabled_ >> removalDone_ >>
        hasScript_ >> scriptFileName_ >> scriptCloned_ >> scriptLoaded_;
    scriptSource_ = nullptr;
    SetVisible(visible);
    if (hasScript_ && !scriptFileName_.empty() && scriptLoaded_) {
        RunScript(false);
    }
    bool managedObjectsFollow = false;
    file >> managedObjectsFollow;
    if (managedObjectsFollow) {
        LoadManagedObjects(file);
    }
    if (IsScriptRunning()) {
        CallScriptHook("Load");
    }
}

void GameObject::ReadMountLinks(Core::File& file)
{
    CutMountLinks();
    std::int32_t count = 0;
    file.ReadCount(count);
    for (std::int32_t i = 0; i < count && !file.HasError(); ++i) {
        GameObject* mount = nullptr;
        if (!file.ReadObjectPointer(mount) || mount == nullptr) {
            continue;
        }
        if (mount->mountSupport_ != nullptr || !mount->mountedOn_.empty() || mount->HoldsInMountTree(this)) {
            file.SetError();
            return;
        }
        LinkMount(mount);
    }
    // The support links this object when it reads its own list: that has happened
    // already if the support was read inside this record, or happens once this
    // record is done if the support is the object being read around it. A support
    // that lists this object nowhere makes no link.
    GameObject* support = nullptr;
    file.ReadObjectPointer(support);
    if (mountSupport_ != nullptr && support != mountSupport_) {
        file.SetError();
    }
}

void GameObject::LoadManagedObjects(Core::File& file)
{
    std::int32_t count = 0;
    file.ReadCount(count);
    // The rebuilt script must have made the objects the saved one had.
    if (static_cast<std::size_t>(count) != managedObjects_.size()) {
        file.SetError();
        return;
    }
    for (const Core::SmartPointer<Core::Object>& object : managedObjects_) {
        if (object) {
            object->Load(file);
        }
    }
}

void GameObject::CallNetworkHook(const char* name, Core::File& file)
{
    // The script's values go into (or come out of) this record, at this point.
    networkDataStream_ = &file;
    CallScriptHook(name);
    networkDataStream_ = nullptr;
}

void GameObject::NetworkSave(Core::File& file)
{
    file << name_ << position_ << center_ << rotationAngle_ << scaleX_ << scaleY_ << GetVisible() << lifeTime_ << age_
         << zOrder_ << modulationColor_ << std::int32_t{0} << std::int32_t{0} << HasNetObjectID();
    if (HasNetObjectID()) {
        file << networkId_->GetOwnerID() << networkId_->GetID();
    }
    file << hasScript_ << scriptFileName_ << scriptCloned_ << scriptLoaded_;
    if (hasScript_ && scriptLoaded_ && IsScriptRunning()) {
        CallNetworkHook("NetworkSave", file);
    }
}

void GameObject::NetworkLoad(Core::File& file)
{
    file >> name_ >> position_ >> center_ >> rotationAngle_;
    networkTargetPosition_ = position_;
    networkTargetAngle_ = rotationAngle_;
    snapToTarget_ = true;
    bool visible = true;
    std::int32_t placeholder = 0;
    file >> scaleX_ >> scaleY_ >> visible >> lifeTime_ >> age_ >> zOrder_ >> modulationColor_ >> placeholder >>
        placeholder;
    SetVisible(visible);
    // The sender's physics drives the object.
    RemovePhysicalProperties();
    RemoveAllForces();
    bool hasNetworkId = false;
    file >> hasNetworkId;
    if (hasNetworkId) {
        std::int32_t ownerId = 0;
        std::int32_t idNumber = 0;
        file >> ownerId >> idNumber;
        networkId_ = QEL_NEW NetObjectID(ownerId, idNumber);
    }
    scriptSource_ = nullptr;
    file >> hasScript_ >> scriptFileName_ >> scriptCloned_ >> scriptLoaded_;
    if (hasScript_ && scriptLoaded_) {
        RunScript(false);
        if (IsScriptRunning()) {
            CallNetworkHook("NetworkLoad", file);
        }
    }
}

void GameObject::NetworkSyncSend(Core::File& file)
{
    file << name_ << position_ << center_ << rotationAngle_ << scaleX_ << scaleY_ << GetVisible() << modulationColor_
         << hasScript_ << scriptLoaded_;
    if (hasScript_ && scriptLoaded_) {
        file << scriptFileName_;
        if (IsScriptRunning()) {
            CallNetworkHook("NetworkSyncSend", file);
        }
    }
}

void GameObject::NetworkSyncReceive(Core::File& file)
{
    file >> name_ >> networkTargetPosition_ >> center_ >> networkTargetAngle_;
    if (snapToTarget_) {
        position_ = networkTargetPosition_;
        rotationAngle_ = networkTargetAngle_;
        SetPosition(position_);
        SetRotationAngle(rotationAngle_);
        snapToTarget_ = false;
    }
    bool visible = true;
    file >> scaleX_ >> scaleY_ >> visible >> modulationColor_;
    SetVisible(visible);
    bool senderScriptLoaded = false;
    file >> hasScript_ >> senderScriptLoaded;
    if (hasScript_ && senderScriptLoaded) {
        file >> scriptFileName_;
        if (!scriptLoaded_) {
            RunScript(true);
        }
        if (IsScriptRunning()) {
            CallNetworkHook("NetworkSyncReceive", file);
        }
    }
}

} // namespace Zorvex
