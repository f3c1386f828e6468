// Messages per second through one connection and one datagram socket on 127.0.0.1, a
// 16-byte round trip (p50 and p99 in microseconds), and per message the heap
// allocations, the CPU time of all threads and the system calls; the same on ENet 1.3
// (reliable channel, unsequenced packets) when it is available, and the floors: the
// same datagrams through plain sendmmsg and recvmmsg, kFloorBatch to a call, and the
// same stream bytes in large plain writes and reads. A datagram carries one message,
// so the datagram floor is the system calls themselves. The session runs as the game
// layer runs it: polled dispatch, I/O time-out 1 ms. Run it on one core, e.g.
// taskset -c 3, with --benchmark_enable_random_interleaving=true so that the sides
// alternate.

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunCost.h"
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
#include <cstdlib>
#include <thread>
#include <vector>

#if QUIVALA_WITH_ENET
#include <enet/enet.h>
#endif

namespace {

using BenchSupport::RunCost;
using Clock = std::chrono::steady_clock;
using Network::NetworkEvent;
using Network::Socket;

constexpr int kBatch = 256;
// Datagrams to one sendmmsg or recvmmsg call of the floor.
constexpr int kFloorBatch = 64;
constexpr std::size_t kHeaderBytes = 8;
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

// Runs a benchmark's body, which makes its links, measures with the cost it is given
// and returns the messages it moved; the links end inside the body, so the system
// calls of their threads are counted.
template <class Body>
void MeasureRun(benchmark::State& state, Body body)
{
    RunCost cost;
    const std::int64_t messages = body(cost);
    cost.Report(state, messages, "msg");
}

void SetLatencies(benchmark::State& state, std::vector<double>& microseconds)
{
    if (microseconds.empty()) {
        return;
    }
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
// and polls the host until each batch has arrived; the messages that arrived.
std::int64_t SendBatches(benchmark::State& state, RunCost& cost, QuivalaLink& link, std::int32_t socketId,
                         const Network::Address& target)
{
    const std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
    received = 0;
    std::int64_t sent = 0;
    cost.Start();
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            link.client.Send(socketId, 1, payload.data(), static_cast<std::int32_t>(payload.size()), target);
        }
        sent += kBatch;
        link.ReceiveUntil(sent);
    }
    cost.Stop();
    state.SetItemsProcessed(received.load());
    state.counters["lost"] = static_cast<double>(sent - received.load());
    return received.load();
}

void QuivalaReliable(benchmark::State& state)
{
    MeasureRun(state, [&](RunCost& cost) {
        QuivalaLink link(&CountMessages);
        return SendBatches(state, cost, link, kClientSocket, link.hostAddress);
    });
}

void QuivalaUnreliable(benchmark::State& state)
{
    MeasureRun(state, [&](RunCost& cost) {
        QuivalaLink link(&CountMessages);
        link.host.OpenSocket(kDatagramSocket, Socket::kDatagram, Network::Address("127.0.0.1", 0),
                             Socket::kServedByIOThread, Socket::kNonBlocking);
        link.client.OpenSocket(kDatagramSocket, Socket::kDatagram, Network::Address("127.0.0.1", 0), 0, 0);
        Network::Address target;
        link.host.GetSocketAddress(kDatagramSocket, target);
        return SendBatches(state, cost, link, kDatagramSocket, target);
    });
}

void QuivalaRoundTrip(benchmark::State& state)
{
    MeasureRun(state, [&](RunCost& cost) {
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
        cost.Start();
        for (auto _ : state) {
            const auto start = Clock::now();
            link.client.Send(kClientSocket, 17, ping, sizeof(ping), link.hostAddress);
            while (events.empty() && link.client.Receive(kClientSocket, events) == false) {
            }
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            Network::Qel_Session::FreeEventList(events);
        }
        cost.Stop();
        running = false;
        dispatcher.join();
        SetLatencies(state, latencies);
        return static_cast<std::int64_t>(latencies.size());
    });
}

sockaddr_in Loopback()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket of the kind bound to 127.0.0.1 at a port the system chooses; its address into address.
int BoundSocket(int kind, sockaddr_in& address)
{
    const int handle = socket(AF_INET, kind, 0);
    address = Loopback();
    socklen_t length = sizeof(address);
    bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
    return handle;
}

