#include "network/Network_NetworkEvent.h"

#include "network/Network_Message.h"

namespace Network {

NetworkEvent::NetworkEvent(Kind kind, Qel_Session* session, void* context, std::int32_t socketId, Socket* extra,
                           const Address& address, std::uint8_t* data, std::uint8_t flag)
    : context(context), data(data), kind(kind), session(session), socketId(socketId), extra(extra),
      address(address), flag(flag)
{
    if (data != nullptr) {
        totalLength = Message::ReadLength(data);
        messageType = Message::ReadType(data);
        payload = data + Message::kHeaderSize;
        payloadSize = totalLength - Message::kHeaderSize;
    }
}

void NetworkEvent::FreeData()
{
    delete[] data;
    ClearData();
}

void NetworkEvent::ClearData()
{
    data = nullptr;
    totalLength = 0;
    payload = nullptr;
    payloadSize = 0;
}

} // namespace Network
