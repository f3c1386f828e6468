/*
 * Runs a network session that keeps socket records in two lists, sockets_ and connections_,
 * guarded by one read-write table lock. Callers find a record under the read lock and pin it with
 * a use, counted per record and in usesHeld_, so that closing can wait for them. Close, connect
 * and queued send requests are appended to request lists under the write lock, and wake_ is raised
 * so the I/O thread started in Initialize serves them. Events are stamped with the current handler
 * by MakeEvent and are either delivered on the calling thread or posted through queue_. Initialize
 * must succeed before any other call; Close stops the I/O thread, closes every record, drains the
 * queue and destroys the session locks, after which every lookup fails.
 */
#include "network/Network_Session.h"

#include "core/Core_Stopwatch.h"
#include "network/Network_LocalHost.h"
#include "network/Network_Message.h"
#include "network/Network_ScopedLock.h"
#include "pal/PAL_Sleep.h"
#include "pal/PAL_Thread.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Network {

using PAL::ThreadManager;
using Access = ScopedLock::Access;

namespace {

// Fixed id used by StartListening and StopListening. A socket a caller opened under this id makes
// StartListening fail, because OpenSocket refuses a duplicate id.
constexpr std::int32_t kListeningSocket = 2;

// This bit decides whether Accept, Receive and Connect wait up to waitLimit_ or return at once.
bool IsNonBlocking(const Socket& socket)
{
    return (socket.GetOptions() & Socket::kNonBlocking) != 0;
}

// Accept and Receive refuse such sockets and leave them to the I/O thread.
bool IsServedByIOThread(const Socket& socket)
{
    return (socket.GetMode() & Socket::kServedByIOThread) != 0;
}

// Compares only the port and the IPv4 address; the family and padding of sockaddr_in are ignored.
bool IsSameEndpoint(const sockaddr_in& one, const sockaddr_in& other)
{
    return one.sin_port == other.sin_port && one.sin_addr.s_addr == other.sin_addr.s_addr;
}

} // namespace

// The use is taken before the read lock is released. StopAllRecords needs the write lock, so it
// cannot mark the record closing between the lookup and the pin. Without the lock (no session),
// socket_ stays null and the use tests false.
Qel_Session::SocketUse::SocketUse(Qel_Session& session, std::int32_t id) : session_(session)
{
    ScopedLock lock(session.tableLock_, Access::kRead);
    if (lock.IsHeld()) {
        Take(session.FindSocket(id));
    }
}

Qel_Session::SocketUse::SocketUse(Qel_Session& session, std::int32_t id, const Address& peer) : session_(session)
{
    ScopedLock lock(session.tableLock_, Access::kRead);
    if (lock.IsHeld()) {
        Take(session.FindConnection(id, peer));
    }
}

// A null record leaves the use empty, and its destructor then releases nothing.
void Qel_Session::SocketUse::Take(Socket* socket)
{
    socket_ = socket;
    if (socket_ != nullptr) {
        session_.AddUse(*socket_);
    }
}

Qel_Session::SocketUse::~SocketUse()
{
    if (socket_ != nullptr) {
        session_.ReleaseUse(*socket_);
    }
}

// Close returns false at once when the session is not running, so destroying a session that was
// never started, or was already closed, only abandons the pool.
Qel_Session::~Qel_Session()
{
    Close();
    // Messages still queued, or kept by a handler, give their slots back later.
    pool_->Abandon();
}

// Two counters move together. The record's count tells StopAllRecords to shut the socket down, and
// the session total is what WaitForUsesToEnd waits on.
void Qel_Session::AddUse(Socket& socket)
{
    socket.AddUse();
    usesHeld_.fetch_add(1);
}

void Qel_Session::ReleaseUse(Socket& socket)
{
    socket.ReleaseUse();
    // Only a closing session waits for the last use; running_ is cleared before that
    // wait takes the wait mutex, so the last release after it always signals.
    if (usesHeld_.fetch_sub(1) == 1 && !running_.load()) {
        SignalWaits();
    }
}

// Signalling under the wait mutex means a waiter that has tested its condition but not yet waited
// cannot miss the signal.
void Qel_Session::SignalWaits()
{
    ScopedLock lock(waitMutex_);
    ThreadManager::Signal(waitCondition_, true);
}

