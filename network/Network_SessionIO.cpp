// The session's I/O thread: serves the request lists, watches the sockets, and
// posts what happened to them.

#include "core/Core_Time.h"
#include "network/Network_Message.h"
#include "network/Network_ScopedLock.h"
#include "network/Network_Session.h"
#include "pal/PAL_Sleep.h"
#include "pal/PAL_Thread.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace Network {

using PAL::ThreadManager;
using Access = ScopedLock::Access;

namespace {

// The datagram socket that stays open through resets and empty reads, so that a
// client that went away does not close the host's datagram socket.
constexpr std::int32_t kResetTolerantSocket = 4;

// How long a listening socket is left alone after the system had no resources
// for a connection (ms).
constexpr double kAcceptBackOffMilliseconds = 100.0;

// The accept errors that mean the process or the system ran out of descriptors or
// memory: the connection stays queued until some are freed.
bool IsOutOfResources(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// The most datagrams one socket gives in one pass of the I/O thread.
constexpr std::int32_t kDatagramsPerPass = 64;

constexpr short kReadable = POLLIN;
constexpr short kWritable = POLLOUT;

} // namespace

void Qel_Session::IOThread(PAL::Thread* thread)
{
    auto* session = static_cast<Qel_Session*>(thread->GetData());
    while (thread->ShouldContinue() && session->RunPass(thread)) {
    }
    ScopedLock lock(session->sessionMutex_);
    session->ioThreadEnded_ = true;
    ThreadManager::Signal(session->sessionCondition_, true);
}

bool Qel_Session::RunPass(PAL::Thread* thread)
{
    std::vector<NetworkEvent>& posts = posts_;
    {
        // Phase 1: serve the requests and choose the sockets to watch.
        ScopedLock lock(tableLock_, Access::kWrite);
        if (!lock.IsHeld() || thread->IsStopRequested()) {
            return false;
        }
        watches_.clear();
        ++passNumber_;
        CloseUnadmittedConnections();
        ServeCloseRequests(posts);
        ServeConnectRequests(posts);
        ServeSendRequests(posts);
        WatchSockets();
    }
    // Events go out with the table unlocked, so a handler may use the session.
    PostAll(posts, thread);

    // Phase 2: wait for the sockets, or for a request (the wake signal, entry 0).
    std::vector<pollfd>& handles = pollHandles_;
    handles.clear();
    handles.push_back(pollfd{wake_.GetHandle(), kReadable, 0});
    for (const WatchedSocket& watch : watches_) {
        handles.push_back(pollfd{watch.socket->GetHandle(), watch.events, 0});
    }
    if (poll(handles.data(), handles.size(), WaitTime()) <= 0) {
        return true;
    }
    if ((handles[0].revents & kReadable) != 0) {
        wake_.Clear();
    }

    // Phase 3: readable sockets, then writable ones (a failed connect shows as writable).
    // Records stay valid meanwhile: only this thread removes them.
    for (std::size_t index = 0; index < watches_.size(); ++index) {
        const short ready = handles[index + 1].revents;
        if ((watches_[index].events & kReadable) != 0 && (ready & (POLLIN | POLLHUP | POLLERR)) != 0) {
            HandleReadable(*watches_[index].socket, posts);
        }
    }
    for (std::size_t index = 0; index < watches_.size(); ++index) {
        const short ready = handles[index + 1].revents;
        if ((watches_[index].events & kWritable) != 0 && (ready & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            HandleWritable(*watches_[index].socket, posts);
        }
    }
    CountExamined(2 * watches_.size());
    PostAll(posts, thread);
    return true;
}

void Qel_Session::CountExamined(std::size_t records)
{
    // One writer: a load and a store, no read-modify-write.
    recordsExamined_.store(recordsExamined_.load(std::memory_order_relaxed) + records, std::memory_order_relaxed);
}

std::int32_t Qel_Session::WaitTime()
{
    // Messages come in bursts: more of this one are likely on their way. Asleep in
    // the wait, this thread would be woken by each as it arrives (and, on the
    // sender's core, run in the middle of the sender's burst to read it piece by
    // piece); it lets the sender go on first and then only looks, so that it reads
    // the rest of the burst with one call, and waits only once nothing more came.
    // A lone message (one, longer than a stream's burst window after the last that
    // moved) is no burst: the thread waits at once, out of the way of whoever
    // answers it.
    const std::uint32_t moved = std::exchange(messagesMoved_, 0);
    if (moved == 0) {
        return ioTimeout_;
    }
    const double now = Core::GetTimeHighResolution();
    const bool burst = moved > 1 || now - lastMovedAt_ < Socket::kBurstWindowMilliseconds;
    lastMovedAt_ = now;
    if (!burst) {
        return ioTimeout_;
    }
    PAL::Sleep(0);
    return 0;
}

void Qel_Session::PostAll(std::vector<NetworkEvent>& posts, PAL::Thread* thread)
{
    if (!posts.empty()) {
        // Refused once the thread is asked to stop: the events go, their blocks with them.
        queue_.PostAll(posts, thread);
    }
    posts.clear();
}

void Qel_Session::ServeCloseRequests(std::vector<NetworkEvent>& posts)
{
    for (auto request = closeRequests_.begin(); request != closeRequests_.end();) {
        const bool connection = request->flag != 0;
        std::list<Socket>& table = connection ? connections_ : sockets_;
        const auto target = std::find_if(table.begin(), table.end(), [&](const Socket& socket) {
            return socket.GetID() == request->socketId &&
                   (!connection || socket.GetRemoteAddress() == request->address);
        });
        if (target != table.end()) {
            FlushBeforeClose(*target);
            if (target->GetUseCount() > 0) {
                // Another thread still works with the record: end the traffic now, and
                // close once the uses are released (Linux hands a closed number on at once).
                target->Shutdown();
                ++request;
                continue;
            }
            if (!target->Close()) {
                ++request;
                continue;
            }
            const Address remote = target->GetRemoteAddress();
            DestroyLocks(*target);
            ForgetAdmission(*target);
            table.erase(target);
            posts.push_back(MakeEvent(connection ? NetworkEvent::ConnectionClosed : NetworkEvent::SocketClosed,
                                      request->socketId, remote, 0));
        }
        if (request->completion != nullptr) {
            ScopedLock waits(waitMutex_);
            *request->completion = true;
            ThreadManager::Signal(waitCondition_, true);
        }
        request = closeRequests_.erase(request);
    }
}

void Qel_Session::ServeConnectRequests(std::vector<NetworkEvent>& posts)
{
    for (auto request = connectRequests_.begin(); request != connectRequests_.end();) {
        Socket* socket = FindSocket(request->socketId);
        bool failed = socket == nullptr;
        if (socket != nullptr && !socket->IsConnecting()) {
            socket->SetConnecting(true);
            failed = socket->Connect(request->address) == Socket::ConnectOutcome::kFailed;
            socket->SetConnecting(!failed);
        }
        if (failed) {
            posts.push_back(MakeEvent(NetworkEvent::ConnectResult, request->socketId, request->address, 1));
            request = connectRequests_.erase(request);
            continue;
        }
        Watch(socket, kWritable);
        ++request;
    }
}

void Qel_Session::ServeSendRequests(std::vector<NetworkEvent>& posts)
{
    for (auto request = sendRequests_.begin(); request != sendRequests_.end();) {
        Socket* socket = FindSocket(request->socketId);
        Socket* target = socket;
        if (socket != nullptr && socket->GetKind() == Socket::kStream) {
            if (socket->IsConnecting() && !socket->IsConnected()) {
                ++request;
                continue;
            }
            if (socket->IsConnected()) {
                target = socket->GetRemoteAddress() == request->address ? socket : nullptr;
            } else {
                // A listening socket: the last connection with that peer.
                target = nullptr;
                CountExamined(connections_.size());
                for (Socket& connection : connections_) {
                    if (connection.GetRemoteAddress() == request->address && !connection.IsClosing()) {
                        target = &connection;
                    }
                }
            }
        }
        if (target == nullptr) {
            posts.push_back(MakeEvent(NetworkEvent::SendResult, request->socketId, request->address, 1));
            request = sendRequests_.erase(request);
            continue;
        }
        Watch(target, kWritable);
        ++request;
    }
}

void Qel_Session::WatchSockets()
{
    const bool holdStreams = queue_.IsAboveHighWater();
    CountExamined(sockets_.size() + connections_.size());
    for (std::list<Socket>* table : {&sockets_, &connections_}) {
        for (Socket& socket : *table) {
            if (socket.IsClosing() || socket.GetHandle() < 0) {
                continue;
            }
            if (socket.HasOutgoing() || socket.HasQueuedDatagrams()) {
                Watch(&socket, kWritable);
            }
            // A stream socket that neither listens nor has a peer reads as hung up at
            // once; watching it would turn the wait into a spin. Above high water no
            // stream is read and no connection accepted: what its peer sends waits in
            // the system, whose flow control then holds the peer back.
            const bool readable = socket.GetKind() == Socket::kDatagram ||
                                  (!holdStreams && (socket.IsConnected() || IsAccepting(socket)));
            if ((socket.GetMode() & Socket::kServedByIOThread) != 0 && readable) {
                Watch(&socket, kReadable);
            }
        }
    }
}

void Qel_Session::Watch(Socket* socket, short events)
{
    // The record remembers its entry of this pass: a pass stays linear in the
    // number of sockets, however many there are.
    const std::uint64_t pass = passNumber_.load(std::memory_order_relaxed);
    if (socket->watchPass == pass) {
        watches_[socket->watchIndex].events = static_cast<short>(watches_[socket->watchIndex].events | events);
        return;
    }
    socket->watchPass = pass;
    socket->watchIndex = watches_.size();
    watches_.push_back({socket, events});
}

bool Qel_Session::IsAccepting(const Socket& socket)
{
    return socket.IsListening() &&
           (socket.acceptResumeAt == 0.0 || Core::GetTimeHighResolution() >= socket.acceptResumeAt);
}

bool Qel_Session::IsOverHighWater(const std::vector<NetworkEvent>& posts) const
{
    return queue_.IsAboveHighWater() || queue_.GetQueuedCount() + posts.size() > EventQueue::kHighWaterEvents;
}

void Qel_Session::HandleReadable(Socket& socket, std::vector<NetworkEvent>& posts)
{
    if (socket.GetKind() == Socket::kDatagram) {
        ReadDatagram(socket, posts);
    } else if (IsOverHighWater(posts)) {
        // Read on a later pass, once the owner has caught up.
    } else if (socket.IsConnected()) {
        ReadStream(socket, posts);
    } else if (socket.IsListening()) {
        AcceptConnection(socket, posts);
    }
}

void Qel_Session::AcceptConnection(Socket& listening, std::vector<NetworkEvent>& posts)
{
    std::list<Socket> fresh;
    Address peer;
    if (!AcceptInto(listening, fresh, peer)) {
        if (IsOutOfResources(errno)) {
            // The connection waits in the backlog, so the socket stays readable:
            // left alone for a while, it does not turn the pass into a spin, and
            // the failure is told once, not once a pass.
            listening.acceptResumeAt = Core::GetTimeHighResolution() + kAcceptBackOffMilliseconds;
            if (std::exchange(listening.acceptStarved, true)) {
                return;
            }
        }
        posts.push_back(MakeEvent(NetworkEvent::ConnectionAccepted, listening.GetID(), peer, 1));
        return;
    }
    listening.acceptStarved = false;
    listening.acceptResumeAt = 0.0;
    Socket* connection = &fresh.front();
    ScopedLock lock(tableLock_, Access::kWrite);
    if (!ApplyAdmissionLimits(*connection)) {
        connection->Close();
        DestroyLocks(*connection);
        return;
    }
    connections_.splice(connections_.end(), fresh);
    posts.push_back(MakeEvent(NetworkEvent::ConnectionAccepted, listening.GetID(), connection, peer, MessageBuffer(), 0));
}

bool Qel_Session::ApplyAdmissionLimits(Socket& connection)
{
    const AdmissionLimits& limits = admissionLimits_;
    if (limits.maxMessageLength == 0 && limits.timeoutMilliseconds == 0 && limits.maxWaiting == 0) {
        return true;
    }
    if (limits.maxWaiting > 0 && waitingConnections_.load() >= limits.maxWaiting) {
        return false;
    }
    if (limits.maxMessageLength > 0) {
        connection.GetReader().SetMaxLength(limits.maxMessageLength);
    }
    connection.acceptedAt = Core::GetTimeHighResolution();
    connection.admitted = false;
    ++waitingConnections_;
    return true;
}

void Qel_Session::CloseUnadmittedConnections()
{
    const std::int32_t timeout = admissionLimits_.timeoutMilliseconds;
    if (waitingConnections_.load() == 0 || timeout <= 0) {
        return;
    }
    const double now = Core::GetTimeHighResolution();
    CountExamined(connections_.size());
    for (Socket& connection : connections_) {
        if (!connection.admitted.load() && !connection.IsClosing() && now - connection.acceptedAt >= timeout) {
            connection.SetClosing();
            closeRequests_.emplace_back(NetworkEvent::CloseRequest, this, connection.GetID(), nullptr,
                                        connection.GetRemoteAddress(), MessageBuffer(), 1);
        }
    }
}

void Qel_Session::ForgetAdmission(Socket& record)
{
    if (!record.admitted.exchange(true)) {
        --waitingConnections_;
    }
}

void Qel_Session::ReadStream(Socket& socket, std::vector<NetworkEvent>& posts)
{
    std::vector<MessageBuffer>& blocks = readBlocks_;
    blocks.clear();
    bool ended = false;
    {
        ScopedLock receiving(socket.receiveMutex);
        if (!receiving.IsHeld()) {
            return;
        }
        ended = socket.ReadMessages(blocks, pool_);
    }
    messagesMoved_ += static_cast<std::uint32_t>(blocks.size());
    for (MessageBuffer& block : blocks) {
        posts.push_back(MakeEvent(NetworkEvent::MessageReceived, socket.GetID(), &socket, socket.GetRemoteAddress(),
                                  std::move(block), 0));
    }
    if (ended) {
        CloseRecord(socket);
    }
}

void Qel_Session::ReadDatagram(Socket& socket, std::vector<NetworkEvent>& posts)
{
    ScopedLock receiving(socket.receiveMutex);
    if (!receiving.IsHeld()) {
        return;
    }
    // What has queued up is read in one pass, a bounded number, so that one busy
    // socket does not hold up the others; a call that takes fewer than it could
    // found nothing more waiting.
    for (std::int32_t count = 0; count < kDatagramsPerPass; count += Socket::kDatagramsPerReceive) {
        // Above high water a datagram is read and dropped: the owner cannot take
        // more, and one waiting in the system would only be staler when read.
        const std::int32_t received = ReceiveDatagramBatch(socket, queue_.IsAboveHighWater() ? nullptr : &posts);
        messagesMoved_ += static_cast<std::uint32_t>(std::max(received, 0));
        if (received < 0) {
            const bool reset = Socket::IsResetError(errno);
            receiving.Unlock();
            if (reset && socket.GetID() != kResetTolerantSocket) {
                CloseRecord(socket);
            }
            return;
        }
        if (received < Socket::kDatagramsPerReceive) {
            return;
        }
    }
}

void Qel_Session::HandleWritable(Socket& socket, std::vector<NetworkEvent>& posts)
{
    if (socket.IsConnecting()) {
        FinishConnect(socket, posts);
        return;
    }
    FlushQueuedDatagrams(socket);
    if (socket.HasOutgoing()) {
        // Queued bytes are a burst's, or what the socket did not take at once.
        messagesMoved_ += 2;
        ScopedLock sending(socket.sendMutex);
        const bool flushed = !sending.IsHeld() || socket.FlushOutgoing();
        sending.Unlock();
        if (!flushed) {
            CloseRecord(socket);
            return;
        }
    }
    ServeOneSend(socket, posts);
}

void Qel_Session::FinishConnect(Socket& socket, std::vector<NetworkEvent>& posts)
{
    const bool connected = socket.TakeConnectError() == 0;
    ScopedLock lock(tableLock_, Access::kWrite);
    socket.SetConnecting(false);
    socket.SetConnected(connected);
    Address target = socket.GetRemoteAddress();
    for (auto request = connectRequests_.begin(); request != connectRequests_.end();) {
        if (request->socketId != socket.GetID()) {
            ++request;
            continue;
        }
        target = request->address;
        request = connectRequests_.erase(request);
        // A success answers the first request; a failure drops them all.
        if (connected) {
            break;
        }
    }
    if (connected) {
        socket.SetRemoteAddress(target);
    }
    posts.push_back(MakeEvent(NetworkEvent::ConnectResult, socket.GetID(), connected ? &socket : nullptr, target,
                              MessageBuffer(), connected ? 0 : 1));
}

void Qel_Session::ServeOneSend(Socket& socket, std::vector<NetworkEvent>& posts)
{
    NetworkEvent request;
    {
        ScopedLock lock(tableLock_, Access::kWrite);
        const auto found = std::find_if(sendRequests_.begin(), sendRequests_.end(), [&](const NetworkEvent& queued) {
            return queued.socketId == socket.GetID() &&
                   (!socket.IsAccepted() || queued.address == socket.GetRemoteAddress());
        });
        if (!lock.IsHeld() || found == sendRequests_.end()) {
            return;
        }
        request = std::move(*found);
        sendRequests_.erase(found);
    }
    bool sent = false;
    bool overflow = false;
    {
        ScopedLock sending(socket.sendMutex);
        if (socket.GetKind() == Socket::kDatagram) {
            sent = socket.SendTo(request.data.Get(), request.totalLength, request.address) >= 0;
        } else if (socket.IsConnected() && socket.GetRemoteAddress() == request.address) {
            const Socket::SendOutcome outcome = socket.SendWhole(request.data.Get(), request.totalLength);
            sent = outcome == Socket::SendOutcome::kSent || outcome == Socket::SendOutcome::kQueued;
            overflow = outcome == Socket::SendOutcome::kOverflow;
        }
    }
    if (overflow) {
        CloseRecord(socket);
    }
    posts.push_back(MakeEvent(NetworkEvent::SendResult, request.socketId, request.address, sent ? 0 : 1));
}

void Qel_Session::FlushBeforeClose(Socket& socket)
{
    FlushQueuedDatagrams(socket);
    if (socket.HasOutgoing()) {
        ScopedLock sending(socket.sendMutex);
        if (sending.IsHeld()) {
            socket.FlushOutgoing();
        }
    }
}

void Qel_Session::FlushQueuedDatagrams(Socket& socket)
{
    if (socket.HasQueuedDatagrams()) {
        ScopedLock sending(socket.sendMutex);
        if (sending.IsHeld()) {
            socket.FlushDatagrams();
        }
    }
}

void Qel_Session::CloseRecord(Socket& socket)
{
    if (socket.IsAccepted()) {
        CloseConnection(socket.GetID(), socket.GetRemoteAddress(), false);
    } else {
        CloseSocket(socket.GetID(), false);
    }
}

} // namespace Network
