#pragma once

#include "network/Network_Address.h"
#include "network/Network_MessageReader.h"
#include "pal/PAL_ThreadManager.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Network {

// One socket of a session with its buffers, locks and connection state. Only
// this class makes socket calls. Records live in the session's tables at fixed
// addresses (they are neither copied nor moved). The session creates and
// destroys the three mutexes; the record only uses them:
// - the receive mutex guards the receive buffer and the message reader;
// - the send mutex guards the send buffer, the outgoing queue and the datagram batch;
// - the use mutex guards the use count.
// The flags, the mode and the options are atomic: the session's threads read
// them without a lock; the remote address is written under the table's write lock.
class Socket {
public:
    enum Kind : std::int32_t { kNone = -1, kStream = 1, kDatagram = 2 };
    enum Buffer : std::int32_t { kReceiveBuffer = 0, kSendBuffer = 1 };

    // Option bits, applied in rising order.
    enum Option : std::int32_t {
        kBroadcast = 1,
        kDebug = 2,
        kDontRoute = 4,
        kKeepAlive = 8,
        kReuseAddress = 16,
        kNoDelay = 32,
        kNonBlocking = 64,
        // Stream sockets only: closing lingers (SO_LINGER on, kLingerSeconds).
        kLinger = 128,
    };
    static constexpr std::int32_t kLingerSeconds = 1;

    // Mode bits: how the session serves the socket.
    enum Mode : std::int32_t { kServedByIOThread = 1, kQueuedSends = 2 };

    // What a stream send left behind. Bytes the socket did not take wait in the
    // outgoing queue; a queue above kMaxOutgoingBytes means the peer stopped reading.
    static constexpr std::size_t kMaxOutgoingBytes = 8 * 1024 * 1024;
    enum class SendOutcome { kSent, kQueued, kFailed, kOverflow };
    // A stream send that follows the previous one within this time (ms) is part of
    // a burst: it joins the outgoing queue, and the I/O thread writes the burst with
    // one system call instead of one per message. A lone message goes out at once.
    static constexpr double kBurstWindowMilliseconds = 0.01;

    enum class ConnectOutcome { kConnected, kInProgress, kFailed };

    // Lets tests keep every connect and datagram inside a range of addresses: a
    // destination the check refuses fails as unreachable. Null (the default) checks nothing.
    using DestinationCheck = bool (*)(const Address& destination);
    static void SetDestinationCheck(DestinationCheck check);
    // Makes the next datagram receive of the process fail with this errno value
    // (tests of the reset rules; Linux reports no reset on an unconnected UDP socket).
    static void InjectReceiveError(int error);
    // The error codes that mean the peer aborted or reset the connection.
    static bool IsResetError(int error);

    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // True without action when a handle is held. Otherwise a socket of the kind, the
    // option bits applied (before binding: reuse-address acts only then), bound to
    // the address; false, leaving nothing open, on the first failure.
    bool Create(Kind kind, const Address& address, std::int32_t options);
    // True when there is no handle; false (handle kept) when close fails.
    bool Close();
    // Ends both directions at once while another thread still uses the handle;
    // Close follows when the uses are released.
    void Shutdown();
    bool Listen(std::int32_t backlog);
    // Accepts one connection into an empty record (stream kind, this socket's option
    // bits applied, which the system does not pass on); the peer into the address.
    bool Accept(Socket& connection, Address& peer);
    ConnectOutcome Connect(const Address& address);
    // The pending error of a non-blocking connect (0: connected).
    int TakeConnectError();
    // True once the socket is readable (or writable) within the time; 0 ms only looks.
    bool WaitReadable(std::int32_t milliseconds) const;
    bool WaitWritable(std::int32_t milliseconds) const;
    // Bytes waiting to be read; 0 also on error.
    std::int32_t GetWaitingBytes() const;
    // Listen succeeded on the handle held (the I/O thread asks every pass, so no system call).
    bool IsListening() const { return listening_.load(std::memory_order_acquire); }

    // The largest datagram the system can deliver; a receive buffer this size takes any whole.
    static constexpr std::int32_t kMaxDatagramBytes = 64 * 1024;
    // The most datagrams one ReceiveDatagrams call takes: a burst a sender handed the
    // system in one call comes in one call.
    static constexpr std::int32_t kDatagramsPerReceive = 64;

    // The system calls; -1 without a handle, buffer or positive size.
    std::int32_t Receive(void* buffer, std::int32_t size);
    std::int32_t SendTo(const void* data, std::int32_t length, const Address& address);

    // Datagrams leave in batches: each is queued whole, and the batch goes to the
    // system with one call per kDatagramsPerSend datagrams. The most one batch holds.
    static constexpr std::int32_t kDatagramsPerSend = 64;
    // Room for one datagram of length bytes to the destination at the end of the
    // batch, for the caller to write the message into; null for a destination the
    // check refuses (errno ENETUNREACH). Needs the send mutex.
    std::uint8_t* QueueDatagram(std::int32_t length, const Address& destination);
    bool IsDatagramBatchFull() const { return batch_.size() >= static_cast<std::size_t>(kDatagramsPerSend); }
    bool HasQueuedDatagrams() const { return queuedDatagrams_.load(std::memory_order_acquire); }
    // Hands the system every queued datagram. A datagram the system refuses is
    // dropped, as a lost datagram is. Needs the send mutex.
    void FlushDatagrams();
    // The datagrams waiting, up to kDatagramsPerReceive, in one system call that
    // never waits: datagram i lands in the receive buffer at i * kMaxDatagramBytes
    // (GetBuffer, grown as needed; only the pages written are touched), its size in
    // sizes[i] and its sender in senders[i]. The number received, or -1 (errno
    // EAGAIN when nothing is there). Needs the receive mutex.
    std::int32_t ReceiveDatagrams(std::int32_t* sizes, sockaddr_in* senders);

