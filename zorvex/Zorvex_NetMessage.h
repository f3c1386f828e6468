#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>

namespace Zorvex {

class QelPlayer;

// What the network layer hands to the game's message callback. The layer holds
// the message for the duration of the call only; players are plain pointers,
// valid during the call, and data point into the received message.
class NetMessage : public Core::Object {
public:
    enum Type : std::int32_t {
        kSessionHosted = 0,
        kSessionJoined = 1,
        kJoinRequest = 2,
        kJoinAnswer = 3,
        kPlayerAdded = 4,
        kPlayerRemoved = 5,
        kText = 6,
        kData = 7,
        kSessionLost = 8,
    };

    explicit NetMessage(std::int32_t type) : type_(type) {}
    std::int32_t GetType() const { return type_; }

    const char* GetClassName() const override { return "Zorvex::NetMessage"; }
    std::uint32_t GetSize() const override { return sizeof(NetMessage); }

private:
    std::int32_t type_;
};

// Types 0, 1 and 8: the host address.
class NetSessionMessage : public NetMessage {
public:
    NetSessionMessage(std::int32_t type, const Network::Address& address) : NetMessage(type), address_(address) {}
    const Network::Address& GetAddress() const { return address_; }

    const char* GetClassName() const override { return "Zorvex::NetSessionMessage"; }
    std::uint32_t GetSize() const override { return sizeof(NetSessionMessage); }

private:
    Network::Address address_;
};

// Types 2, 4 and 5.
class NetPlayerMessage : public NetMessage {
public:
    NetPlayerMessage(std::int32_t type, QelPlayer* player) : NetMessage(type), player_(player) {}
    QelPlayer* GetPlayer() const { return player_; }

    const char* GetClassName() const override { return "Zorvex::NetPlayerMessage"; }
    std::uint32_t GetSize() const override { return sizeof(NetPlayerMessage); }

private:
    QelPlayer* player_;
};

// Type 6.
class NetTextMessage : public NetMessage {
public:
    NetTextMessage(const Core::String& text, QelPlayer* sender) : NetMessage(kText), text_(text), sender_(sender) {}
    const Core::String& GetText() const { return text_; }
    QelPlayer* GetSender() const { return sender_; }

    const char* GetClassName() const override { return "Zorvex::NetTextMessage"; }
    std::uint32_t GetSize() const override { return sizeof(NetTextMessage); }

private:
    Core::String text_;
    QelPlayer* sender_;
};

// Type 7, and type 3 with the answer code as its data (data type 0, size 0, no sender).
class NetDataMessage : public NetMessage {
public:
    NetDataMessage(std::int32_t type, std::int32_t dataType, std::int32_t size, const void* data, QelPlayer* sender)
        : NetMessage(type), dataType_(dataType), size_(size), data_(data), sender_(sender)
    {
    }
    std::int32_t GetDataType() const { return dataType_; }
    // Bytes of data; 0 with null data.
    std::int32_t GetDataSize() const { return size_; }
    const void* GetData() const { return data_; }
    QelPlayer* GetSender() const { return sender_; }

    const char* GetClassName() const override { return "Zorvex::NetDataMessage"; }
    std::uint32_t GetSize() const override { return sizeof(NetDataMessage); }

private:
    std::int32_t dataType_;
    std::int32_t size_;
    const void* data_;
    QelPlayer* sender_;
};

// The game's receiver of the layer's messages; the result matters for type 2 only
// (true accepts the joining player).
using NetMessageCallback = bool (*)(NetMessage* message);

} // namespace Zorvex
