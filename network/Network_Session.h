#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"
#include "network/Network_EventQueue.h"
#include "network/Network_MessagePool.h"
#include "network/Network_NetworkEvent.h"
#include "network/Network_Socket.h"
#include "network/Network_WakeSignal.h"

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

namespace Network {

class Qel_Broadcast_Data;

// One networking context: a table of sockets known by ids the caller chooses, the
// connections accepted on its listening sockets, the requests its I/O thread
// serves, its event queue and handler, and its threads.
//
// Socket ids with fixed roles: 0 sends the advertisement, 1 receives them
// (discovery), 2 is the listening socket of StartListening; the I/O thread keeps
// datagram socket 4 open through resets and empty reads.
//
// Threads: operations may be called from any thread while the session runs (Close
// only when no other thread is inside one). The I/O thread (IOThread) is the only
// one that serves the requests and removes records; it watches the sockets served
// in mode 1, completes non-blocking connects and queued sends, writes what stream
// sockets left in their outgoing queues and sends the datagrams still in batches,
// and posts the resulting events. Whatever gives it work raises its wake signal, so
// it never waits out its time-out first; a datagram batch alone does not (it goes
// on the next pass, unless its sender flushes it sooner). After a pass that read or
// wrote a burst of messages it yields and then only looks, without waiting: the
// rest of a burst is read with one call instead of waking the thread once per
// datagram or segment.
//
// Locks, in the order they are taken:
// - the broadcast mutex (Qel_Broadcast_Data) guards the advertised message;
// - the table lock (read-write) guards the socket and connection tables, the three
//   request lists and the records' remote addresses; read for lookups, write for
//   every change;
// - the wait mutex and condition, taken last (nothing is locked while holding
//   them): the close completions, the uses held and the broadcast threads still
//   running change under them, and Close and a waiting close wait on them;
// - a record's use mutex guards its use count; the I/O thread and Close remove a
//   record only when no use is held, so an operation that found a record under
//   the read lock keeps using it after releasing the lock;
// - a record's receive and send mutexes (taken with the table lock released, but
//   for the closes, which write a record's outgoing queue under the write lock, and
//   FlushDatagrams and a datagram Send, which send and append to the batches under
//   the read lock, a datagram Send taking no use then; nothing takes the table lock
//   while holding one of them);
// - the event queue's mutex (never held while a handler runs);
// - the session mutex and condition carry the I/O thread's stop handshake.
class Qel_Session : public Core::Object {
public:
    // How long a blocking Connect, Receive or Accept, and a waiting close, wait at most.
    static constexpr std::int32_t kDefaultWaitMilliseconds = 5000;

    Qel_Session() = default;
    // Closes a session that still runs.
    ~Qel_Session() override;

    // Learns the local host, starts the event queue and the I/O thread, delivers
    // SessionStarted on the calling thread. False (nothing left running) on failure.
    bool Initialize(const Core::String& name, const Core::String& password, bool passwordProtected,
                    EventHandler handler, std::int32_t threadPriority, bool threadedDispatch,
                    std::int32_t handlerThreads, std::int32_t idleSleepMilliseconds,
                    std::int32_t ioTimeoutMilliseconds);
    // Ends the broadcast and the I/O thread, closes every socket (SocketClosed each)
    // and connection (ConnectionClosed each) once no other thread is inside an
    // operation on it (a handler's send), delivers what is still queued, then
    // SessionClosed. Requests not yet served are dropped. False when not running.
    bool Close();
    bool IsRunning() const { return running_; }

    // What a connection accepted on a listening socket may do until its owner admits
    // it: send messages of at most maxMessageLength bytes (header included), stay
    // unadmitted for timeoutMilliseconds (then it is closed: ConnectionClosed), and
    // be one of at most maxWaiting such connections (one more is closed as soon as
    // it is accepted, and no event tells of it). 0 lifts a limit; all are 0 at first.
    struct AdmissionLimits {
        std::int32_t maxMessageLength = 0;
        std::int32_t timeoutMilliseconds = 0;
        std::int32_t maxWaiting = 0;
    };
    // For the connections accepted from now on.
    void SetAdmissionLimits(const AdmissionLimits& limits);
    // Lifts the limits from the connection. False when there is no such connection.
    bool AdmitConnection(std::int32_t id, const Address& peer);
    // Connections accepted under limits and not yet admitted.
    std::int32_t GetWaitingConnectionCount() const { return waitingConnections_.load(); }