// Steps run in a fixed order: the local host, the event queue, the five session locks, the fields,
// the wake signal, and the I/O thread last. A failure undoes what was made before it. Negative
// thread counts and time-outs are clamped to zero.
bool Qel_Session::Initialize(const Core::String& name, const Core::String& password, bool passwordProtected,
                             EventHandler handler, std::int32_t threadPriority, bool threadedDispatch,
                             std::int32_t handlerThreads, std::int32_t idleSleepMilliseconds,
                             std::int32_t ioTimeoutMilliseconds)
{
    // tableLock_ is non-null only between lock creation here and DestroySessionLocks. This refuses
    // a second Initialize while an earlier Initialize or a Close is still under way.
    if (running_ || tableLock_ != nullptr) {
        return false;
    }
    LocalHost::Find(hostName_, localAddress_);
    Address text = localAddress_;
    text.UpdateHostName();
    localAddressText_ = text.GetHostName();
    // The queue is started first because the thread manager used below comes from it. A failed
    // start returns before any lock is made.
    if (!queue_.Start(&DeliverEvent, threadedDispatch, static_cast<std::uint32_t>(std::max(handlerThreads, 0)),
                      threadPriority, idleSleepMilliseconds)) {
        return false;
    }
    ThreadManager& threads = queue_.GetThreadManager();
    tableLock_ = threads.CreateRWLock();
    sessionMutex_ = threads.CreateMutex();
    sessionCondition_ = threads.CreateCondition();
    waitMutex_ = threads.CreateMutex();
    waitCondition_ = threads.CreateCondition();
    // The I/O thread reads these from its first pass on.
    handler_ = handler;
    ioTimeout_ = std::max(ioTimeoutMilliseconds, 0);
    name_ = name;
    password_ = password;
    passwordProtected_ = passwordProtected;
    // Without the signal the I/O thread still serves everything, after its time-out.
    wake_.Open();
    queue_.SetResumeSignal(&wake_);
    // If any handle is missing, no thread is made, and the failure path below undoes the rest.
    if (tableLock_ != nullptr && sessionMutex_ != nullptr && sessionCondition_ != nullptr && waitMutex_ != nullptr &&
        waitCondition_ != nullptr) {
        ioThread_ = threads.CreateThread(&IOThread, nullptr, this, threadPriority, false);
    }
    if (ioThread_ == nullptr) {
        DestroySessionLocks();
        wake_.Close();
        queue_.Stop();
        return false;
    }
    // running_ is set only once the thread exists, so OpenSocket and Close act only on a fully
    // started session. SessionStarted is delivered on this thread, not through the queue.
    running_ = true;
    NetworkEvent started = MakeEvent(NetworkEvent::SessionStarted, -1, Address(), 0);
    DeliverEvent(started);
    return true;
}

bool Qel_Session::Close()
{
    // The exchange lets only one of several concurrent Close calls proceed; the others return
    // false.
    if (!running_.exchange(false)) {
        return false;
    }
    EndBroadcastThreads();
    {
        ScopedLock lock(sessionMutex_);
        // Raising wake_ ends the I/O thread's wait now rather than after ioTimeout_. The loop
        // repeats across spurious wake-ups until the thread reports that it has ended.
        queue_.GetThreadManager().StopThread(ioThread_, false);
        wake_.Raise();
        while (!ioThreadEnded_) {
            ThreadManager::Wait(sessionCondition_, sessionMutex_);
        }
    }
    ioThread_ = nullptr;

    // The closed events are posted before the queue stops, so DeliverAll hands them to the handler
    // together with anything still queued.
    std::vector<NetworkEvent> closed;
    CloseAllRecords(closed);
    for (NetworkEvent& event : closed) {
        queue_.Post(std::move(event));
    }
    queue_.Stop();
    queue_.DeliverAll();
    // Only now: a handler still running until here may have raised it, and a closed
    // number can belong to another descriptor at once.
    wake_.Close();

    DestroySessionLocks();
    // The listening socket went with all the other records.
    listening_ = false;

    // SessionClosed is delivered on this thread once the queue is drained, so it is the last event
    // the handler sees.
    NetworkEvent ended = MakeEvent(NetworkEvent::SessionClosed, -1, Address(), 0);
    DeliverEvent(ended);
    return true;
}

// Runs in three phases: mark every record closing and shut down those in use, wait until no use is
// held, then close each record under the write lock. Pending close requests are completed so that
// waiters return.
void Qel_Session::CloseAllRecords(std::vector<NetworkEvent>& closed)
{
    // A handler on a dispatcher thread may still be inside an operation on a record
    // (a send): the records go only once it has left.
    StopAllRecords();
    WaitForUsesToEnd();
    ScopedLock lock(tableLock_, Access::kWrite);
    const auto closeTable = [&](std::list<Socket>& table, NetworkEvent::Kind kind) {
        for (Socket& socket : table) {
            // The remote address is read before the socket is closed, for the event.
            const Address remote = socket.GetRemoteAddress();
            FlushBeforeClose(socket);
            socket.Close();
            DestroyLocks(socket);
            closed.push_back(MakeEvent(kind, socket.GetID(), remote, 0));
        }
        table.clear();
    };
    closeTable(sockets_, NetworkEvent::SocketClosed);
    closeTable(connections_, NetworkEvent::ConnectionClosed);
    // The count kept with the connection table starts again at zero because the table is now
    // empty.
    waitingConnections_ = 0;
    {
        // The flags are set while the table write lock is still held. WaitForClose clears its
        // pointer only under that lock, so no pointer here refers to a finished call.
        ScopedLock waits(waitMutex_);
        for (NetworkEvent& request : closeRequests_) {
            if (request.completion != nullptr) {
                *request.completion = true;
            }
        }
        ThreadManager::Signal(waitCondition_, true);
    }
    // Requests left unserved are dropped, their messages with them.
    closeRequests_.clear();
    connectRequests_.clear();
    sendRequests_.clear();
}

