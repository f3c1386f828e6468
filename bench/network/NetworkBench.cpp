// Messages per second through one connection and one datagram socket on 127.0.0.1, a
// 16-byte round trip (p50 and p99 in microseconds), heap allocations and the CPU time
// of all threads per message; the same on ENet 1.3 (reliable channel, unsequenced
// packets) when it is available, and a raw TCP send/recv loop as the floor. The
// session runs as the game layer runs it: polled dispatch, I/O time-out 1 ms. Run it
// on one core, e.g. taskset -c 3.

#include "bench/support/AllocationCounter.h"
#include "core/Core_Initializer.h"
#include "network/Network_LocalHost.h"
#include "network/Network_Session.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#if QUIVALA_WITH_ENET
#include <enet/enet.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Network::NetworkEvent;
using Network::Socket;

constexpr int kBatch = 256;
constexpr std::int32_t kClientSocket = 3;
constexpr std::int32_t kDatagramSocket = 5;
constexpr std::int32_t kListeningSocket = 2;

std::atomic<std::int64_t> received{0};

bool CountMessages(NetworkEvent* event)
{
    if (event->kind == NetworkEvent::MessageReceived) {
        received.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

bool Echo(NetworkEvent* event)
{
    if (event->kind == NetworkEvent::MessageReceived) {
        event->session->Send(event->socketId, event->messageType, event->payload, event->payloadSize,
                             event->address);
    }
    return true;
}

// CPU time of the whole process (every thread, user and system), in microseconds.
double ProcessMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1.0e6 + static_cast<double>(now.tv_nsec) / 1.0e3;
}

// What a run costs per message: allocations, and the CPU time of all threads, which
// on a busy machine says more than the rate.
struct CostMeter {
    std::size_t allocations = BenchSupport::GetAllocationCount();
    double cpuMicroseconds = ProcessMicroseconds();
};

void SetCounters(benchmark::State& state, std::int64_t messages, const CostMeter& before)
{
    const double count = static_cast<double>(std::max<std::int64_t>(messages, 1));
    state.SetItemsProcessed(messages);
    state.counters["allocs_per_msg"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - before.allocations) / count;
    state.counters["cpu_us_per_msg"] = (ProcessMicroseconds() - before.cpuMicroseconds) / count;
}

void SetLatencies(benchmark::State& state, std::vector<double>& microseconds, const CostMeter& before)
{
    if (microseconds.empty()) {
        return;
    }
    state.counters["cpu_us_per_trip"] =
        (ProcessMicroseconds() - before.cpuMicroseconds) / static_cast<double>(microseconds.size());
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["p50_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
}

// A listening host and a client stream socket connected to it, both sessions in this process.
struct QuivalaLink {
    Network::Qel_Session host;
    Network::Qel_Session client;
    Network::Address hostAddress;

    explicit QuivalaLink(Network::EventHandler handler)
    {
        static Core::Initializer core;
        Network::LocalHost::SetAddress("127.0.0.1");
        host.Initialize("bench", "", false, handler, 0, false, 0, 0, 1);
        client.Initialize("client", "", false, nullptr, 0, false, 0, 0, 1);
        host.StartListening(Network::Address("127.0.0.1", 0), 4);
        host.GetSocketAddress(kListeningSocket, hostAddress);
        client.OpenSocket(kClientSocket, Socket::kStream, Network::Address("127.0.0.1", 0), 0, Socket::kNoDelay);
        client.Connect(kClientSocket, hostAddress);
    }

    // Polls the host until count messages have arrived (or a second passed). Budget 0
    // hands out at most one event per call and returns once one is posted: a longer
    // budget would wait out the idle limit after the last message of every batch,
    // which capped the rate at one batch per idle limit whatever the transport did.
    void ReceiveUntil(std::int64_t count)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        std::int32_t handled = 0;
        std::int32_t remaining = 0;
        while (received.load() < count && Clock::now() < deadline) {
            host.DispatchEvents(0, 1, handled, remaining);
        }
    }
};

// Sends batches of messages of the benchmark's payload size from the client's socket
// and polls the host until each batch has arrived.
void SendBatches(benchmark::State& state, QuivalaLink& link, std::int32_t socketId, const Network::Address& target)
{
    const std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
    received = 0;
    std::int64_t sent = 0;
    const CostMeter before;
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            link.client.Send(socketId, 1, payload.data(), static_cast<std::int32_t>(payload.size()), target);
        }
        sent += kBatch;
        link.ReceiveUntil(sent);
    }
    SetCounters(state, received.load(), before);
    state.counters["lost"] = static_cast<double>(sent - received.load());
}

void QuivalaReliable(benchmark::State& state)
{
    QuivalaLink link(&CountMessages);
    SendBatches(state, link, kClientSocket, link.hostAddress);
}

void QuivalaUnreliable(benchmark::State& state)
{
    QuivalaLink link(&CountMessages);
    link.host.OpenSocket(kDatagramSocket, Socket::kDatagram, Network::Address("127.0.0.1", 0),
                         Socket::kServedByIOThread, Socket::kNonBlocking);
    link.client.OpenSocket(kDatagramSocket, Socket::kDatagram, Network::Address("127.0.0.1", 0), 0, 0);
    Network::Address target;
    link.host.GetSocketAddress(kDatagramSocket, target);
    SendBatches(state, link, kDatagramSocket, target);
}

