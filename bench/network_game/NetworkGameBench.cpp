// The host's network tick on 127.0.0.1 for clients {1, 4, 8} x replicated objects
// {10, 100}: Zorvex::QelNet::Update at 60 ticks per second, every call a tick, so
// each sends every object's state to every client as one datagram (the game's
// settings, except an idle limit of 0: the 3 ms the game lets an idle pump wait
// would only measure the wait). Clients are plain sockets that joined with the
// layer's own join request and never read. Counters per tick: us_per_tick (real
// time), cpu_us_per_tick (every thread), syscalls_per_tick and allocs_per_tick (heap
// allocations: global operator new, new pool chunks and tracked objects too large for
// the pool).
//
// Beside it, with the same datagram size to the same addresses: FloorSendmmsg, the
// same datagrams from one plain socket, kFloorBatch to a sendmmsg call (the floor: a
// datagram carries one message), and EnetTick, ENet 1.3 sending the same datagrams as
// unsequenced packets to as many connected peers and flushing once per tick. No game
// runs, so the level name is not among the sends. Run it on one core, e.g.
// taskset -c 3, with --benchmark_enable_random_interleaving=true so that the sides
// alternate.

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunCost.h"
#include "core/Core_Initializer.h"
#include "network/Network_LocalHost.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_NetPayload.h"
#include "zorvex/Zorvex_Network.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if QUIVALA_WITH_ENET
#include <enet/enet.h>
#endif

namespace {

using BenchSupport::RunCost;
using Clock = std::chrono::steady_clock;

constexpr float kTick = 1.0f / 60.0f;
constexpr int kWarmUpTicks = 30;
// Datagrams to one sendmmsg call of the floor.
constexpr std::size_t kFloorBatch = 64;

void Initialize()
{
    static Core::Initializer core;
    Network::LocalHost::SetAddress("127.0.0.1");
}

// A client of plain sockets: a stream to the host and a datagram socket bound to the
// stream's local address, as the layer's clients have.
class Joiner {
public:
    ~Joiner()
    {
        close(stream_);
        close(datagram_);
    }

    // Connects, sends the join request and runs host frames until the answer came.
    bool Join(Zorvex::QelNet& host, const std::string& name)
    {
        stream_ = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in& target = host.GetHostAddress().GetSocketAddress();
        if (connect(stream_, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
            return false;
        }
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        getsockname(stream_, reinterpret_cast<sockaddr*>(&local), &length);
        datagram_ = socket(AF_INET, SOCK_DGRAM, 0);
        if (bind(datagram_, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
            return false;
        }
        address_.GetSocketAddress() = local;
        address_.UpdateHostName();
        return SendRequest(name) && AwaitAnswer(host);
    }

    const Network::Address& GetAddress() const { return address_; }

private:
    bool SendRequest(const std::string& name)
    {
        std::vector<std::uint8_t> payload;
        Zorvex::PayloadWriter writer(payload);
        writer.WriteString("");
        Zorvex::QelPlayer(name.c_str(), false, false, address_).WriteRecord(writer);
        std::vector<std::uint8_t> frame(8 + static_cast<std::size_t>(writer.GetSize()));
        const std::int32_t header[2] = {Zorvex::kJoinRequest, static_cast<std::int32_t>(frame.size())};
        std::memcpy(frame.data(), header, sizeof(header));
        std::memcpy(frame.data() + 8, writer.GetData(), static_cast<std::size_t>(writer.GetSize()));
        return send(stream_, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }

    // The answer is the first message the host sends a joiner.
    bool AwaitAnswer(Zorvex::QelNet& host)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            host.Update(0.0f);
            pollfd entry{stream_, POLLIN, 0};
            if (poll(&entry, 1, 1) == 1) {
                std::int32_t message[3] = {};
                return recv(stream_, message, sizeof(message), MSG_WAITALL) == sizeof(message) &&
                       message[0] == Zorvex::kJoinAnswer && message[2] > 0;
            }
        }
        return false;
    }

    int stream_ = -1;
    int datagram_ = -1;
    Network::Address address_;
};

// A hosting layer with the clients joined and the objects replicated.
struct HostedSession {
    Zorvex::QelNet net;
    std::vector<std::unique_ptr<Joiner>> clients;
    std::vector<Core::SmartPointer<Zorvex::GameObject>> objects;
    bool ready = false;