    // Opens a socket under the id (kind 1 stream, 2 datagram) bound to the address,
    // with the mode and option bits; SocketOpened is delivered on the calling
    // thread. Null when the id is taken or the socket cannot be made. The record
    // stays valid until its close has been served.
    Socket* OpenSocket(std::int32_t id, std::int32_t kind, const Address& address, std::int32_t mode,
                       std::int32_t options);
    // Requests the close; the I/O thread serves it and posts SocketClosed or
    // ConnectionClosed. With wait, returns once served or after the wait limit.
    // False when there is no such socket or its close was already requested.
    bool CloseSocket(std::int32_t id, bool wait);
    bool CloseConnection(std::int32_t id, const Address& peer, bool wait);

    bool Listen(std::int32_t id, std::int32_t backlog);
    // Socket 2: stream, mode 1, non-blocking, listening. False while listening.
    bool StartListening(const Address& address, std::int32_t backlog);
    bool StopListening(bool wait);
    bool IsListening() const { return listening_; }

    // One connection on a socket not served by the I/O thread, no event posted;
    // blocking sockets wait at most the wait limit.
    bool Accept(std::int32_t id, Address& peer);
    // Blocking socket: connects on the calling thread within the wait limit.
    // Non-blocking: queues the connect (false when one is under way); ConnectResult follows.
    bool Connect(std::int32_t id, const Address& address);
    // Sends one message of the type and payload. Queued mode: the I/O thread sends
    // it and posts SendResult. Stream sockets send to their peer (or, for a
    // listening socket, to the connection with that peer); what the socket does not
    // take at once, and a message that follows the previous one within the burst
    // window (Socket::kBurstWindowMilliseconds), waits in its outgoing queue for the
    // I/O thread, which writes it in order; bytes sent is the whole message.
    // False for a payload above Message::kMaxLength, an unknown destination, a
    // failed send, or an outgoing queue past its limit (the connection is closed).
    //
    // A datagram joins its socket's batch (Socket::QueueDatagram), which leaves with
    // one system call when it is full, at FlushDatagrams, or on the I/O thread's next
    // pass, whichever comes first; a datagram the system refuses then is lost as a
    // datagram may be. Bytes sent is then the whole message.
    bool Send(std::int32_t id, std::int32_t type, const void* payload, std::int32_t size, const Address& destination,
              std::int32_t* bytesSent = nullptr);
    // The same message to each destination, as Send to each would; on a datagram
    // socket with one lookup and one lock of the socket for them all. True when
    // every send succeeded.
    bool SendToEach(std::int32_t id, std::int32_t type, const void* payload, std::int32_t size,
                    const std::vector<Address>& destinations);
    // Hands the system the datagrams every socket has queued, now.
    void FlushDatagrams();
    // Reads what is waiting on a socket not served by the I/O thread and appends a
    // MessageReceived per whole message; a message cut by a read is completed from
    // the same socket. Non-blocking sockets do not wait; blocking ones wait at most
    // the wait limit. False when nothing was received (the peer closed, nothing came).
    bool Receive(std::int32_t id, std::vector<NetworkEvent>& events);

    // Queries under the read lock; false when the socket or connection is not found.
    bool HasSocket(std::int32_t id);
    bool HasConnection(std::int32_t id, const Address& peer);
    // The peers of the id's connections that are not closing; true also for none.
    bool GetConnections(std::int32_t id, std::vector<Address>& peers);
    bool GetSocketKind(std::int32_t id, std::int32_t& kind);
    bool GetSocketAddress(std::int32_t id, Address& address);
    bool GetConnectionAddress(std::int32_t id, const Address& peer, Address& address);
    bool GetPeerAddress(std::int32_t id, Address& address);
    bool GetSocketOptions(std::int32_t id, std::int32_t& options);
    bool GetSocketMode(std::int32_t id, std::int32_t& mode);
    bool GetConnectionOptions(std::int32_t id, const Address& peer, std::int32_t& options);
    bool GetConnectionMode(std::int32_t id, const Address& peer, std::int32_t& mode);
    // The I/O thread follows a new mode from its next pass.
    bool SetSocketMode(std::int32_t id, std::int32_t mode);
    bool SetConnectionMode(std::int32_t id, const Address& peer, std::int32_t mode);
    // Sets exactly the given option bits (absent ones off) and stores them.
    bool SetSocketOptions(std::int32_t id, std::int32_t bits);
    bool SetConnectionOptions(std::int32_t id, const Address& peer, std::int32_t bits);

