/*
 * Builds events around an owned message block and keeps the header-derived fields in step with
 * whether the event still holds one.
 */
#include "network/Network_NetworkEvent.h"

#include "network/Network_Message.h"

#include <utility>

namespace Network {

NetworkEvent::NetworkEvent(Kind kind, Qel_Session* session, std::int32_t socketId, Socket* extra,
                           const Address& address, MessageBuffer data, std::uint8_t flag)
    : data(std::move(data)), kind(kind), session(session), socketId(socketId), extra(extra), address(address),
      flag(flag)
{
    // An empty block leaves the defaults; a block whose header says 18 gives payloadSize 10 and a
    // payload pointer 8 bytes in.
    if (this->data) {
        std::uint8_t* bytes = this->data.Get();
        totalLength = Message::ReadLength(bytes);
        messageType = Message::ReadType(bytes);
        payload = bytes + Message::kHeaderSize;
        payloadSize = totalLength - Message::kHeaderSize;
    }
}

void NetworkEvent::FreeData()
{
    data.Release();
    // messageType is left as it was; only the fields pointing into or sizing the block are
    // cleared.
    ClearDataFields();
}

MessageBuffer NetworkEvent::TakeData()
{
    MessageBuffer taken = std::move(data);
    // The block is moved out first, so the cleared fields never point into released memory.
    ClearDataFields();
    return taken;
}

std::uint64_t NetworkEvent::GetFootprint() const
{
    // Counts the block's capacity, not the message length: a 600-byte message in a 2048-byte slot
    // counts 2048.
    return sizeof(NetworkEvent) + data.GetCapacity();
}

void NetworkEvent::ClearDataFields()
{
    totalLength = 0;
    payload = nullptr;
    payloadSize = 0;
}

} // namespace Network