// The write lock excludes the SocketUse constructors, which read-lock. Once a record is marked, no
// new use of it can start. Records without uses are left for CloseAllRecords to close.
void Qel_Session::StopAllRecords()
{
    ScopedLock lock(tableLock_, Access::kWrite);
    // Closing records are found no more, so no new use starts; a use held ends its
    // blocking waits on the shut socket, and every operation ends within the wait limit.
    for (std::list<Socket>* table : {&sockets_, &connections_}) {
        for (Socket& socket : *table) {
            socket.SetClosing();
            if (socket.GetUseCount() > 0) {
                FlushBeforeClose(socket);
                socket.Shutdown();
            }
        }
    }
}

// Waits without its own limit; the loop guards against spurious wake-ups. It pairs with
// ReleaseUse, which signals on the last release once running_ is false.
void Qel_Session::WaitForUsesToEnd()
{
    ScopedLock lock(waitMutex_);
    while (usesHeld_.load() > 0) {
        ThreadManager::Wait(waitCondition_, waitMutex_);
    }
}

// The handles are nulled so that the Initialize guard sees no session, and every ScopedLock on
// them reports not held, which makes every later lookup fail.
void Qel_Session::DestroySessionLocks()
{
    ThreadManager& threads = queue_.GetThreadManager();
    threads.DestroyRWLock(tableLock_);
    threads.DestroyMutex(sessionMutex_);
    threads.DestroyCondition(sessionCondition_);
    threads.DestroyMutex(waitMutex_);
    threads.DestroyCondition(waitCondition_);
    tableLock_ = nullptr;
    sessionMutex_ = nullptr;
    sessionCondition_ = nullptr;
    waitMutex_ = nullptr;
    waitCondition_ = nullptr;
}

// The handler is copied into the event, so delivery uses the handler set when the event was made.
NetworkEvent Qel_Session::MakeEvent(NetworkEvent::Kind kind, std::int32_t socketId, Socket* extra,
                                    const Address& address, MessageBuffer data, std::uint8_t flag)
{
    NetworkEvent event(kind, this, socketId, extra, address, std::move(data), flag);
    event.handler = handler_;
    return event;
}

NetworkEvent Qel_Session::MakeEvent(NetworkEvent::Kind kind, std::int32_t socketId, const Address& address,
                                    std::uint8_t flag)
{
    return MakeEvent(kind, socketId, nullptr, address, MessageBuffer(), flag);
}

// The caller must hold tableLock_. Closing records are skipped, so OpenSocket can add a new record
// with the id of one still waiting for the I/O thread.
Socket* Qel_Session::FindSocket(std::int32_t id)
{
    const auto found = std::find_if(sockets_.begin(), sockets_.end(), [id](const Socket& socket) {
        return socket.GetID() == id && !socket.IsClosing();
    });
    return found != sockets_.end() ? &*found : nullptr;
}

// Many connections share their listening socket's id, which AcceptInto copies to them, so the
// remote address tells them apart.
Socket* Qel_Session::FindConnection(std::int32_t id, const Address& peer)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(), [&](const Socket& socket) {
        return socket.GetID() == id && socket.GetRemoteAddress() == peer && !socket.IsClosing();
    });
    return found != connections_.end() ? &*found : nullptr;
}

// Either all three mutexes exist or none do; a partial set is destroyed again.
bool Qel_Session::MakeLocks(Socket& socket)
{
    ThreadManager& threads = queue_.GetThreadManager();
    socket.receiveMutex = threads.CreateMutex();
    socket.sendMutex = threads.CreateMutex();
    socket.useMutex = threads.CreateMutex();
    if (socket.receiveMutex != nullptr && socket.sendMutex != nullptr && socket.useMutex != nullptr) {
        return true;
    }
    DestroyLocks(socket);
    return false;
}

// Nulled handles are what Validate reads as a record without locks.
void Qel_Session::DestroyLocks(Socket& socket)
{
    ThreadManager& threads = queue_.GetThreadManager();
    threads.DestroyMutex(socket.receiveMutex);
    threads.DestroyMutex(socket.sendMutex);
    threads.DestroyMutex(socket.useMutex);
    socket.receiveMutex = socket.sendMutex = socket.useMutex = nullptr;
}

// The record is added under the write lock before Create, so the id is taken at once. The returned
// pointer stays valid while the record stays, because std::list nodes do not move.
Socket* Qel_Session::OpenSocket(std::int32_t id, std::int32_t kind, const Address& address, std::int32_t mode,
                                std::int32_t options)
{
    if (!running_) {
        return nullptr;
    }
    Socket* socket = nullptr;
    {
        ScopedLock lock(tableLock_, Access::kWrite);
        if (!lock.IsHeld() || FindSocket(id) != nullptr) {
            return nullptr;
        }
        socket = &sockets_.emplace_back();
        socket->SetID(id);
        if (socket->Create(static_cast<Socket::Kind>(kind), address, options) && MakeLocks(*socket)) {
            socket->SetMode(mode);
        } else {
            socket = nullptr;
        }
    }
    if (socket == nullptr) {
        // The record leaves through the I/O thread, as every record does.
        CloseSocket(id, false);
        return nullptr;
    }
    // Wakes the I/O thread so it sees the new record now rather than after its time-out.
    wake_.Raise();
    NetworkEvent opened = MakeEvent(NetworkEvent::SocketOpened, id, Address(), 0);
    DeliverEvent(opened);
    return socket;
}