    // A whole message on a stream socket: after what is queued or within a burst
    // into the outgoing queue (kQueued: the I/O thread must be woken to write it),
    // else at once, and what the socket does not take now goes to the queue too.
    // Never blocks. Needs the send mutex.
    SendOutcome SendWhole(const std::uint8_t* data, std::int32_t length);
    // Writes queued bytes until the socket takes no more; false when the peer is
    // gone. Needs the send mutex.
    bool FlushOutgoing();
    bool HasOutgoing() const { return outgoingBytes_.load(std::memory_order_acquire) > 0; }

    // Receives what is waiting into the reader and extracts every whole message
    // (into slots of the pool when one is given). True when the stream ended: the
    // peer closed or reset it, or it carried a header that cannot be framed or
    // announces more than the reader's limit. Needs the receive mutex.
    bool ReadMessages(std::vector<MessageBuffer>& messages, MessagePool* pool = nullptr);
    MessageReader& GetReader() { return reader_; }

    // At least size bytes in the buffer; growing loses its contents.
    bool EnsureBuffer(std::uint32_t size, Buffer which);
    std::uint8_t* GetBuffer(Buffer which) { return which == kReceiveBuffer ? receiveBuffer_.get() : sendBuffer_.get(); }

    // Sets every option bit from 1 to 128: on when in bits, off when not. False at the first failure.
    bool SetOptions(std::int32_t bits);

    void AddUse();
    void ReleaseUse();
    std::int32_t GetUseCount();

    int GetHandle() const { return handle_; }
    Kind GetKind() const { return kind_; }
    std::int32_t GetID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }
    std::int32_t GetMode() const { return mode_.load(std::memory_order_acquire); }
    void SetMode(std::int32_t mode) { mode_.store(mode, std::memory_order_release); }
    std::int32_t GetOptions() const { return options_.load(std::memory_order_acquire); }
    // The bound address as the system reports it when there is a handle.
    Address GetLocalAddress() const;
    void SetLocalAddress(const Address& address) { localAddress_ = address; }
    const Address& GetRemoteAddress() const { return remoteAddress_; }
    void SetRemoteAddress(const Address& address) { remoteAddress_ = address; }

    bool IsAccepted() const { return accepted_; }
    bool IsConnecting() const { return connecting_.load(std::memory_order_acquire); }
    void SetConnecting(bool value) { connecting_.store(value, std::memory_order_release); }
    bool IsConnected() const { return connected_.load(std::memory_order_acquire); }
    void SetConnected(bool value) { connected_.store(value, std::memory_order_release); }
    bool IsClosing() const { return closing_.load(std::memory_order_acquire); }
    void SetClosing() { closing_.store(true, std::memory_order_release); }

    PAL::Mutex receiveMutex = nullptr;
    PAL::Mutex sendMutex = nullptr;
    PAL::Mutex useMutex = nullptr;
    // The messages of one read on a thread other than the I/O thread, kept so that
    // their list does not allocate each time; guarded by the receive mutex.
    std::vector<MessageBuffer> receivedBlocks;
    // The I/O thread's alone: the pass that last watched the record, and its entry then.
    std::uint64_t watchPass = 0;
    std::size_t watchIndex = 0;
    // A connection accepted under admission limits: cleared until its owner admits it
    // (Qel_Session::AdmitConnection), and when it was accepted (ms, monotonic).
    std::atomic<bool> admitted{true};
    double acceptedAt = 0.0;
    // A listening socket, the I/O thread's alone: after an accept failed for want of
    // descriptors or memory, it is not watched until this time (ms, monotonic), and
    // the failure is reported once until an accept succeeds again.
    double acceptResumeAt = 0.0;
    bool acceptStarved = false;

private:
    int handle_ = -1;
    Kind kind_ = kNone;
    std::unique_ptr<std::uint8_t[]> receiveBuffer_;
    std::unique_ptr<std::uint8_t[]> sendBuffer_;
    std::uint32_t receiveCapacity_ = 0;
    std::uint32_t sendCapacity_ = 0;
    std::int32_t id_ = -1;
    std::atomic<std::int32_t> mode_{0};
    std::atomic<std::int32_t> options_{0};
    Address localAddress_;
    std::int32_t useCount_ = 0;
    bool accepted_ = false;
    std::atomic<bool> connecting_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> listening_{false};
    Address remoteAddress_;
    MessageReader reader_;
    // Bytes of messages the socket has not taken yet, from outgoingStart_ on.
    std::vector<std::uint8_t> outgoing_;
    std::size_t outgoingStart_ = 0;
    std::atomic<std::size_t> outgoingBytes_{0};
    // When the last stream send was asked for (ms, monotonic); guarded by the send mutex.
    double lastSendTime_ = -1.0e9;
    // The datagram batch: the messages one after the other, and where each lies and goes.
    struct QueuedDatagram {
        std::size_t offset;
        std::size_t length;
        sockaddr_in destination;
    };
    std::vector<std::uint8_t> batchBytes_;
    std::vector<QueuedDatagram> batch_;
    std::atomic<bool> queuedDatagrams_{false};
};

} // namespace Network