// The floor of datagrams: the same messages as plain datagrams from one socket to
// another on this thread, kFloorBatch to a sendmmsg, then as many to a recvmmsg.
void FloorDatagrams(benchmark::State& state)
{
    MeasureRun(state, [&](RunCost& cost) {
        sockaddr_in target{};
        sockaddr_in source{};
        const int receiver = BoundSocket(SOCK_DGRAM, target);
        const int sender = BoundSocket(SOCK_DGRAM, source);
        const std::size_t size = static_cast<std::size_t>(state.range(0)) + kHeaderBytes;
        std::vector<std::uint8_t> out(size, 0x5A);
        std::vector<std::uint8_t> in(static_cast<std::size_t>(kFloorBatch) * 2048);
        mmsghdr sends[kFloorBatch] = {};
        mmsghdr receipts[kFloorBatch] = {};
        iovec outSlices[kFloorBatch] = {};
        iovec inSlices[kFloorBatch] = {};
        for (int index = 0; index < kFloorBatch; ++index) {
            outSlices[index] = {out.data(), size};
            sends[index].msg_hdr.msg_name = &target;
            sends[index].msg_hdr.msg_namelen = sizeof(target);
            sends[index].msg_hdr.msg_iov = &outSlices[index];
            sends[index].msg_hdr.msg_iovlen = 1;
            inSlices[index] = {in.data() + static_cast<std::size_t>(index) * 2048, 2048};
            receipts[index].msg_hdr.msg_iov = &inSlices[index];
            receipts[index].msg_hdr.msg_iovlen = 1;
        }
        std::int64_t moved = 0;
        cost.Start();
        for (auto _ : state) {
            for (int sent = 0; sent < kBatch; sent += kFloorBatch) {
                sendmmsg(sender, sends, kFloorBatch, 0);
                for (int got = 0; got < kFloorBatch;) {
                    const int count = recvmmsg(receiver, receipts, kFloorBatch, MSG_WAITFORONE, nullptr);
                    got += std::max(count, 0);
                    moved += std::max(count, 0);
                }
            }
        }
        cost.Stop();
        close(sender);
        close(receiver);
        state.SetItemsProcessed(moved);
        return moved;
    });
}

// The floor of the stream: the same bytes over a plain TCP connection on this thread,
// written and read in large calls.
void FloorStream(benchmark::State& state)
{
    MeasureRun(state, [&](RunCost& cost) {
        sockaddr_in address{};
        const int listener = BoundSocket(SOCK_STREAM, address);
        listen(listener, 1);
        const int writer = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        const int reader = accept(listener, nullptr, nullptr);
        const std::size_t bytes = kBatch * (static_cast<std::size_t>(state.range(0)) + kHeaderBytes);
        const std::vector<std::uint8_t> out(bytes, 0x5A);
        std::vector<std::uint8_t> in(1 << 18);
        cost.Start();
        for (auto _ : state) {
            std::size_t written = 0;
            std::size_t read = 0;
            while (read < bytes) {
                if (written < bytes) {
                    const ssize_t count =
                        send(writer, out.data() + written, bytes - written, MSG_NOSIGNAL | MSG_DONTWAIT);
                    written += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
                }
                const ssize_t count = recv(reader, in.data(), in.size(), written < bytes ? MSG_DONTWAIT : 0);
                read += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
            }
        }
        cost.Stop();
        close(writer);
        close(reader);
        close(listener);
        const std::int64_t messages = static_cast<std::int64_t>(state.iterations()) * kBatch;
        state.SetItemsProcessed(messages);
        return messages;
    });
}

#if QUIVALA_WITH_ENET
void* CountedMalloc(std::size_t size)
{
    BenchSupport::CountAllocation();
    return std::malloc(size);
}

// An ENet host and a connected client in this thread.
struct EnetLink {
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    // Packets the client has received.
    std::int64_t answers = 0;

    EnetLink()
    {
        // ENet allocates through these, which the allocation counter sees.
        ENetCallbacks callbacks{&CountedMalloc, &std::free, nullptr};
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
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
    MeasureRun(state, [&](RunCost& cost) {
        EnetLink link;
        const std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
        std::int64_t sent = 0;
        std::int64_t done = 0;
        cost.Start();
        for (auto _ : state) {
            for (int index = 0; index < kBatch; ++index) {
                enet_peer_send(link.peer, 0, enet_packet_create(payload.data(), payload.size(), flags));
            }
            enet_host_flush(link.client);
            sent += kBatch;
            done = link.ServeUntil(sent, done, nullptr);
        }
        cost.Stop();
        state.SetItemsProcessed(done);
        state.counters["lost"] = static_cast<double>(sent - done);
        return done;
    });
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
    MeasureRun(state, [&](RunCost& cost) {
        EnetLink link;
        const std::vector<std::uint8_t> ping(16, 0);
        std::vector<double> latencies;
        cost.Start();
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
        cost.Stop();
        SetLatencies(state, latencies);
        return static_cast<std::int64_t>(latencies.size());
    });
}

BENCHMARK(EnetReliable)->Arg(16)->Arg(1024)->MinTime(1.0)->UseRealTime();
BENCHMARK(EnetUnsequenced)->Arg(16)->MinTime(1.0)->UseRealTime();
BENCHMARK(EnetRoundTrip)->MinTime(1.0)->UseRealTime();
#endif

BENCHMARK(QuivalaReliable)->Arg(16)->Arg(1024)->MinTime(1.0)->UseRealTime();
BENCHMARK(FloorStream)->Arg(16)->Arg(1024)->MinTime(1.0)->UseRealTime();
BENCHMARK(QuivalaUnreliable)->Arg(16)->MinTime(1.0)->UseRealTime();
BENCHMARK(FloorDatagrams)->Arg(16)->MinTime(1.0)->UseRealTime();
BENCHMARK(QuivalaRoundTrip)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