    const Core::String& GetHostName() const { return hostName_; }
    const Core::String& GetLocalAddressText() const { return localAddressText_; }
    const Address& GetLocalAddress() const { return localAddress_; }
    const Core::String& GetName() const { return name_; }
    bool IsPasswordProtected() const { return passwordProtected_; }
    const Core::String& GetPassword() const { return password_; }

    // The wait limit of blocking operations, in ms.
    void SetWaitLimit(std::int32_t milliseconds) { waitLimit_ = milliseconds; }

    // Events: the polled dispatch (EventQueue::Dispatch), a post from a thread,
    // delivery of a list on the calling thread, and freeing a list's blocks.
    void DispatchEvents(std::int32_t budgetMilliseconds, std::int32_t idleMilliseconds, std::int32_t& handled,
                        std::int32_t& remaining);
    bool PostEvent(NetworkEvent&& event, PAL::Thread* poster);
    // The events posted and not yet handled, and their bytes (EventQueue). While
    // they are above the queue's high water, the I/O thread reads no stream and
    // accepts no connection, and it drops the datagrams it reads.
    std::uint32_t GetQueuedEventCount() const { return queue_.GetQueuedCount(); }
    std::uint64_t GetQueuedEventBytes() const { return queue_.GetQueuedBytes(); }
    // The passes the I/O thread has made so far.
    std::uint64_t GetIOPassCount() const { return passNumber_.load(std::memory_order_relaxed); }
    // The socket records the I/O thread has looked at so far, each time it looked at
    // one (choosing what to watch, handling what the wait reported): a pass looks at
    // each record a bounded number of times, so it does work linear in their number.
    std::uint64_t GetIORecordsExamined() const { return recordsExamined_.load(std::memory_order_relaxed); }
    void DispatchEventList(std::vector<NetworkEvent>& events);
    static void FreeEventList(std::vector<NetworkEvent>& events);
    // The queue's callback: hands the event to the handler; releases a message
    // block unless the handler returned false (it may have taken the block then).
    static void DeliverEvent(NetworkEvent& event);

    // Advertisement: socket 0 sends the message of the type and payload every
    // interval ms to the broadcast address of the mode (GetBroadcastAddress) on the
    // port, from a thread of its own. False while broadcasting or when socket 0 cannot open.
    bool StartBroadcast(std::uint16_t port, std::int32_t mode, std::int32_t intervalMilliseconds,
                        std::int32_t messageType, const void* payload, std::int32_t size,
                        std::int32_t threadPriority);
    // Replaces the payload; the type stays. False without a broadcast.
    bool SetBroadcastData(const void* payload, std::int32_t size);
    // Ends the sends at once (none follows its return) and requests socket 0's close.
    bool StopBroadcast();
    bool IsBroadcasting() const { return broadcastThread_ != nullptr; }
    // Mode 1: a.b.c.255; 2: a.b.255.255; 3: a.255.255.255; any other: 255.255.255.255.
    static Address GetBroadcastAddress(const Address& local, std::uint16_t port, std::int32_t mode);
    // Socket 1: datagram, any address, the port; mode 1, options 81. Advertisements
    // arrive as its MessageReceived events.
    bool OpenDiscoverySocket(std::uint16_t port);
    bool CloseDiscoverySocket(bool wait);

    // Checks the tables' invariants (ids unique among open records, locks present);
    // for tests.
    bool Validate();

    const char* GetClassName() const override { return "Network::Qel_Session"; }
    std::uint32_t GetSize() const override { return sizeof(Qel_Session); }

private:
    // A record found under the read lock, with a use held until the end of the scope.
    class SocketUse {
    public:
        SocketUse(Qel_Session& session, std::int32_t id);
        SocketUse(Qel_Session& session, std::int32_t id, const Address& peer);
        ~SocketUse();
        SocketUse(const SocketUse&) = delete;
        SocketUse& operator=(const SocketUse&) = delete;
        Socket* operator->() const { return socket_; }
        Socket* Get() const { return socket_; }
        explicit operator bool() const { return socket_ != nullptr; }

    private:
        void Take(Socket* socket);
        Qel_Session& session_;
        Socket* socket_ = nullptr;
    };