    HostedSession(std::int64_t clientCount, std::int64_t objectCount)
    {
        Initialize();
        if (!net.Initialize(true, nullptr, "bench", "", 5, 0, 60, 3000, 0) || !net.HostSession("host", 16, 3, 0.25f)) {
            return;
        }
        for (std::int64_t index = 0; index < clientCount; ++index) {
            clients.push_back(std::make_unique<Joiner>());
            if (!clients.back()->Join(net, "client" + std::to_string(index))) {
                return;
            }
        }
        for (std::int64_t index = 0; index < objectCount; ++index) {
            objects.emplace_back(QEL_NEW Zorvex::GameObject());
            objects.back()->SetName(("object" + std::to_string(index)).c_str());
            if (!net.AddNetObject(objects.back(), 0, nullptr)) {
                return;
            }
        }
        ready = true;
    }
};

// The bytes of one object state datagram as the layer sends it.
std::size_t StateDatagramSize(Zorvex::GameObject& object)
{
    Zorvex::NetworkFile file;
    file << std::int32_t{0} << std::int32_t{0} << std::int32_t{0};
    object.NetworkSyncSend(file);
    return 8 + file.GetSize();
}

// Runs a benchmark's body, which sets up its session, runs the ticks with the cost
// and start time it is given and ends its session; then the counters per tick.
template <class Body>
void MeasureTicks(benchmark::State& state, Body body)
{
    RunCost cost;
    Clock::time_point start;
    body(cost, start);
    const auto ticks = std::max<benchmark::IterationCount>(state.iterations(), 1);
    state.counters["us_per_tick"] =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(ticks);
    cost.Report(state, static_cast<std::int64_t>(ticks), "tick");
}

void QuivalaTick(benchmark::State& state)
{
    MeasureTicks(state, [&](RunCost& cost, Clock::time_point& start) {
        HostedSession session(state.range(0), state.range(1));
        if (!session.ready) {
            state.SkipWithError("the session could not be set up");
            return;
        }
        for (int tick = 0; tick < kWarmUpTicks; ++tick) {
            session.net.Update(kTick);
        }
        cost.Start();
        start = Clock::now();
        for (auto _ : state) {
            session.net.UpdatePlayerInput();
            session.net.Update(kTick);
        }
        cost.Stop();
        state.counters["datagram_bytes"] = static_cast<double>(StateDatagramSize(*session.objects.front().Get()));
    });
}

void FloorSendmmsg(benchmark::State& state)
{
    MeasureTicks(state, [&](RunCost& cost, Clock::time_point& start) {
        HostedSession session(state.range(0), 1);
        if (!session.ready) {
            state.SkipWithError("the session could not be set up");
            return;
        }
        const std::vector<std::uint8_t> datagram(StateDatagramSize(*session.objects.front().Get()), 0x5A);
        iovec slice{const_cast<std::uint8_t*>(datagram.data()), datagram.size()};
        // A tick's datagrams: object by object, to each client.
        std::vector<mmsghdr> tick(static_cast<std::size_t>(state.range(1)) * session.clients.size());
        for (std::size_t index = 0; index < tick.size(); ++index) {
            msghdr& header = tick[index].msg_hdr;
            header.msg_name = const_cast<sockaddr_in*>(
                &session.clients[index % session.clients.size()]->GetAddress().GetSocketAddress());
            header.msg_namelen = sizeof(sockaddr_in);
            header.msg_iov = &slice;
            header.msg_iovlen = 1;
        }
        const int sender = socket(AF_INET, SOCK_DGRAM, 0);
        cost.Start();
        start = Clock::now();
        for (auto _ : state) {
            for (std::size_t first = 0; first < tick.size(); first += kFloorBatch) {
                sendmmsg(sender, tick.data() + first, static_cast<unsigned>(std::min(kFloorBatch, tick.size() - first)),
                         MSG_NOSIGNAL);
            }
        }
        cost.Stop();
        close(sender);
    });
}

#if QUIVALA_WITH_ENET
void* CountedMalloc(std::size_t size)
{
    BenchSupport::CountAllocation();
    return std::malloc(size);
}

// The ENet peers of the server, connected; fewer when they did not connect in time.
std::vector<ENetPeer*> ConnectPeers(ENetHost* server, const std::vector<ENetHost*>& clients)
{
    std::vector<ENetPeer*> peers;
    ENetEvent event;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (peers.size() < clients.size() && Clock::now() < deadline) {
        while (enet_host_service(server, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                peers.push_back(event.peer);
            }
        }
        for (ENetHost* client : clients) {
            enet_host_service(client, &event, 0);
        }
    }
    return peers;
}

void EnetTick(benchmark::State& state)
{
    MeasureTicks(state, [&](RunCost& cost, Clock::time_point& start) {
        const auto peerCount = static_cast<std::size_t>(state.range(0));
        // ENet allocates through these, which the allocation counter sees.
        ENetCallbacks callbacks{&CountedMalloc, &std::free, nullptr};
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        ENetHost* server = enet_host_create(&address, peerCount, 1, 0, 0);
        enet_socket_get_address(server->socket, &address);
        enet_address_set_host(&address, "127.0.0.1");
        std::vector<ENetHost*> clients;
        for (std::size_t index = 0; index < peerCount; ++index) {
            clients.push_back(enet_host_create(nullptr, 1, 1, 0, 0));
            enet_host_connect(clients.back(), &address, 1, 0);
        }
        const std::vector<ENetPeer*> peers = ConnectPeers(server, clients);
        if (peers.size() == peerCount) {
            Core::SmartPointer<Zorvex::GameObject> object(QEL_NEW Zorvex::GameObject());
            object->SetName("object0");
            const std::vector<std::uint8_t> datagram(StateDatagramSize(*object.Get()), 0x5A);
            cost.Start();
            start = Clock::now();
            for (auto _ : state) {
                for (std::int64_t index = 0; index < state.range(1); ++index) {
                    for (ENetPeer* peer : peers) {
                        enet_peer_send(peer, 0, enet_packet_create(datagram.data(), datagram.size(),
                                                                   ENET_PACKET_FLAG_UNSEQUENCED));
                    }
                }
                enet_host_flush(server);
            }
            cost.Stop();
        } else {
            state.SkipWithError("the ENet peers did not connect");
        }
        for (ENetHost* client : clients) {
            enet_host_destroy(client);
        }
        enet_host_destroy(server);
        enet_deinitialize();
    });
}

BENCHMARK(EnetTick)->ArgsProduct({{1, 4, 8}, {10, 100}})->MinTime(0.5)->UseRealTime();
#endif

BENCHMARK(QuivalaTick)->ArgsProduct({{1, 4, 8}, {10, 100}})->MinTime(0.5)->UseRealTime();
BENCHMARK(FloorSendmmsg)->ArgsProduct({{1, 4, 8}, {10, 100}})->MinTime(0.5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
