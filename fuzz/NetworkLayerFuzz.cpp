// The live network layer: network frames chosen by the input reach a hosting or a
// joined Zorvex::QelNet as its session would hand them over, cut back into messages
// by the stream reader or checked as datagrams, from the way in and the sender the
// input picks (support/NetworkLayerInput.h), with one network tick after each. The
// host knows players 2 and 3 and replicates objects 7 (player 2's) and 8; the client
// has joined as player 2 beside the host (1) and player 3, and holds copies of the
// host's objects 7 and 8. Ids are fixed on every run, so inputs replay alike.
// Everything stays on 127.0.0.1; a run opens and closes its own session.

#include "fuzz/support/NetworkLayerInput.h"
#include "network/Network_LocalHost.h"
#include "network/Network_Message.h"
#include "network/Network_MessageReader.h"
#include "network/Network_Session.h"
#include "network/Network_Socket.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_Network.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace LayerInput = FuzzSupport::NetworkLayerInput;
using Network::NetworkEvent;

constexpr std::uint16_t kBroadcastPort = 40999;
constexpr float kTick = 1.0f / 60.0f;
constexpr int kMaxRecords = 64;
constexpr int kWaitMilliseconds = 2000;

bool IsLoopback(const Network::Address& destination)
{
    return destination.GetByte(1) == 127;
}

Network::Address Loopback(std::uint16_t port)
{
    return Network::Address("127.0.0.1", port);
}

Core::SmartPointer<Zorvex::QelPlayer> Member(const char* name, std::int32_t id, bool host,
                                             const Network::Address& address)
{
    Core::SmartPointer<Zorvex::QelPlayer> player(QEL_NEW Zorvex::QelPlayer(name, false, host, address));
    player->SetID(id);
    return player;
}

// A plain listening socket that answers one join request with player id 2, as a
// host would, and keeps the connection open until it is destroyed.
class JoinAnswerer {
public:
    JoinAnswerer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0).GetSocketAddress();
        socklen_t length = sizeof(address);
        if (listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            listen(listener_, 1) == 0 && getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            address_.GetSocketAddress() = address;
            address_.UpdateHostName();
            thread_ = std::thread([this] { Answer(); });
        }
    }
    ~JoinAnswerer()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
        close(connection_);
        close(listener_);
    }
    JoinAnswerer(const JoinAnswerer&) = delete;
    JoinAnswerer& operator=(const JoinAnswerer&) = delete;

    const Network::Address& GetAddress() const { return address_; }
    void Finish()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    void Answer()
    {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, kWaitMilliseconds) != 1 || (connection_ = accept(listener_, nullptr, nullptr)) < 0) {
            return;
        }
        const std::int32_t answer[3] = {Zorvex::kJoinAnswer, 12, 2};
        send(connection_, answer, sizeof(answer), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int connection_ = -1;
    Network::Address address_;
    std::thread thread_;
};

// One run's layer in its role, set up as the file's comment says.
class LiveLayer {
public:
    explicit LiveLayer(bool client) : client_(client)
    {
        Network::Socket::SetDestinationCheck(&IsLoopback);
        Network::LocalHost::SetAddress("127.0.0.1");
        ready_ = client ? StartClient() : StartHost();
    }
    ~LiveLayer()
    {
        net_.Shutdown();
        Network::LocalHost::SetAddress(nullptr);
        Network::Socket::SetDestinationCheck(nullptr);
    }
    LiveLayer(const LiveLayer&) = delete;
    LiveLayer& operator=(const LiveLayer&) = delete;

    bool IsReady() const { return ready_; }

    void Take(std::uint8_t route, const std::uint8_t* bytes, std::size_t count)
    {
        const auto way = static_cast<LayerInput::Way>(route & 3);
        const auto sender = static_cast<LayerInput::Sender>((route >> 2) & 3);
        const Network::Address& from = senders_[sender];
        if (way == LayerInput::kDatagram || (client_ && way == LayerInput::kOther)) {
            const std::int32_t clientSocket =
                way == LayerInput::kDatagram ? Zorvex::QelNet::kClientDatagrams : Zorvex::QelNet::kDiscoverySocket;
            const std::int32_t socketId = client_ ? clientSocket : Zorvex::QelNet::kHostDatagrams;
            if (Network::MessageBuffer block =
                    Network::Message::CopyDatagram(bytes, static_cast<std::int64_t>(count), nullptr)) {
                Deliver(NetworkEvent::MessageReceived, socketId, from, std::move(block));
            }
        } else if (way == LayerInput::kClose) {
            Close(sender);
        } else {
            TakeStream(sender, bytes, count);
        }
        net_.UpdatePlayerInput();
        net_.Update(kTick);
    }

private:
    bool StartHost()
    {
        if (!net_.Initialize(true, nullptr, "fuzz", "pw", 5, 0, 60, kBroadcastPort, 0) ||
            !net_.HostSession("host", 8, 3, 60.0f)) {
            return false;
        }
        net_.GetLocalPlayer()->SetID(1);
        senders_ = {Loopback(5002), Loopback(5003), Loopback(5009), net_.GetHostAddress()};
        net_.AddPlayer(Member("ann", 2, false, senders_[LayerInput::kAnn]).Get());
        net_.AddPlayer(Member("bob", 3, false, senders_[LayerInput::kBob]).Get());
        return Replicate(2, 7, true) && Replicate(1, 8, true);
    }