    // The I/O thread's sockets of one pass: what it waits for on each.
    struct WatchedSocket {
        Socket* socket;
        short events;
    };

    // Runs visit on the record under the read lock; false when there is none.
    template <class Visit>
    bool VisitSocket(std::int32_t id, Visit visit);
    template <class Visit>
    bool VisitConnection(std::int32_t id, const Address& peer, Visit visit);
    // Lookups; the table lock must be held. Closing records are skipped.
    Socket* FindSocket(std::int32_t id);
    Socket* FindConnection(std::int32_t id, const Address& peer);
    // Marks the socket (peer null) or the connection closing and queues its close.
    bool RequestClose(std::int32_t id, const Address* peer, bool wait);
    void WaitForClose(bool& done);
    bool MakeLocks(Socket& socket);
    void DestroyLocks(Socket& socket);
    bool AcceptInto(Socket& listening, std::list<Socket>& fresh, Address& peer);
    bool ConnectBlocking(Socket& socket, const Address& address);
    // A send request for the I/O thread (a socket in queued mode).
    bool QueueSendRequest(std::int32_t id, std::int32_t type, const void* payload, std::int32_t size,
                          const Address& destination);
    // The message on the stream at once or into its outgoing queue; needs a use of the record.
    bool SendStream(Socket& target, std::int32_t type, const void* payload, std::int32_t size);
    // Queues the message to each of count destinations in the socket's datagram batch;
    // false when a destination was refused. Needs the table lock (read) held.
    bool QueueDatagrams(Socket& socket, std::int32_t type, const void* payload, std::int32_t size,
                        const Address* destinations, std::size_t count);
    bool ReceiveStream(Socket& socket, std::int32_t reportId, std::vector<NetworkEvent>& events, bool wait);
    bool ReceiveFromConnections(std::int32_t id, bool wait, std::vector<NetworkEvent>& events);
    bool ReceiveDatagrams(Socket& socket, std::vector<NetworkEvent>& events);
    // Reads the datagrams waiting with one call (Socket::ReceiveDatagrams) and appends
    // a message per datagram (none for one that is dropped; none at all without a
    // list). The number read, or -1 when nothing was (errno tells why). Needs the
    // receive mutex.
    std::int32_t ReceiveDatagramBatch(Socket& socket, std::vector<NetworkEvent>* events);
    NetworkEvent MakeEvent(NetworkEvent::Kind kind, std::int32_t socketId, Socket* extra, const Address& address,
                           MessageBuffer data, std::uint8_t flag);
    NetworkEvent MakeEvent(NetworkEvent::Kind kind, std::int32_t socketId, const Address& address,
                           std::uint8_t flag);
    // A use of a record found under the table lock; its release wakes a Close
    // waiting for the uses to end.
    void AddUse(Socket& socket);
    void ReleaseUse(Socket& socket);
    // Under the wait mutex, wakes every wait of the session.
    void SignalWaits();
    // Closes every record and drops the requests, once no other thread holds a use of
    // a record (the I/O thread has ended); the closed events into the list.
    void CloseAllRecords(std::vector<NetworkEvent>& closed);
    // Marks every record closing, so that no new use starts, and ends the traffic
    // of those in use.
    void StopAllRecords();
    void WaitForUsesToEnd();
    void DestroySessionLocks();
    void EndBroadcastThreads();