bool Qel_Session::CloseSocket(std::int32_t id, bool wait)
{
    return RequestClose(id, nullptr, wait);
}

bool Qel_Session::CloseConnection(std::int32_t id, const Address& peer, bool wait)
{
    return RequestClose(id, &peer, wait);
}

// The record is marked closing under the write lock, so lookups stop finding it at once; the close
// itself is queued as a request. The flag value 1 marks a connection. True means the request was
// queued, not that the close finished within the wait limit.
bool Qel_Session::RequestClose(std::int32_t id, const Address* peer, bool wait)
{
    bool done = false;
    {
        ScopedLock lock(tableLock_, Access::kWrite);
        Socket* target = !lock.IsHeld() ? nullptr : peer != nullptr ? FindConnection(id, *peer) : FindSocket(id);
        if (target == nullptr) {
            return false;
        }
        target->SetClosing();
        NetworkEvent& request = closeRequests_.emplace_back(NetworkEvent::CloseRequest, this, id, nullptr,
                                                           peer != nullptr ? *peer : Address(), MessageBuffer(),
                                                           peer != nullptr ? 1 : 0);
        // The completion pointer refers to a local of this frame. WaitForClose makes sure nothing
        // points at it once it returns.
        request.completion = wait ? &done : nullptr;
    }
    wake_.Raise();
    if (wait) {
        WaitForClose(done);
    }
    return true;
}

// The limit covers the whole wait across wake-ups: the time left is recomputed each pass and
// rounded up, so a remainder of 0.6 ms still waits 1 ms instead of 0.
void Qel_Session::WaitForClose(bool& done)
{
    Core::Stopwatch waited;
    waited.Start();
    {
        ScopedLock lock(waitMutex_);
        for (double left = waitLimit_; !done && left > 0.0; left = waitLimit_ - waited.GetElapsedMilliseconds()) {
            ThreadManager::WaitFor(waitCondition_, waitMutex_, static_cast<std::int32_t>(std::ceil(left)));
        }
        if (done) {
            return;
        }
    }
    // Given up: the request must no longer point at this call's flag. The I/O thread
    // sets it under the table lock, so after this nothing does.
    ScopedLock lock(tableLock_, Access::kWrite);
    for (NetworkEvent& request : closeRequests_) {
        if (request.completion == &done) {
            request.completion = nullptr;
        }
    }
}

// The write lock keeps readers under the table lock from seeing a half-copied set of limits.
void Qel_Session::SetAdmissionLimits(const AdmissionLimits& limits)
{
    ScopedLock lock(tableLock_, Access::kWrite);
    admissionLimits_ = limits;
}

// Lifts the reader's length limit to the full message length under the receive mutex, so no read
// is in progress meanwhile.
bool Qel_Session::AdmitConnection(std::int32_t id, const Address& peer)
{
    SocketUse connection(*this, id, peer);
    if (!connection) {
        return false;
    }
    {
        ScopedLock receiving(connection->receiveMutex);
        connection->GetReader().SetMaxLength(Message::kMaxLength);
    }
    ForgetAdmission(*connection.Get());
    return true;
}

// The use keeps the record open during the system listen call.
bool Qel_Session::Listen(std::int32_t id, std::int32_t backlog)
{
    SocketUse socket(*this, id);
    if (!socket || !socket->Listen(backlog)) {
        return false;
    }
    wake_.Raise();
    return true;
}

// listenBacklog_ is stored before Listen is tried. If Listen fails, the fresh socket is closed
// without waiting.
bool Qel_Session::StartListening(const Address& address, std::int32_t backlog)
{
    if (listening_ || OpenSocket(kListeningSocket, Socket::kStream, address, Socket::kServedByIOThread,
                                 Socket::kNonBlocking) == nullptr) {
        return false;
    }
    listenBacklog_ = backlog;
    if (!Listen(kListeningSocket, backlog)) {
        CloseSocket(kListeningSocket, false);
        return false;
    }
    listening_ = true;
    return true;
}

// With wait set, returns after the close is done or waitLimit_ has passed; fails when there is no
// listening socket.
bool Qel_Session::StopListening(bool wait)
{
    if (!CloseSocket(kListeningSocket, wait)) {
        return false;
    }
    listening_ = false;
    return true;
}

// The connection is built in a list owned by the caller so it can be spliced into connections_
// without moving the record. It inherits the listening socket's id, mode and local address. On
// failure, the record stays in fresh and goes with it.
bool Qel_Session::AcceptInto(Socket& listening, std::list<Socket>& fresh, Address& peer)
{
    Socket& connection = fresh.emplace_back();
    connection.SetID(listening.GetID());
    connection.SetMode(listening.GetMode());
    connection.SetLocalAddress(listening.GetLocalAddress());
    if (!listening.Accept(connection, peer)) {
        return false;
    }
    peer.UpdateHostName();
    connection.SetRemoteAddress(peer);
    connection.SetConnected(true);
    if (!MakeLocks(connection)) {
        connection.Close();
        return false;
    }
    return true;
}