void QuivalaRoundTrip(benchmark::State& state)
{
    QuivalaLink link(&Echo);
    std::atomic<bool> running{true};
    std::thread dispatcher([&] {
        std::int32_t handled = 0;
        std::int32_t remaining = 0;
        while (running) {
            link.host.DispatchEvents(5, 3, handled, remaining);
        }
    });
    const std::uint8_t ping[16] = {};
    std::vector<NetworkEvent> events;
    std::vector<double> latencies;
    const CostMeter before;
    for (auto _ : state) {
        const auto start = Clock::now();
        link.client.Send(kClientSocket, 17, ping, sizeof(ping), link.hostAddress);
        while (events.empty() && link.client.Receive(kClientSocket, events) == false) {
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        Network::Qel_Session::FreeEventList(events);
    }
    running = false;
    dispatcher.join();
    SetLatencies(state, latencies, before);
}

// The floor: the same bytes over a plain TCP connection, a reader thread counting them.
void RawStream(benchmark::State& state)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int writer = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    const int reader = accept(listener, nullptr, nullptr);
    const std::size_t messageSize = static_cast<std::size_t>(state.range(0)) + 8;
    std::atomic<std::size_t> bytes{0};
    std::thread counter([&] {
        std::vector<std::uint8_t> buffer(1 << 16);
        ssize_t got = 0;
        while ((got = recv(reader, buffer.data(), buffer.size(), 0)) > 0) {
            bytes += static_cast<std::size_t>(got);
        }
    });
    const std::vector<std::uint8_t> message(messageSize, 0x5A);
    std::size_t sent = 0;
    const CostMeter before;
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            send(writer, message.data(), message.size(), MSG_NOSIGNAL);
        }
        sent += kBatch * messageSize;
        while (bytes.load() < sent) {
            std::this_thread::yield();
        }
    }
    close(writer);
    counter.join();
    close(reader);
    close(listener);
    SetCounters(state, static_cast<std::int64_t>(sent / messageSize), before);
}

#if QUIVALA_WITH_ENET
// An ENet host and a connected client in this thread.
struct EnetLink {
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    // Packets the client has received.
    std::int64_t answers = 0;

    EnetLink()
    {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = 0;
        server = enet_host_create(&address, 4, 2, 0, 0);
        enet_socket_get_address(server->socket, &address);
        enet_address_set_host(&address, "127.0.0.1");
        client = enet_host_create(nullptr, 1, 2, 0, 0);
        peer = enet_host_connect(client, &address, 2, 0);
        ENetEvent event;
        bool connected = false;
        for (int round = 0; round < 1000 && !connected; ++round) {
            enet_host_service(server, &event, 1);
            connected = enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        }
    }
    ~EnetLink()
    {
        enet_host_destroy(client);
        enet_host_destroy(server);
        enet_deinitialize();
    }

    // Services both hosts until count packets arrived at the server (or a second passed),
    // answering each with the reply when one is given.
    std::int64_t ServeUntil(std::int64_t count, std::int64_t done, const std::vector<std::uint8_t>* reply)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        ENetEvent event;
        while (done < count && Clock::now() < deadline) {
            while (enet_host_service(server, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++done;
                    if (reply != nullptr) {
                        enet_peer_send(event.peer, 0,
                                       enet_packet_create(reply->data(), reply->size(), ENET_PACKET_FLAG_RELIABLE));
                        enet_host_flush(server);
                    }
                    enet_packet_destroy(event.packet);
                }
            }
            ServeClient(0);
        }
        return done;
    }

    void ServeClient(enet_uint32 timeout)
    {
        ENetEvent event;
        if (enet_host_service(client, &event, timeout) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
            ++answers;
        }
    }
};

void EnetSend(benchmark::State& state, enet_uint32 flags)
{
    EnetLink link;
    const std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
    std::int64_t sent = 0;
    std::int64_t done = 0;
    const CostMeter before;
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            enet_peer_send(link.peer, 0, enet_packet_create(payload.data(), payload.size(), flags));
        }
        enet_host_flush(link.client);
        sent += kBatch;
        done = link.ServeUntil(sent, done, nullptr);
    }
    SetCounters(state, done, before);
    state.counters["lost"] = static_cast<double>(sent - done);
}

void EnetReliable(benchmark::State& state)
{
    EnetSend(state, ENET_PACKET_FLAG_RELIABLE);
}

void EnetUnsequenced(benchmark::State& state)
{
    EnetSend(state, ENET_PACKET_FLAG_UNSEQUENCED);
}

void EnetRoundTrip(benchmark::State& state)
{
    EnetLink link;
    const std::vector<std::uint8_t> ping(16, 0);
    std::vector<double> latencies;
    const CostMeter before;
    for (auto _ : state) {
        const auto start = Clock::now();
        enet_peer_send(link.peer, 0, enet_packet_create(ping.data(), ping.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(link.client);
        const std::int64_t answers = link.answers;
        link.ServeUntil(1, 0, &ping);
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        while (link.answers == answers && Clock::now() < deadline) {
            link.ServeClient(0);
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    SetLatencies(state, latencies, before);
}

BENCHMARK(EnetReliable)->Arg(16)->Arg(1024)->MinTime(1.0)->UseRealTime();
BENCHMARK(EnetUnsequenced)->Arg(16)->MinTime(1.0)->UseRealTime();
BENCHMARK(EnetRoundTrip)->MinTime(1.0)->UseRealTime();
#endif

BENCHMARK(QuivalaReliable)->Arg(16)->Arg(1024)->MinTime(1.0)->UseRealTime();
BENCHMARK(RawStream)->Arg(16)->Arg(1024)->MinTime(1.0)->UseRealTime();
BENCHMARK(QuivalaUnreliable)->Arg(16)->MinTime(1.0)->UseRealTime();
BENCHMARK(QuivalaRoundTrip)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