    // The I/O thread (Network_SessionIO.cpp).
    static void IOThread(PAL::Thread* thread);
    // False when the thread was asked to stop.
    bool RunPass(PAL::Thread* thread);
    void ServeCloseRequests(std::vector<NetworkEvent>& posts);
    void ServeConnectRequests(std::vector<NetworkEvent>& posts);
    void ServeSendRequests(std::vector<NetworkEvent>& posts);
    void WatchSockets();
    void Watch(Socket* socket, short events);
    // A listening socket whose back-off after a starved accept is over.
    static bool IsAccepting(const Socket& socket);
    // The events of the queue and those of this pass not yet posted pass the high mark.
    bool IsOverHighWater(const std::vector<NetworkEvent>& posts) const;
    void HandleReadable(Socket& socket, std::vector<NetworkEvent>& posts);
    void AcceptConnection(Socket& listening, std::vector<NetworkEvent>& posts);
    // A new connection under the admission limits: false when it must go at once.
    bool ApplyAdmissionLimits(Socket& connection);
    // Closes the connections that waited too long for admission.
    void CloseUnadmittedConnections();
    // The record leaves its table: it no longer waits for admission.
    void ForgetAdmission(Socket& record);
    void ReadStream(Socket& socket, std::vector<NetworkEvent>& posts);
    void ReadDatagram(Socket& socket, std::vector<NetworkEvent>& posts);
    void HandleWritable(Socket& socket, std::vector<NetworkEvent>& posts);
    void FinishConnect(Socket& socket, std::vector<NetworkEvent>& posts);
    void ServeOneSend(Socket& socket, std::vector<NetworkEvent>& posts);
    // Closes a table socket or a connection without waiting.
    void CloseRecord(Socket& socket);
    // Hands the socket what its outgoing queue and its datagram batch hold, as far as
    // it takes them without waiting: a message sent before the close is not lost to it.
    void FlushBeforeClose(Socket& socket);
    void FlushQueuedDatagrams(Socket& socket);
    void PostAll(std::vector<NetworkEvent>& posts, PAL::Thread* thread);
    // How long the pass waits for its sockets (ms): the time-out, or no wait at all
    // right after a pass that read or wrote a burst of messages.
    std::int32_t WaitTime();
    // Adds to the records the I/O thread has looked at.
    void CountExamined(std::size_t records);

    // The broadcast thread (Network_SessionBroadcast.cpp).
    static void BroadcastThread(PAL::Thread* thread);

    EventQueue queue_;
    std::atomic<bool> running_{false};
    bool passwordProtected_ = false;
    std::atomic<bool> listening_{false};
    std::int32_t listenBacklog_ = 0;
    Core::String hostName_;
    Core::String localAddressText_;
    Address localAddress_;
    Core::String name_;
    Core::String password_;
    std::list<Socket> sockets_;
    std::list<Socket> connections_;
    std::list<NetworkEvent> closeRequests_;
    std::list<NetworkEvent> connectRequests_;
    std::list<NetworkEvent> sendRequests_;
    PAL::Thread* ioThread_ = nullptr;
    // Raised by whatever gives the I/O thread work (a request, a socket to watch, bytes
    // left to write), so its wait ends at once instead of at the time-out.
    WakeSignal wake_;
    PAL::Thread* broadcastThread_ = nullptr;
    // Broadcast threads that have not ended yet; each lowers it as its last act.
    std::atomic<std::int32_t> broadcastThreads_{0};
    PAL::RWLock tableLock_ = nullptr;
    PAL::Mutex sessionMutex_ = nullptr;
    PAL::Condition sessionCondition_ = nullptr;
    // Set by the I/O thread, under the session mutex, as its last act.
    bool ioThreadEnded_ = false;
    std::int32_t ioTimeout_ = 1;
    EventHandler handler_ = nullptr;
    std::int32_t waitLimit_ = kDefaultWaitMilliseconds;
    // The I/O thread's own lists, kept between passes so that a pass allocates
    // nothing once they have grown: the sockets of the current pass in the order it
    // handles them, their poll entries, the events to post, the blocks of one read.
    std::vector<WatchedSocket> watches_;
    // Counts the I/O thread's passes; a record watched in this pass carries it.
    std::atomic<std::uint64_t> passNumber_{0};
    // Written by the I/O thread alone (CountExamined), read by any.
    std::atomic<std::uint64_t> recordsExamined_{0};
    std::vector<pollfd> pollHandles_;
    std::vector<NetworkEvent> posts_;
    std::vector<MessageBuffer> readBlocks_;
    // The I/O thread's: the messages this pass read (a stream's queued bytes written
    // count as two), and when a pass last moved any (ms, monotonic).
    std::uint32_t messagesMoved_ = 0;
    double lastMovedAt_ = -1.0e9;
    // The slots received messages travel in; abandoned when the session goes and
    // freed once the last message in flight is released.
    MessagePool* pool_ = MessagePool::Create();
    PAL::Mutex waitMutex_ = nullptr;
    PAL::Condition waitCondition_ = nullptr;
    // Uses of records held by all threads together.
    std::atomic<std::int32_t> usesHeld_{0};
    // Written by the owner, read by the I/O thread at each accept: guarded by the table lock.
    AdmissionLimits admissionLimits_;
    std::atomic<std::int32_t> waitingConnections_{0};
};

} // namespace Network