// Accepting by hand is only for sockets the I/O thread does not serve. A blocking socket first
// waits up to waitLimit_ to become readable.
bool Qel_Session::Accept(std::int32_t id, Address& peer)
{
    SocketUse listening(*this, id);
    if (!listening || IsServedByIOThread(*listening.Get())) {
        return false;
    }
    if (!IsNonBlocking(*listening.Get()) && !listening->WaitReadable(waitLimit_)) {
        return false;
    }
    std::list<Socket> fresh;
    Address accepted;
    if (!AcceptInto(*listening.Get(), fresh, accepted)) {
        return false;
    }
    ScopedLock lock(tableLock_, Access::kWrite);
    if (!lock.IsHeld()) {
        DestroyLocks(fresh.front());
        return false;
    }
    // Splicing moves the list node itself, so the record's locks and address stay where AcceptInto
    // put them.
    connections_.splice(connections_.end(), fresh);
    peer = accepted;
    return true;
}

// The caller's options are restored on every outcome. A pending connect counts as made only if the
// socket turns writable within the limit and reports no error.
bool Qel_Session::ConnectBlocking(Socket& socket, const Address& address)
{
    // Connecting without blocking lets the wait end at the limit.
    const std::int32_t options = socket.GetOptions();
    socket.SetOptions(options | Socket::kNonBlocking);
    bool connected = false;
    switch (socket.Connect(address)) {
    case Socket::ConnectOutcome::kConnected:
        connected = true;
        break;
    case Socket::ConnectOutcome::kInProgress:
        connected = socket.WaitWritable(waitLimit_) && socket.TakeConnectError() == 0;
        break;
    case Socket::ConnectOutcome::kFailed:
        break;
    }
    socket.SetOptions(options);
    return connected;
}

// A blocking socket connects on the caller's thread, holding only a use, and takes the write lock
// just to record the peer. A non-blocking socket queues one connect request per id; a second one
// while the first is pending is refused.
bool Qel_Session::Connect(std::int32_t id, const Address& address)
{
    SocketUse socket(*this, id);
    if (!socket) {
        return false;
    }
    if (!IsNonBlocking(*socket.Get())) {
        if (!ConnectBlocking(*socket.Get(), address)) {
            return false;
        }
        ScopedLock lock(tableLock_, Access::kWrite);
        socket->SetRemoteAddress(address);
        socket->SetConnected(true);
        wake_.Raise();
        return true;
    }
    ScopedLock lock(tableLock_, Access::kWrite);
    const bool underWay = std::any_of(connectRequests_.begin(), connectRequests_.end(),
                                      [id](const NetworkEvent& request) { return request.socketId == id; });
    if (!lock.IsHeld() || underWay) {
        return false;
    }
    connectRequests_.emplace_back(NetworkEvent::ConnectRequest, this, id, nullptr, address, MessageBuffer(), 0);
    wake_.Raise();
    return true;
}

bool Qel_Session::Send(std::int32_t id, std::int32_t type, const void* payload, std::int32_t size,
                       const Address& destination, std::int32_t* bytesSent)
{
    // A null payload is accepted only with size zero.
    if (!Message::IsValidPayloadSize(size) || (payload == nullptr && size > 0)) {
        return false;
    }
    // One lookup under one read lock, whatever the socket.
    ScopedLock lock(tableLock_, Access::kRead);
    Socket* socket = lock.IsHeld() ? FindSocket(id) : nullptr;
    if (socket == nullptr) {
        return false;
    }
    bool sent = false;
    // The read lock cannot be upgraded, and QueueSendRequest takes the write lock, so the lock is
    // released first.
    if ((socket->GetMode() & Socket::kQueuedSends) != 0) {
        lock.Unlock();
        sent = QueueSendRequest(id, type, payload, size, destination);
    } else if (socket->GetKind() == Socket::kDatagram) {
        // Appending to the batch is short: the read lock keeps the record meanwhile,
        // and no use is taken.
        sent = QueueDatagrams(*socket, type, payload, size, &destination, 1);
    } else {
        // A listening socket sends to one of its connections.
        Socket* target = socket->IsConnected() ? socket : FindConnection(id, destination);
        if (target == nullptr || target->GetRemoteAddress() != destination) {
            return false;
        }
        AddUse(*target);
        lock.Unlock();
        sent = SendStream(*target, type, payload, size);
        ReleaseUse(*target);
    }
    // For example, a 100-byte payload reports 100 + kHeaderSize bytes.
    if (sent && bytesSent != nullptr) {
        *bytesSent = size + Message::kHeaderSize;
    }
    return sent;
}

// The message is built before the lock is taken, which keeps the write lock short. The request
// carries only the id, so the record is looked up again when it is served.
bool Qel_Session::QueueSendRequest(std::int32_t id, std::int32_t type, const void* payload, std::int32_t size,
                                   const Address& destination)
{
    MessageBuffer block = Message::Build(type, payload, size);
    ScopedLock lock(tableLock_, Access::kWrite);
    if (!lock.IsHeld()) {
        return false;
    }
    sendRequests_.push_back(MakeEvent(NetworkEvent::SendRequest, id, nullptr, destination, std::move(block), 0));
    lock.Unlock();
    wake_.Raise();
    return true;
}

