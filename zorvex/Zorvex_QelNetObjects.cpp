// Replicated objects: the host announces each object it replicates (type 7),
// its removal (8), its state every tick (9) and the whole list to a client that
// is ready (13); clients build copies from their own base objects of the same
// network name.
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_Network.h"
#include "zorvex/Zorvex_NetworkFile.h"

#include <algorithm>

namespace Zorvex {

namespace {

// Shared by every NetObjectID in the process and pre-incremented, so the first id is 1. Ids keep
// rising across owners and sessions.
std::int32_t objectIdCounter = 0;

Level* CurrentLevel()
{
    const Game* game = GetGame();
    return game != nullptr ? game->GetCurrentLevel() : nullptr;
}

// The layer of the current level with the index; null without either.
Layer* CurrentLevelLayer(std::int32_t layerIndex)
{
    Level* level = CurrentLevel();
    // A negative index gives null instead of wrapping to a huge unsigned layer index.
    return level != nullptr && layerIndex >= 0 ? level->GetLayer(static_cast<std::uint32_t>(layerIndex)) : nullptr;
}

// The current level's name; null without a level.
const Core::String* CurrentLevelName()
{
    const Level* level = CurrentLevel();
    return level != nullptr ? &level->GetName() : nullptr;
}

} // namespace

NetObjectID::NetObjectID(std::int32_t ownerId, bool local) : ownerId_(ownerId), id_(++objectIdCounter), local_(local)
{
}

bool QelNet::AddNetObject(const Core::SmartPointer<GameObject>& object, std::int32_t layerIndex, QelPlayer* owner)
{
    // Only a connected host can announce objects. An object already in netObjects_ is refused, so
    // it is never announced twice.
    if (!IsConnected() || !hostRole_ || object.Get() == nullptr ||
        std::find(netObjects_.begin(), netObjects_.end(), object) != netObjects_.end()) {
        return false;
    }
    // Without an explicit owner, the object belongs to the local player.
    const std::int32_t ownerId = (owner != nullptr ? owner : localPlayer_.Get())->GetID();
    object->SetNetObjectID(QEL_NEW NetObjectID(ownerId, true));
    NetworkFile& file = sendFile_;
    file.Reset();
    // Layout: layer index, network name, then the object's own save data. This is the same order
    // WriteCreation writes and CreateCopy reads.
    file << layerIndex;
    file.WriteString(object->GetNetworkName());
    object->NetworkSave(file);
    // The announcement goes to every player, reliably, before the object joins the list.
    Send(kObjectCreated, file.GetData(), static_cast<std::int32_t>(file.GetSize()), nullptr, true);
    netObjects_.push_back(object);
    return true;
}

bool QelNet::RemoveNetObject(const Core::SmartPointer<GameObject>& object)
{
    // Only objects that carry a net id can be named in a removal.
    if (!IsConnected() || object.Get() == nullptr || !object->HasNetObjectID()) {
        return false;
    }
    PayloadWriter writer(sendBuffer_);
    writer.WriteInt32(object->GetNetObjectID()->GetOwnerID());
    writer.WriteInt32(object->GetNetObjectID()->GetID());
    Send(kObjectRemoved, writer.GetData(), writer.GetSize(), nullptr, true);
    // Both roles send the removal. A client's request is checked for ownership by the host's
    // HandleObjectRemoved, and a client's own list changes only in its HandleObjectRemoved.
    if (!hostRole_) {
        return false;
    }
    std::erase(netObjects_, object);
    return true;
}

bool QelNet::RegisterNetObject(GameObject* object)
{
    if (!IsConnected()) {
        return false;
    }
    // Unlike AddNetObject, this adds no duplicate check and sends no message.
    netObjects_.emplace_back(object);
    return true;
}

bool QelNet::UnregisterNetObject(GameObject* object)
{
    if (!IsConnected()) {
        return false;
    }
    // Entries are matched by smart-pointer equality against the given object.
    std::erase(netObjects_, Core::SmartPointer<GameObject>(object));
    return true;
}

GameObject* QelNet::FindNetObject(std::int32_t ownerId, std::int32_t objectId) const
{
    for (const Core::SmartPointer<GameObject>& object : netObjects_) {
        const NetObjectID* id = object->GetNetObjectID();
        // Objects marked destroyed are skipped even while they are still listed.
        if (!object->IsDestroyed() && id != nullptr && id->GetOwnerID() == ownerId && id->GetID() == objectId) {
            return object.Get();
        }
    }
    return nullptr;
}

void QelNet::RemoveAllNetObjects()
{
    // Each listed object is erased from its layer, then the list is emptied.
    for (const Core::SmartPointer<GameObject>& object : netObjects_) {
        if (Layer* layer = object->GetLayer()) {
            layer->EraseGameObject(object.Get());
        }
    }
    netObjects_.clear();
}

void QelNet::RemoveNetObjectsControlledBy(QelPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    // Owned objects are first copied into their own list. netObjects_ itself is not changed here.
    std::vector<Core::SmartPointer<GameObject>> owned;
    for (const Core::SmartPointer<GameObject>& object : netObjects_) {
        if (object->HasNetObjectID() && object->GetNetObjectID()->GetOwnerID() == player->GetID()) {
            owned.push_back(object);
        }
    }
    for (const Core::SmartPointer<GameObject>& object : owned) {
        if (Layer* layer = object->GetLayer()) {
            layer->RemoveGameObject(object.Get());
        }
    }
}

bool QelNet::RegisterObjectComponent(QelObjectComponent* objectComponent)
{
    // Only a host with a session registers components. A second registration for the same object
    // merges its components into the existing entry.
    if (session_ == nullptr || !hosting_ || objectComponent == nullptr) {
        return false;
    }
    for (const Core::SmartPointer<QelObjectComponent>& entry : objectComponents_) {
        if (entry->GetObject() == objectComponent->GetObject()) {
            for (const Core::SmartPointer<QelComponent>& component : objectComponent->GetComponents()) {
                entry->AddComponent(component.Get());
            }
            return true;
        }
    }
    objectComponents_.emplace_back(objectComponent);
    return true;
}

bool QelNet::AddBaseNetObject(GameObject* object, const Core::String& networkName)
{
    // Network names are unique among base objects, and a second base under the same name is
    // refused.
    if (object == nullptr || FindBaseNetObject(networkName) != nullptr) {
        return false;
    }
    object->SetNetworkName(networkName);
    baseObjects_.emplace_back(object);
    return true;
}

GameObject* QelNet::FindBaseNetObject(const Core::String& networkName) const
{
    const auto found = std::find_if(baseObjects_.begin(), baseObjects_.end(), [&](const auto& object) {
        return object->GetNetworkName() == networkName;
    });
    return found != baseObjects_.end() ? found->Get() : nullptr;
}

void QelNet::WriteCreation(NetworkFile& file, GameObject& object)
{
    const Layer* layer = object.GetLayer();
    // An object with no layer is written with layer index 0.
    file << (layer != nullptr ? layer->GetIndex() : std::int32_t{0});
    file.WriteString(object.GetNetworkName());
    object.NetworkSave(file);
}

void QelNet::SendFullObjectList(QelPlayer* player)
{
    if (player == nullptr || !hosting_) {
        return;
    }
    NetworkFile& file = sendFile_;
    file.Reset();
    // The object count comes first, then one creation record per object. HandleFullObjectList
    // reads them in that order.
    file << static_cast<std::int32_t>(netObjects_.size());
    for (const Core::SmartPointer<GameObject>& object : netObjects_) {
        WriteCreation(file, *object.Get());
    }
    SendToPlayer(kFullObjectList, file.GetData(), static_cast<std::int32_t>(file.GetSize()), player, true);
}

void QelNet::SendLevelAndObjectStates()
{
    // The level name is sent unreliably with every call, so a client that misses one picks it up
    // on a later call.
    if (const Core::String* levelName = CurrentLevelName()) {
        PayloadWriter writer(sendBuffer_);
        writer.WriteString(*levelName);
        Send(kLevelName, writer.GetData(), writer.GetSize(), nullptr, false);
    }
    NetworkFile& file = sendFile_;
    for (const Core::SmartPointer<GameObject>& object : netObjects_) {
        file.Reset();
        // Each state message holds the list size, owner id and object id as three int32 fields,
        // then the sync data. The client reads the three fields and skips 12 bytes.
        file << static_cast<std::int32_t>(netObjects_.size()) << object->GetNetObjectID()->GetOwnerID()
             << object->GetNetObjectID()->GetID();
        object->NetworkSyncSend(file);
        Send(kObjectState, file.GetData(), static_cast<std::int32_t>(file.GetSize()), nullptr, false);
    }
}

bool QelNet::CreateCopy(NetworkFile& file)
{
    std::int32_t layerIndex = 0;
    Core::String networkName;
    file >> layerIndex;
    file.ReadString(networkName);
    // A read error or an unknown network name leaves no base, and an unknown layer fails the same
    // way.
    GameObject* base = file.HasError() ? nullptr : FindBaseNetObject(networkName);
    Layer* layer = base != nullptr ? CurrentLevelLayer(layerIndex) : nullptr;
    if (layer == nullptr) {
        return false;
    }
    // The copy is cloned from the base and then loaded over with the creation data. If loading
    // fails, the copy is dropped before it enters any layer or list.
    const Core::SmartPointer<GameObject> copy(static_cast<GameObject*>(base->Clone()));
    copy->NetworkLoad(file);
    if (file.HasError()) {
        return false;
    }
    copy->SetNetworkName(base->GetNetworkName());
    layer->InsertGameObject(copy.Get());
    RegisterNetObject(copy.Get());
    return true;
}

void QelNet::HandleObjectCreated(const std::uint8_t* payload, std::int32_t size)
{
    // Creations are ignored until the full object list has marked the local player as
    // synchronised.
    if (localPlayer_.Get() != nullptr && localPlayer_->IsSynchronised()) {
        receiveFile_.Reset(payload, static_cast<std::uint32_t>(size));
        CreateCopy(receiveFile_);
    }
}

void QelNet::HandleFullObjectList(const std::uint8_t* payload, std::int32_t size)
{
    if (localPlayer_.Get() == nullptr) {
        return;
    }
    NetworkFile& file = receiveFile_;
    file.Reset(payload, static_cast<std::uint32_t>(size));
    std::int32_t count = 0;
    file >> count;
    if (file.HasError()) {
        return;
    }
    netObjects_.clear();
    // Records carry no length: the list ends at the first entry that cannot be made.
    for (std::int32_t i = 0; i < count && CreateCopy(file); ++i) {
    }
    localPlayer_->SetSynchronised();
}

void QelNet::HandleObjectState(const std::uint8_t* payload, std::int32_t size)
{
    std::int32_t fields[3] = {0, 0, 0};
    // States are ignored before synchronisation and when the payload has fewer than three int32
    // fields.
    if (localPlayer_.Get() == nullptr || !localPlayer_->IsSynchronised() || !ReadInt32Fields(payload, size, fields, 3)) {
        return;
    }
    if (GameObject* object = FindNetObject(fields[1], fields[2])) {
        // For example, a 20-byte payload leaves 8 bytes of sync data after the 12-byte header.
        receiveFile_.Reset(payload + 12, static_cast<std::uint32_t>(size - 12));
        object->NetworkSyncReceive(receiveFile_);
    }
}

void QelNet::HandleObjectRemoved(QelPlayer* sender, const std::uint8_t* payload, std::int32_t size)
{
    std::int32_t fields[2] = {0, 0};
    if (!ReadInt32Fields(payload, size, fields, 2)) {
        return;
    }
    // A client may remove only what its player owns.
    if (sender != nullptr && fields[0] != sender->GetID()) {
        return;
    }
    const Core::SmartPointer<GameObject> object = FindNetObject(fields[0], fields[1]);
    if (object.Get() == nullptr) {
        return;
    }
    if (Layer* layer = object->GetLayer()) {
        layer->EraseGameObject(object.Get());
    }
    UnregisterNetObject(object.Get());
    if (hostRole_) {
        // The host passes the removal on to all players, but sends only the owner and object id,
        // the first 8 bytes.
        Send(kObjectRemoved, payload, 8, nullptr, true);
    }
}

// The client follows the host's level by name; the switch happens at the start
// of the next frame.
void QelNet::HandleLevelName(const std::uint8_t* payload, std::int32_t size)
{
    // Nothing changes when the name cannot be read, when no level or game exists, or when the name
    // is already the current level's.
    PayloadReader reader(payload, size);
    const Core::String name = reader.ReadString();
    const Core::String* current = CurrentLevelName();
    Game* game = GetGame();
    if (reader.Ok() && current != nullptr && game != nullptr && name != *current) {
        game->GoToLevelByName(name);
    }
}

bool QelNet::SendLevelReady()
{
    // Only a connected client reports readiness. The host answers with the full object list once
    // the id matches the connection.
    if (hostRole_ || !IsConnected()) {
        return false;
    }
    PayloadWriter writer(sendBuffer_);
    writer.WriteInt32(localPlayer_->GetID());
    return Send(kLevelReady, writer.GetData(), writer.GetSize(), nullptr, true);
}

} // namespace Zorvex
