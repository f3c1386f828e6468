// Advertising a session by broadcast, and the discovery socket that hears it.

#include "core/Core_Stopwatch.h"
#include "network/Network_BroadcastData.h"
#include "network/Network_Message.h"
#include "network/Network_ScopedLock.h"
#include "network/Network_Session.h"
#include "pal/PAL_Sleep.h"
#include "pal/PAL_Thread.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

namespace Network {

namespace {

// Socket 0 is the one StartBroadcast opens and sends the advertisement on, and StopBroadcast
// closes.
constexpr std::int32_t kAdvertisementSocket = 0;
constexpr std::int32_t kDiscoverySocket = 1;
// Both the advertisement socket and the discovery socket open with these bits: broadcast allowed,
// address reusable, non-blocking.
constexpr std::int32_t kBroadcastOptions = Socket::kBroadcast | Socket::kReuseAddress | Socket::kNonBlocking;
// How long Close waits for a broadcast thread asked to stop; it ends within a
// millisecond of the request unless a send hangs.
constexpr double kBroadcastEndMilliseconds = 2000.0;

// The thread's data is the Qel_Broadcast_Data set when StartBroadcast creates the thread; the
// thread deletes it and clears the pointer as it ends.
Qel_Broadcast_Data* DataOf(PAL::Thread* thread)
{
    return static_cast<Qel_Broadcast_Data*>(thread->GetData());
}

} // namespace

Address Qel_Session::GetBroadcastAddress(const Address& local, std::uint16_t port, std::int32_t mode)
{
    Address destination = local;
    destination.SetPort(port);
    std::uint32_t ip = ntohl(local.GetIP());
    switch (mode) {
    case 1:
        ip |= 0x000000FFu;
        break;
    case 2:
        ip |= 0x0000FFFFu;
        break;
    case 3:
        ip |= 0x00FFFFFFu;
        break;
    default:
        ip = 0xFFFFFFFFu;
        break;
    }
    destination.SetIP(htonl(ip));
    return destination;
}

bool Qel_Session::StartBroadcast(std::uint16_t port, std::int32_t mode, std::int32_t intervalMilliseconds,
                                 std::int32_t messageType, const void* payload, std::int32_t size,
                                 std::int32_t threadPriority)
{
    // A null payload is accepted only with size 0.
    if (broadcastThread_ != nullptr || (payload == nullptr && size > 0)) {
        return false;
    }
    // Mode 0 rather than Socket::kServedByIOThread, so only the broadcast thread sends on socket
    // 0.
    Socket* socket = OpenSocket(kAdvertisementSocket, Socket::kDatagram, Address(), 0, kBroadcastOptions);
    if (socket == nullptr) {
        return false;
    }
    {
        // Remote addresses change only under the table lock's write side.
        ScopedLock lock(tableLock_, ScopedLock::Access::kWrite);
        socket->SetRemoteAddress(GetBroadcastAddress(localAddress_, port, mode));
    }
    PAL::ThreadManager& threads = queue_.GetThreadManager();
    auto* data = QEL_NEW Qel_Broadcast_Data();
    data->socket = socket;
    data->message = Message::Build(messageType, payload, size);
    data->mutex = threads.CreateMutex();
    data->stopped = threads.CreateCondition();
    data->intervalMilliseconds = intervalMilliseconds;
    data->running = &broadcastThreads_;
    data->sessionWaitMutex = waitMutex_;
    data->sessionWaitCondition = waitCondition_;
    // Raised before the thread exists, so a thread ending at once cannot lower the count below
    // zero; lowered again if creation fails.
    ++broadcastThreads_;
    // The thread is created only when the message was built and both synchronisation objects
    // exist.
    PAL::Thread* thread = data->message && data->mutex != nullptr && data->stopped != nullptr
                              ? threads.CreateThread(&BroadcastThread, nullptr, data, threadPriority, false)
                              : nullptr;
    if (thread == nullptr) {
        --broadcastThreads_;
        threads.DestroyMutex(data->mutex);
        threads.DestroyCondition(data->stopped);
        delete data;
        CloseSocket(kAdvertisementSocket, false);
        return false;
    }
    broadcastThread_ = thread;
    return true;
}

void Qel_Session::BroadcastThread(PAL::Thread* thread)
{
    Qel_Broadcast_Data* data = DataOf(thread);
    Core::Stopwatch interval;
    for (;;) {
        // SetBroadcastData and StopBroadcast take this mutex too, so the message is not rewritten
        // mid-send and a stop signal cannot fall between the stop test and the wait.
        ScopedLock lock(data->mutex);
        if (thread->IsStopRequested()) {
            break;
        }
        // When the mutex could not be taken, the thread sleeps one interval and tries again
        // without touching the message.
        if (!lock.IsHeld()) {
            PAL::Sleep(data->intervalMilliseconds, thread);
            continue;
        }
        // A failed send is not reported: the next interval sends again.
        const std::uint8_t* message = data->message.Get();
        // The length comes from the message's own header, so after a shorter payload replaces it
        // only the new bytes go out.
        data->socket->SendTo(message, Message::ReadLength(message), data->socket->GetRemoteAddress());
        // Asleep until the interval has passed or the stop comes, not waking every millisecond.
        interval.Reset();
        interval.Start();
        // WaitFor releases the mutex while waiting, and each wake recomputes what is left. With a
        // 1000 ms interval and a wake at 400 ms, it waits 600 more; ceil turns 0.3 ms left into 1
        // ms rather than 0.
        for (double left = data->intervalMilliseconds; left > 0.0 && !thread->IsStopRequested();
             left = data->intervalMilliseconds - interval.GetElapsedMilliseconds()) {
            PAL::ThreadManager::WaitFor(data->stopped, data->mutex, static_cast<std::int32_t>(std::ceil(left)));
        }
    }
    // The mutex is released (the lock's scope ended) before it is destroyed.
    thread->GetManager()->DestroyMutex(data->mutex);
    thread->GetManager()->DestroyCondition(data->stopped);
    // Copied out because the data is deleted before they are used.
    std::atomic<std::int32_t>* running = data->running;
    PAL::Mutex waitMutex = data->sessionWaitMutex;
    PAL::Condition waitCondition = data->sessionWaitCondition;
    delete data;
    thread->SetData(nullptr);
    // Lowered and signalled under the session's wait mutex, where EndBroadcastThreads tests the
    // count, so its wake cannot be missed.
    ScopedLock waits(waitMutex);
    --*running;
    PAL::ThreadManager::Signal(waitCondition, true);
}

bool Qel_Session::SetBroadcastData(const void* payload, std::int32_t size)
{
    if (broadcastThread_ == nullptr || !Message::IsValidPayloadSize(size) || (payload == nullptr && size > 0)) {
        return false;
    }
    Qel_Broadcast_Data* data = DataOf(broadcastThread_);
    ScopedLock lock(data->mutex);
    if (!lock.IsHeld()) {
        return false;
    }
    const std::int32_t length = size + Message::kHeaderSize;
    // Read before a larger block may replace the old one, whose header holds the type.
    const std::int32_t type = Message::ReadType(data->message.Get());
    // The block never shrinks: a shorter payload only shortens the length in its header.
    if (static_cast<std::uint32_t>(length) > data->message.GetCapacity()) {
        data->message = MessageBuffer::Allocate(static_cast<std::uint32_t>(length));
    }
    Message::Write(data->message.Get(), type, payload, size);
    return true;
}

bool Qel_Session::StopBroadcast()
{
    if (broadcastThread_ == nullptr) {
        return false;
    }
    Qel_Broadcast_Data* data = DataOf(broadcastThread_);
    ScopedLock lock(data->mutex);
    if (!lock.IsHeld()) {
        return false;
    }
    // The stop is requested and signalled under the thread's mutex, so the thread either sees it
    // at its next test or wakes from its wait at once.
    queue_.GetThreadManager().StopThread(broadcastThread_, false);
    PAL::ThreadManager::Signal(data->stopped, true);
    broadcastThread_ = nullptr;
    // The I/O thread serves this close later; it is not awaited here.
    CloseSocket(kAdvertisementSocket, false);
    return true;
}

void Qel_Session::EndBroadcastThreads()
{
    if (broadcastThread_ != nullptr) {
        // Under the thread's mutex, so that the signal cannot come between its stop
        // test and its wait.
        Qel_Broadcast_Data* data = DataOf(broadcastThread_);
        ScopedLock lock(data->mutex);
        queue_.GetThreadManager().StopThread(broadcastThread_, false);
        PAL::ThreadManager::Signal(data->stopped, true);
        broadcastThread_ = nullptr;
    }
    // The threads use socket 0's record until they end.
    Core::Stopwatch waited;
    waited.Start();
    ScopedLock waits(waitMutex_);
    // Also waits for threads that StopBroadcast stopped earlier. It waits at most
    // kBroadcastEndMilliseconds in all, recomputing the rest after each wake. It returns with the
    // count still above zero when a thread outlasts that limit.
    for (double left = kBroadcastEndMilliseconds; broadcastThreads_.load() > 0 && left > 0.0;
         left = kBroadcastEndMilliseconds - waited.GetElapsedMilliseconds()) {
        PAL::ThreadManager::WaitFor(waitCondition_, waitMutex_, static_cast<std::int32_t>(std::ceil(left)));
    }
}

bool Qel_Session::OpenDiscoverySocket(std::uint16_t port)
{
    // Bound to any local address on the port and served by the I/O thread, which posts each
    // advertisement read as a MessageReceived event.
    return OpenSocket(kDiscoverySocket, Socket::kDatagram, Address(nullptr, port), Socket::kServedByIOThread,
                      kBroadcastOptions) != nullptr;
}

bool Qel_Session::CloseDiscoverySocket(bool wait)
{
    // False when socket 1 is not open or its close was already requested.
    return CloseSocket(kDiscoverySocket, wait);
}

} // namespace Network