// A datagram socket without queued sends sends the whole list as one batch under one lookup.
// Otherwise each destination goes through Send, with its own lookup.
bool Qel_Session::SendToEach(std::int32_t id, std::int32_t type, const void* payload, std::int32_t size,
                             const std::vector<Address>& destinations)
{
    if (!Message::IsValidPayloadSize(size) || (payload == nullptr && size > 0)) {
        return false;
    }
    {
        ScopedLock lock(tableLock_, Access::kRead);
        Socket* socket = lock.IsHeld() ? FindSocket(id) : nullptr;
        if (socket == nullptr) {
            return false;
        }
        if (socket->GetKind() == Socket::kDatagram && (socket->GetMode() & Socket::kQueuedSends) == 0) {
            return QueueDatagrams(*socket, type, payload, size, destinations.data(), destinations.size());
        }
    }
    bool all = true;
    for (const Address& destination : destinations) {
        // Send is evaluated before the && so a failure does not skip the remaining destinations.
        all = Send(id, type, payload, size, destination) && all;
    }
    return all;
}

// The caller holds the table read lock. A destination that gets no slot counts as a failure, but
// the rest are still queued, and a full batch is flushed at once.
bool Qel_Session::QueueDatagrams(Socket& socket, std::int32_t type, const void* payload, std::int32_t size,
                                 const Address* destinations, std::size_t count)
{
    const std::int32_t length = size + Message::kHeaderSize;
    ScopedLock sending(socket.sendMutex);
    if (!sending.IsHeld()) {
        return false;
    }
    bool all = true;
    for (std::size_t index = 0; index < count; ++index) {
        std::uint8_t* message = socket.QueueDatagram(length, destinations[index]);
        if (message == nullptr) {
            all = false;
            continue;
        }
        Message::Write(message, type, payload, size);
        if (socket.IsDatagramBatchFull()) {
            socket.FlushDatagrams();
        }
    }
    // What is left goes at the next flush or on the I/O thread's next pass (it watches
    // a socket with queued datagrams), within its time-out. Waking it at once would
    // split the batches the sender is still filling.
    return all;
}

// A read lock is enough because the table itself is not changed, only each record's queued
// datagrams.
void Qel_Session::FlushDatagrams()
{
    ScopedLock lock(tableLock_, Access::kRead);
    if (!lock.IsHeld()) {
        return;
    }
    for (Socket& socket : sockets_) {
        FlushQueuedDatagrams(socket);
    }
}

// The message is written into the socket's own send buffer under the send mutex. On overflow, the
// record is closed after that mutex is released. Sent and queued both count as success.
bool Qel_Session::SendStream(Socket& target, std::int32_t type, const void* payload, std::int32_t size)
{
    const std::int32_t length = size + Message::kHeaderSize;
    ScopedLock sending(target.sendMutex);
    if (!sending.IsHeld() || !target.EnsureBuffer(static_cast<std::uint32_t>(length), Socket::kSendBuffer)) {
        return false;
    }
    std::uint8_t* message = target.GetBuffer(Socket::kSendBuffer);
    Message::Write(message, type, payload, size);
    const Socket::SendOutcome outcome = target.SendWhole(message, length);
    sending.Unlock();
    if (outcome == Socket::SendOutcome::kOverflow) {
        // The peer stopped reading: more would only pile up.
        CloseRecord(target);
    }
    if (outcome == Socket::SendOutcome::kQueued) {
        // The I/O thread writes the queue: a burst, or what the socket did not take.
        wake_.Raise();
    }
    return outcome == Socket::SendOutcome::kSent || outcome == Socket::SendOutcome::kQueued;
}

// Works only on sockets the I/O thread does not serve. A datagram socket is drained, an
// unconnected stream socket polls its connections, and a connected one is read directly.
bool Qel_Session::Receive(std::int32_t id, std::vector<NetworkEvent>& events)
{
    SocketUse socket(*this, id);
    if (!socket || IsServedByIOThread(*socket.Get())) {
        return false;
    }
    const bool wait = !IsNonBlocking(*socket.Get());
    if (socket->GetKind() == Socket::kDatagram) {
        return socket->WaitReadable(wait ? waitLimit_ : 0) && ReceiveDatagrams(*socket.Get(), events);
    }
    if (!socket->IsConnected()) {
        return ReceiveFromConnections(id, wait, events);
    }
    return ReceiveStream(*socket.Get(), id, events, wait);
}