    bool StartClient()
    {
        // The stream to the host outlives the run, or its close would end the session.
        answerer_ = std::make_unique<JoinAnswerer>();
        JoinAnswerer& host = *answerer_;
        if (!net_.Initialize(false, nullptr, "", "", 5, 0, 60, 0, 0)) {
            return false;
        }
        net_.SetJoinTimeOut(kWaitMilliseconds);
        const bool joined = net_.JoinSession("ann", host.GetAddress(), "pw");
        host.Finish();
        if (!joined) {
            return false;
        }
        senders_ = {net_.GetLocalPlayer()->GetAddress(), Loopback(5003), Loopback(5009), host.GetAddress()};
        net_.AddPlayer(Member("host", 1, true, senders_[LayerInput::kHostPlayer]).Get());
        net_.AddPlayer(Member("bob", 3, false, senders_[LayerInput::kBob]).Get());
        net_.GetLocalPlayer()->SetSynchronised();
        return Replicate(1, 7, false) && Replicate(1, 8, false);
    }

    // An object with the identity: replicated by the host, or registered as the client's copy.
    bool Replicate(std::int32_t ownerId, std::int32_t objectId, bool host)
    {
        Core::SmartPointer<Zorvex::GameObject> object(QEL_NEW Zorvex::GameObject());
        object->SetName("object");
        const bool added = host ? net_.AddNetObject(object, 0, net_.QueryPlayer(ownerId)) : true;
        object->SetNetObjectID(QEL_NEW Zorvex::NetObjectID(ownerId, objectId));
        return added && (host || net_.RegisterNetObject(object.Get()));
    }

    void TakeStream(LayerInput::Sender sender, const std::uint8_t* bytes, std::size_t count)
    {
        std::vector<Network::MessageBuffer> blocks;
        const bool framed = readers_[client_ ? 0 : sender].Feed(bytes, static_cast<std::uint32_t>(count), blocks);
        const std::int32_t socketId = client_ ? Zorvex::QelNet::kHostStream : Zorvex::QelNet::kListeningSocket;
        const Network::Address& from = client_ ? senders_[LayerInput::kHostPlayer] : senders_[sender];
        for (Network::MessageBuffer& block : blocks) {
            Deliver(NetworkEvent::MessageReceived, socketId, from, std::move(block));
        }
        // A stream that cannot be framed is closed, as the session closes it.
        if (!framed) {
            Close(sender);
        }
    }

    void Close(LayerInput::Sender sender)
    {
        if (client_) {
            const Network::Address& host = senders_[LayerInput::kHostPlayer];
            Deliver(NetworkEvent::SocketClosed, Zorvex::QelNet::kHostStream, host, Network::MessageBuffer());
        } else {
            Deliver(NetworkEvent::ConnectionClosed, Zorvex::QelNet::kListeningSocket, senders_[sender],
                    Network::MessageBuffer());
        }
    }

    void Deliver(NetworkEvent::Kind kind, std::int32_t socketId, const Network::Address& from,
                 Network::MessageBuffer block)
    {
        NetworkEvent event(kind, net_.GetSession(), socketId, nullptr, from, std::move(block), 0);
        if (client_) {
            Zorvex::QelNet::ClientDispatch(&event);
        } else {
            Zorvex::QelNet::HostDispatch(&event);
        }
    }

    bool client_;
    bool ready_ = false;
    Zorvex::QelNet net_;
    std::array<Network::Address, 4> senders_;
    std::array<Network::MessageReader, 4> readers_;
    std::unique_ptr<JoinAnswerer> answerer_;
};

// The layer in its role; while the ports it binds are held by another program on the
// machine (a network test run beside the fuzzer) it tries again a few times. Null when
// they stay taken.
std::unique_ptr<LiveLayer> StartLayer(bool client)
{
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto layer = std::make_unique<LiveLayer>(client);
        if (layer->IsReady()) {
            return layer;
        }
        layer.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::unique_ptr<LiveLayer> started = StartLayer((data[0] & 1) == LayerInput::kClient);
    if (!started) {
        std::fprintf(stderr, "network_layer: the layer could not start; input skipped\n");
        return 0;
    }
    LiveLayer& layer = *started;
    std::size_t position = 1;
    for (int record = 0; record < kMaxRecords && position + 3 <= size; ++record) {
        const std::uint8_t route = data[position];
        const std::size_t count = std::min<std::size_t>(data[position + 1] | (data[position + 2] << 8),
                                                        size - position - 3);
        // A copy of exactly the record, so that any read past it is caught.
        const std::vector<std::uint8_t> bytes(data + position + 3, data + position + 3 + count);
        layer.Take(route, bytes.data(), count);
        position += 3 + count;
    }
    return 0;
}