// reportId lets messages from a connection be reported under its listening socket's id. Returns
// true only when at least one event was appended.
bool Qel_Session::ReceiveStream(Socket& socket, std::int32_t reportId, std::vector<NetworkEvent>& events, bool wait)
{
    if (!socket.WaitReadable(wait ? waitLimit_ : 0)) {
        return false;
    }
    ScopedLock receiving(socket.receiveMutex);
    if (!receiving.IsHeld()) {
        return false;
    }
    const std::size_t before = events.size();
    Core::Stopwatch waited;
    waited.Start();
    // A message cut by the end of a read is completed from the same socket, within the limit.
    for (;;) {
        std::vector<MessageBuffer>& blocks = socket.receivedBlocks;
        blocks.clear();
        const bool ended = socket.ReadMessages(blocks, pool_);
        for (MessageBuffer& block : blocks) {
            events.push_back(MakeEvent(NetworkEvent::MessageReceived, reportId, &socket, socket.GetRemoteAddress(),
                                       std::move(block), 0));
        }
        // The cast truncates, so less than 1 ms left gives 0 and ends the loop. Example: with a
        // limit of 100, a read 30 ms in that leaves a partial message waits up to 70 ms for the
        // rest.
        const auto left = static_cast<std::int32_t>(waitLimit_ - waited.GetElapsedMilliseconds());
        if (ended || !socket.GetReader().HasPartialMessage() || left <= 0 || !socket.WaitReadable(left)) {
            break;
        }
    }
    return events.size() > before;
}

// Every connection with the id is pinned under one read lock, then polled without the lock, with 1
// ms sleeps between empty passes until waitLimit_. Connections accepted after the snapshot are not
// polled in this call.
bool Qel_Session::ReceiveFromConnections(std::int32_t id, bool wait, std::vector<NetworkEvent>& events)
{
    std::vector<Socket*> connections;
    {
        ScopedLock lock(tableLock_, Access::kRead);
        for (Socket& connection : connections_) {
            if (connection.GetID() == id && !connection.IsClosing()) {
                AddUse(connection);
                connections.push_back(&connection);
            }
        }
    }
    Core::Stopwatch waited;
    waited.Start();
    bool received = false;
    do {
        for (Socket* connection : connections) {
            // The call comes before the || so every connection is read on every pass.
            received = (connection->WaitReadable(0) && ReceiveStream(*connection, id, events, false)) || received;
        }
        if (!received && wait) {
            PAL::Sleep(1);
        }
    } while (!received && wait && waited.GetElapsedMilliseconds() < waitLimit_);
    for (Socket* connection : connections) {
        ReleaseUse(*connection);
    }
    return received;
}

// A batch that fills every slot may leave more waiting, so another follows; a short, empty or
// failed batch ends the loop.
bool Qel_Session::ReceiveDatagrams(Socket& socket, std::vector<NetworkEvent>& events)
{
    ScopedLock receiving(socket.receiveMutex);
    if (!receiving.IsHeld()) {
        return false;
    }
    const std::size_t before = events.size();
    // A call that takes fewer than it could found nothing more waiting.
    while (ReceiveDatagramBatch(socket, &events) == Socket::kDatagramsPerReceive) {
    }
    return events.size() > before;
}

// Datagram index sits at index * kMaxDatagramBytes in the receive buffer. With null events the
// datagrams are read and discarded. The raw count, dropped datagrams included, is returned, which
// drives the loop in ReceiveDatagrams.
std::int32_t Qel_Session::ReceiveDatagramBatch(Socket& socket, std::vector<NetworkEvent>* events)
{
    std::int32_t sizes[Socket::kDatagramsPerReceive];
    sockaddr_in senders[Socket::kDatagramsPerReceive];
    const std::int32_t received = socket.ReceiveDatagrams(sizes, senders);
    const std::uint8_t* buffer = socket.GetBuffer(Socket::kReceiveBuffer);
    Address sender;
    bool named = false;
    for (std::int32_t index = 0; events != nullptr && index < received; ++index) {
        // Empty datagrams and datagrams that cannot hold their header's length are dropped.
        MessageBuffer block = Message::CopyDatagram(
            buffer + static_cast<std::size_t>(index) * Socket::kMaxDatagramBytes, sizes[index], pool_);
        if (!block) {
            continue;
        }
        // Datagrams of one sender tend to come together: its host text is made once.
        if (!named || !IsSameEndpoint(senders[index], sender.GetSocketAddress())) {
            sender.GetSocketAddress() = senders[index];
            sender.UpdateHostName();
            named = true;
        }
        events->push_back(
            MakeEvent(NetworkEvent::MessageReceived, socket.GetID(), &socket, sender, std::move(block), 0));
    }
    return received;
}

// visit runs while the read lock is held. Returns whether a record that is not closing was found.
template <class Visit>
bool Qel_Session::VisitSocket(std::int32_t id, Visit visit)
{
    ScopedLock lock(tableLock_, Access::kRead);
    Socket* socket = lock.IsHeld() ? FindSocket(id) : nullptr;
    if (socket != nullptr) {
        visit(*socket);
    }
    return socket != nullptr;
}

template <class Visit>
bool Qel_Session::VisitConnection(std::int32_t id, const Address& peer, Visit visit)
{
    ScopedLock lock(tableLock_, Access::kRead);
    Socket* connection = lock.IsHeld() ? FindConnection(id, peer) : nullptr;
    if (connection != nullptr) {
        visit(*connection);
    }
    return connection != nullptr;
}

bool Qel_Session::HasSocket(std::int32_t id)
{
    return VisitSocket(id, [](Socket&) {});
}

bool Qel_Session::HasConnection(std::int32_t id, const Address& peer)
{
    return VisitConnection(id, peer, [](Socket&) {});
}

// The output is cleared first, so on failure it is empty.
bool Qel_Session::GetConnections(std::int32_t id, std::vector<Address>& peers)
{
    peers.clear();
    ScopedLock lock(tableLock_, Access::kRead);
    if (!lock.IsHeld()) {
        return false;
    }
    for (const Socket& connection : connections_) {
        if (connection.GetID() == id && !connection.IsClosing()) {
            peers.push_back(connection.GetRemoteAddress());
        }
    }
    return true;
}

bool Qel_Session::GetSocketKind(std::int32_t id, std::int32_t& kind)
{
    return VisitSocket(id, [&](Socket& socket) { kind = socket.GetKind(); });
}

bool Qel_Session::GetSocketAddress(std::int32_t id, Address& address)
{
    return VisitSocket(id, [&](Socket& socket) { address = socket.GetLocalAddress(); });
}

bool Qel_Session::GetConnectionAddress(std::int32_t id, const Address& peer, Address& address)
{
    return VisitConnection(id, peer, [&](Socket& connection) { address = connection.GetLocalAddress(); });
}

bool Qel_Session::GetPeerAddress(std::int32_t id, Address& address)
{
    return VisitSocket(id, [&](Socket& socket) { address = socket.GetRemoteAddress(); });
}

bool Qel_Session::GetSocketOptions(std::int32_t id, std::int32_t& options)
{
    return VisitSocket(id, [&](Socket& socket) { options = socket.GetOptions(); });
}

bool Qel_Session::GetSocketMode(std::int32_t id, std::int32_t& mode)
{
    return VisitSocket(id, [&](Socket& socket) { mode = socket.GetMode(); });
}

bool Qel_Session::GetConnectionOptions(std::int32_t id, const Address& peer, std::int32_t& options)
{
    return VisitConnection(id, peer, [&](Socket& connection) { options = connection.GetOptions(); });
}

bool Qel_Session::GetConnectionMode(std::int32_t id, const Address& peer, std::int32_t& mode)
{
    return VisitConnection(id, peer, [&](Socket& connection) { mode = connection.GetMode(); });
}

// The wake is raised even when nothing was found.
bool Qel_Session::SetSocketMode(std::int32_t id, std::int32_t mode)
{
    const bool found = VisitSocket(id, [mode](Socket& socket) { socket.SetMode(mode); });
    wake_.Raise();
    return found;
}

bool Qel_Session::SetConnectionMode(std::int32_t id, const Address& peer, std::int32_t mode)
{
    const bool found = VisitConnection(id, peer, [mode](Socket& connection) { connection.SetMode(mode); });
    wake_.Raise();
    return found;
}

// A use, rather than the table lock, is held because setting options reaches the system socket.
bool Qel_Session::SetSocketOptions(std::int32_t id, std::int32_t bits)
{
    SocketUse socket(*this, id);
    return socket && socket->SetOptions(bits);
}

bool Qel_Session::SetConnectionOptions(std::int32_t id, const Address& peer, std::int32_t bits)
{
    SocketUse connection(*this, id, peer);
    return connection && connection->SetOptions(bits);
}

void Qel_Session::DispatchEvents(std::int32_t budgetMilliseconds, std::int32_t idleMilliseconds,
                                 std::int32_t& handled, std::int32_t& remaining)
{
    queue_.Dispatch(budgetMilliseconds, idleMilliseconds, handled, remaining);
}

bool Qel_Session::PostEvent(NetworkEvent&& event, PAL::Thread* poster)
{
    return queue_.Post(std::move(event), poster);
}

// Events are delivered in order on the calling thread. The list keeps them until FreeEventList
// clears it.
void Qel_Session::DispatchEventList(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& event : events) {
        DeliverEvent(event);
    }
}

void Qel_Session::FreeEventList(std::vector<NetworkEvent>& events)
{
    events.clear();
}

// Data is freed only for received messages, and only when there is no handler or the handler
// returns true. A handler returning false keeps the data.
void Qel_Session::DeliverEvent(NetworkEvent& event)
{
    const bool release = event.handler == nullptr || event.handler(&event);
    if (event.kind == NetworkEvent::MessageReceived && release) {
        event.FreeData();
    }
}

// Checks the table rules. Open sockets have distinct ids, are not accepted connections and have
// their locks; every connection is an accepted, non-datagram record with locks.
bool Qel_Session::Validate()
{
    ScopedLock lock(tableLock_, Access::kRead);
    if (!lock.IsHeld()) {
        return false;
    }
    std::set<std::int32_t> openIds;
    for (const Socket& socket : sockets_) {
        // A record whose opening failed waits, closing and without locks, for the I/O thread.
        if (socket.IsClosing()) {
            continue;
        }
        if (socket.IsAccepted() || socket.useMutex == nullptr || !openIds.insert(socket.GetID()).second) {
            return false;
        }
    }
    return std::all_of(connections_.begin(), connections_.end(), [](const Socket& connection) {
        return connection.IsAccepted() && connection.useMutex != nullptr && connection.GetKind() != Socket::kDatagram;
    });
}

} // namespace Network
