/*
 * Wraps one IPv4 socket descriptor and the state the session's I/O thread needs around it. Create
 * binds a new descriptor with the requested option bits, and Listen, Accept and Connect move a
 * stream socket into its listening or connected state. Outgoing data either goes straight to the
 * system or waits in a per-socket queue that FlushDatagrams or FlushOutgoing drains once the
 * socket is writable. Incoming datagrams are read in batches into one receive buffer, and stream
 * bytes into reader_, which turns them into messages. The destination check and the injected
 * receive error are process-wide atomics that every socket consults.
 */
#include "network/Network_Socket.h"

#include "core/Core_Time.h"
#include "network/Network_Message.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Network {

namespace {

// Null lets every destination through; Connect, SendTo and QueueDatagram consult it before they
// touch the system.
std::atomic<Socket::DestinationCheck> destinationCheck{nullptr};
// A one-shot error: the next ReceiveDatagrams call on any socket swaps it back to 0 and reports
// it, so it fires once.
std::atomic<int> injectedReceiveError{0};

// A single read takes at most this much; the rest waits for the next pass. It keeps
// a reader's buffer near its largest message and bounds the events one read of a
// stream of small messages makes.
constexpr std::uint32_t kMaxReadBytes = 128 * 1024;
// The least room a stream read offers.
constexpr std::uint32_t kReadChunkBytes = 64 * 1024;

// The hook is loaded once, so a concurrent SetDestinationCheck cannot change it between the null
// test and the call.
bool IsDestinationAllowed(const Address& destination)
{
    const Socket::DestinationCheck check = destinationCheck.load();
    return check == nullptr || check(destination);
}

bool SetFlag(int handle, int level, int name, bool on)
{
    // Linux takes an int where the system this protocol began on took one byte.
    const int value = on ? 1 : 0;
    return setsockopt(handle, level, name, &value, sizeof(value)) == 0;
}

// Read-modify-write of the file status flags; if F_GETFL fails, nothing is changed and false comes
// back.
bool SetNonBlocking(int handle, bool on)
{
    const int flags = fcntl(handle, F_GETFL, 0);
    return flags >= 0 && fcntl(handle, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// On lingers for kLingerSeconds; off clears l_onoff, so the seconds are ignored.
bool SetLinger(int handle, bool on)
{
    const linger value{on ? 1 : 0, on ? Socket::kLingerSeconds : 0};
    return setsockopt(handle, SOL_SOCKET, SO_LINGER, &value, sizeof(value)) == 0;
}

// Maps one option bit to its system call. Unknown bits report success so they never fail
// ApplyOptions, and linger on a datagram socket succeeds without a call.
bool SetOption(int handle, std::int32_t bit, bool on, bool stream)
{
    switch (bit) {
    case Socket::kBroadcast:
        return SetFlag(handle, SOL_SOCKET, SO_BROADCAST, on);
    case Socket::kDebug:
        return SetFlag(handle, SOL_SOCKET, SO_DEBUG, on);
    case Socket::kDontRoute:
        return SetFlag(handle, SOL_SOCKET, SO_DONTROUTE, on);
    case Socket::kKeepAlive:
        return SetFlag(handle, SOL_SOCKET, SO_KEEPALIVE, on);
    case Socket::kReuseAddress:
        return SetFlag(handle, SOL_SOCKET, SO_REUSEADDR, on);
    case Socket::kNoDelay:
        // A datagram socket has no such option: asking it off there is already true.
        return (!stream && !on) || SetFlag(handle, IPPROTO_TCP, TCP_NODELAY, on);
    case Socket::kNonBlocking:
        return SetNonBlocking(handle, on);
    case Socket::kLinger:
        return !stream || SetLinger(handle, on);
    default:
        return true;
    }
}

// Sets the bits present (all == false) or every bit on or off (all == true), in rising order.
bool ApplyOptions(int handle, std::int32_t bits, bool all, bool stream)
{
    // Walks bits 1, 2, 4 and so on up to kLinger, so higher bits are never applied. With bits
    // 0b101, all false sets bits 1 and 4 only, while all true also clears bit 2; the first failure
    // stops the walk, leaving later bits untouched.
    for (std::int32_t bit = 1; bit <= Socket::kLinger; bit <<= 1) {
        const bool on = (bits & bit) != 0;
        if ((on || all) && !SetOption(handle, bit, on, stream)) {
            return false;
        }
    }
    return true;
}

// Every address handed to the system is a sockaddr_in, so only IPv4 is spoken.
socklen_t AddressLength()
{
    return static_cast<socklen_t>(sizeof(sockaddr_in));
}

} // namespace

void Socket::SetDestinationCheck(DestinationCheck check)
{
    destinationCheck.store(check);
}

void Socket::InjectReceiveError(int error)
{
    injectedReceiveError.store(error);
}

bool Socket::IsResetError(int error)
{
    return error == ECONNRESET || error == ECONNABORTED || error == EPIPE;
}

// Close returns at once when the descriptor is already gone, so an explicit Close before
// destruction is harmless.
Socket::~Socket()
{
    Close();
}

// An open socket is left as it is and reports success, even for another kind or other options.
bool Socket::Create(Kind kind, const Address& address, std::int32_t options)
{
    if (handle_ >= 0) {
        return true;
    }
    if (kind != kStream && kind != kDatagram) {
        return false;
    }
    const int handle = socket(AF_INET, kind == kStream ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (handle < 0) {
        return false;
    }
    // On an option or bind failure the new descriptor is closed and handle_ stays negative, so the
    // object remains closed.
    if (!ApplyOptions(handle, options, false, kind == kStream) ||
        bind(handle, reinterpret_cast<const sockaddr*>(&address.GetSocketAddress()), AddressLength()) != 0) {
        close(handle);
        return false;
    }
    handle_ = handle;
    kind_ = kind;
    options_.store(options);
    // Read back after bind, so a bind to port 0 records the port the system picked.
    localAddress_ = GetLocalAddress();
    return true;
}

bool Socket::SetOptions(std::int32_t bits)
{
    if (handle_ < 0) {
        return false;
    }
    // Stored before applying, so the recorded bits are the requested ones even when a later bit
    // fails; all == true turns every known bit explicitly on or off.
    options_.store(bits);
    return ApplyOptions(handle_, bits, true, kind_ == kStream);
}

bool Socket::Close()
{
    if (handle_ < 0) {
        return true;
    }
    // EINTR counts as closed because Linux releases the descriptor even then; any other error
    // keeps handle_, so the caller can try again on a later pass.
    if (close(handle_) != 0 && errno != EINTR) {
        return false;
    }
    handle_ = -1;
    kind_ = kNone;
    listening_.store(false, std::memory_order_release);
    return true;
}

// Stops traffic both ways but keeps the descriptor number owned, so the system cannot hand it to
// another socket while uses are held.
void Socket::Shutdown()
{
    if (handle_ >= 0) {
        shutdown(handle_, SHUT_RDWR);
    }
}

bool Socket::Listen(std::int32_t backlog)
{
    if (handle_ < 0 || listen(handle_, backlog) != 0) {
        return false;
    }
    // Set only after listen succeeded; Close clears it again.
    listening_.store(true, std::memory_order_release);
    return true;
}

bool Socket::Accept(Socket& connection, Address& peer)
{
    if (handle_ < 0) {
        return false;
    }
    // Cleared first, so a failed accept leaves an empty peer rather than a stale one.
    peer = Address();
    socklen_t length = AddressLength();
    const int handle = accept(handle_, reinterpret_cast<sockaddr*>(&peer.GetSocketAddress()), &length);
    if (handle < 0) {
        return false;
    }
    // The connection inherits the listening socket's bits, applying only those set; on failure the
    // new descriptor is closed and nothing in connection changes.
    if (!ApplyOptions(handle, GetOptions(), false, true)) {
        close(handle);
        return false;
    }
    connection.handle_ = handle;
    connection.kind_ = kStream;
    connection.options_.store(GetOptions());
    connection.accepted_ = true;
    return true;
}

Socket::ConnectOutcome Socket::Connect(const Address& address)
{
    if (handle_ < 0) {
        return ConnectOutcome::kFailed;
    }
    // A refused destination looks like a system failure: ENETUNREACH in errno and kFailed.
    if (!IsDestinationAllowed(address)) {
        errno = ENETUNREACH;
        return ConnectOutcome::kFailed;
    }
    const auto* target = reinterpret_cast<const sockaddr*>(&address.GetSocketAddress());
    int result = connect(handle_, target, AddressLength());
    if (result != 0 && errno == ECONNABORTED) {
        // Linux answers the first connect after a failed non-blocking one with the
        // end of that attempt; the next one starts afresh.
        result = connect(handle_, target, AddressLength());
    }
    if (result == 0) {
        return ConnectOutcome::kConnected;
    }
    // On a non-blocking socket EINPROGRESS or EAGAIN means the attempt continues, and its end
    // shows later as writability read through TakeConnectError.
    return errno == EINPROGRESS || errno == EAGAIN ? ConnectOutcome::kInProgress : ConnectOutcome::kFailed;
}

int Socket::TakeConnectError()
{
    int error = 0;
    socklen_t length = sizeof(error);
    // SO_ERROR returns and clears the pending error, so a second call reports 0. A closed socket
    // or failed query gives errno, or EBADF when errno is 0, never 0.
    if (handle_ < 0 || getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno != 0 ? errno : EBADF;
    }
    return error;
}

namespace {

bool WaitFor(int handle, short events, std::int32_t milliseconds)
{
    if (handle < 0) {
        return false;
    }
    pollfd entry{handle, events, 0};
    // A negative wait is raised to 0, so it polls instead of blocking forever; true whenever the
    // entry reports anything, error or hangup included.
    return poll(&entry, 1, std::max(milliseconds, 0)) == 1;
}

} // namespace

bool Socket::WaitReadable(std::int32_t milliseconds) const
{
    return WaitFor(handle_, POLLIN, milliseconds);
}

bool Socket::WaitWritable(std::int32_t milliseconds) const
{
    return WaitFor(handle_, POLLOUT, milliseconds);
}

std::int32_t Socket::GetWaitingBytes() const
{
    int waiting = 0;
    // A closed socket or failed ioctl reads as 0, the same as nothing waiting.
    if (handle_ < 0 || ioctl(handle_, FIONREAD, &waiting) != 0) {
        return 0;
    }
    return waiting;
}


std::int32_t Socket::Receive(void* buffer, std::int32_t size)
{
    if (handle_ < 0 || buffer == nullptr || size <= 0) {
        return -1;
    }
    return static_cast<std::int32_t>(recv(handle_, buffer, static_cast<std::size_t>(size), 0));
}

std::int32_t Socket::ReceiveDatagrams(std::int32_t* sizes, sockaddr_in* senders)
{
    if (handle_ < 0 || sizes == nullptr || senders == nullptr) {
        return -1;
    }
    // Checked before any system call, so the injected error replaces a real receive.
    if (const int injected = injectedReceiveError.exchange(0); injected != 0) {
        errno = injected;
        return -1;
    }
    // One buffer is cut into kDatagramsPerReceive slots of kMaxDatagramBytes: datagram 2 lands at
    // offset 2 * kMaxDatagramBytes and its sender in senders[2]. Both caller arrays need
    // kDatagramsPerReceive entries.
    EnsureBuffer(static_cast<std::uint32_t>(kMaxDatagramBytes * kDatagramsPerReceive), kReceiveBuffer);
    mmsghdr headers[kDatagramsPerReceive] = {};
    iovec slices[kDatagramsPerReceive] = {};
    for (std::int32_t index = 0; index < kDatagramsPerReceive; ++index) {
        slices[index] = {receiveBuffer_.get() + static_cast<std::size_t>(index) * kMaxDatagramBytes,
                         static_cast<std::size_t>(kMaxDatagramBytes)};
        msghdr& header = headers[index].msg_hdr;
        header.msg_name = &senders[index];
        header.msg_namelen = AddressLength();
        header.msg_iov = &slices[index];
        header.msg_iovlen = 1;
    }
    // MSG_DONTWAIT returns whatever is queued now; sizes is filled only for the count returned,
    // and -1 leaves it alone.
    const int received = recvmmsg(handle_, headers, kDatagramsPerReceive, MSG_DONTWAIT, nullptr);
    for (int index = 0; index < received; ++index) {
        sizes[index] = static_cast<std::int32_t>(headers[index].msg_len);
    }
    return received;
}

std::int32_t Socket::SendTo(const void* data, std::int32_t length, const Address& address)
{
    if (handle_ < 0 || data == nullptr || length < 0) {
        return -1;
    }
    if (!IsDestinationAllowed(address)) {
        errno = ENETUNREACH;
        return -1;
    }
    // MSG_NOSIGNAL turns a write to a reset peer into an EPIPE error instead of a signal.
    return static_cast<std::int32_t>(sendto(handle_, data, static_cast<std::size_t>(length), MSG_NOSIGNAL,
                                            reinterpret_cast<const sockaddr*>(&address.GetSocketAddress()),
                                            AddressLength()));
}

std::uint8_t* Socket::QueueDatagram(std::int32_t length, const Address& destination)
{
    if (!IsDestinationAllowed(destination)) {
        errno = ENETUNREACH;
        return nullptr;
    }
    // Entries keep offsets, not pointers, because the resize may move the bytes; the returned
    // pointer is for filling now and stays valid only until the next QueueDatagram.
    const std::size_t offset = batchBytes_.size();
    batchBytes_.resize(offset + static_cast<std::size_t>(length));
    batch_.push_back({offset, static_cast<std::size_t>(length), destination.GetSocketAddress()});
    queuedDatagrams_.store(true, std::memory_order_release);
    return batchBytes_.data() + offset;
}

void Socket::FlushDatagrams()
{
    mmsghdr headers[kDatagramsPerSend];
    iovec slices[kDatagramsPerSend];
    // Sends in groups of kDatagramsPerSend: if sendmmsg takes 3 of 8, the next call starts at the
    // fourth. EINTR retries the same group, EAGAIN ends the flush.
    for (std::size_t first = 0; first < batch_.size() && handle_ >= 0;) {
        const std::size_t count = std::min(batch_.size() - first, static_cast<std::size_t>(kDatagramsPerSend));
        for (std::size_t index = 0; index < count; ++index) {
            QueuedDatagram& datagram = batch_[first + index];
            slices[index] = {batchBytes_.data() + datagram.offset, datagram.length};
            headers[index] = {};
            headers[index].msg_hdr.msg_name = &datagram.destination;
            headers[index].msg_hdr.msg_namelen = AddressLength();
            headers[index].msg_hdr.msg_iov = &slices[index];
            headers[index].msg_hdr.msg_iovlen = 1;
        }
        const int sent = sendmmsg(handle_, headers, static_cast<unsigned>(count), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking socket takes no more now.
            break;
        }
        // When the first datagram of the call failed, it alone is dropped.
        first += sent > 0 ? static_cast<std::size_t>(sent) : 1;
    }
    // The queue is emptied whether or not every datagram went.
    batchBytes_.clear();
    batch_.clear();
    queuedDatagrams_.store(false, std::memory_order_release);
}

Socket::SendOutcome Socket::SendWhole(const std::uint8_t* data, std::int32_t length)
{
    if (handle_ < 0 || data == nullptr || length <= 0) {
        return SendOutcome::kFailed;
    }
    const double now = Core::GetTimeHighResolution();
    // Sends close together count as a burst: the data joins the queue, to go in one write when the
    // I/O thread finds the socket writable.
    const bool inBurst = now - lastSendTime_ < kBurstWindowMilliseconds;
    lastSendTime_ = now;
    std::size_t sent = 0;
    // Anything already queued must go first, so a direct send here would reorder the stream.
    if (!HasOutgoing() && !inBurst) {
        const ssize_t result = send(handle_, data, static_cast<std::size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (result < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return SendOutcome::kFailed;
        }
        sent = result > 0 ? static_cast<std::size_t>(result) : 0;
        if (sent == static_cast<std::size_t>(length)) {
            return SendOutcome::kSent;
        }
    }
    const std::size_t rest = static_cast<std::size_t>(length) - sent;
    // With 10 bytes pending and 20 left over, the limit applies to 30; on overflow nothing is
    // queued.
    if (outgoingBytes_.load() + rest > kMaxOutgoingBytes) {
        return SendOutcome::kOverflow;
    }
    outgoing_.insert(outgoing_.end(), data + sent, data + length);
    outgoingBytes_.store(outgoing_.size() - outgoingStart_, std::memory_order_release);
    return SendOutcome::kQueued;
}

bool Socket::FlushOutgoing()
{
    // Writes from outgoingStart_ until the queue is empty or the socket takes no more; only a hard
    // error returns false.
    while (outgoingStart_ < outgoing_.size()) {
        const ssize_t result = send(handle_, outgoing_.data() + outgoingStart_, outgoing_.size() - outgoingStart_,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (result < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                break;
            }
            return false;
        }
        outgoingStart_ += static_cast<std::size_t>(result);
    }
    if (outgoingStart_ == outgoing_.size()) {
        outgoing_.clear();
        outgoingStart_ = 0;
    } else if (outgoingStart_ > outgoing_.size() / 2) {
        // Written bytes leave the front once they are the larger part, so a queue
        // that never empties does not keep them all.
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(outgoingStart_));
        outgoingStart_ = 0;
    }
    // Republished for threads that ask HasOutgoing without the send mutex.
    outgoingBytes_.store(outgoing_.size() - outgoingStart_, std::memory_order_release);
    return true;
}

bool Socket::ReadMessages(std::vector<MessageBuffer>& messages, MessagePool* pool)
{
    // Reads straight into the reader, room for the rest of the message under way
    // (within the chunk limits), until the socket has nothing more or a read's limit
    // is reached: one system call per read, not a size query first.
    std::uint32_t total = 0;
    for (;;) {
        // Missing 10 bytes asks for 64 KiB; missing 200 KiB asks for 128 KiB.
        const std::uint32_t wanted = std::clamp(reader_.GetMissingBytes(), kReadChunkBytes, kMaxReadBytes);
        std::uint8_t* space = reader_.Reserve(wanted);
        // Bounded by what this call has left, so one call never reads more than kMaxReadBytes in
        // total.
        const std::uint32_t room = std::min(reader_.GetFreeSpace(), kMaxReadBytes - total);
        const ssize_t received = recv(handle_, space, room, MSG_DONTWAIT);
        if (received == 0) {
            // Reported readable with nothing to read: the peer closed.
            return true;
        }
        if (received < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return true;
            }
            break;
        }
        reader_.Commit(static_cast<std::uint32_t>(received));
        total += static_cast<std::uint32_t>(received);
        // A short read means the socket is drained for now.
        if (static_cast<std::uint32_t>(received) < room || total >= kMaxReadBytes) {
            break;
        }
    }
    // A false from the reader's Extract is reported as an ended stream, like a closed peer.
    return !reader_.Extract(messages, pool);
}

bool Socket::EnsureBuffer(std::uint32_t size, Buffer which)
{
    std::unique_ptr<std::uint8_t[]>& buffer = which == kReceiveBuffer ? receiveBuffer_ : sendBuffer_;
    std::uint32_t& capacity = which == kReceiveBuffer ? receiveCapacity_ : sendCapacity_;
    if (size <= capacity) {
        return true;
    }
    // Grows only and keeps no old contents.
    buffer.reset(new std::uint8_t[size]);
    capacity = size;
    return true;
}

// Counts threads working with the record; the session defers closing while the count is above 0.
// If the mutex cannot be taken the count is unchanged, and GetUseCount then reads 0.
void Socket::AddUse()
{
    if (PAL::ThreadManager::LockMutex(useMutex)) {
        ++useCount_;
        PAL::ThreadManager::UnlockMutex(useMutex);
    }
}

void Socket::ReleaseUse()
{
    if (PAL::ThreadManager::LockMutex(useMutex)) {
        --useCount_;
        PAL::ThreadManager::UnlockMutex(useMutex);
    }
}

std::int32_t Socket::GetUseCount()
{
    std::int32_t count = 0;
    if (PAL::ThreadManager::LockMutex(useMutex)) {
        count = useCount_;
        PAL::ThreadManager::UnlockMutex(useMutex);
    }
    return count;
}

Address Socket::GetLocalAddress() const
{
    // A copy: several threads may ask at once.
    Address address = localAddress_;
    socklen_t length = AddressLength();
    if (handle_ >= 0 &&
        getsockname(handle_, reinterpret_cast<sockaddr*>(&address.GetSocketAddress()), &length) == 0) {
        address.UpdateHostName();
    }
    return address;
}

} // namespace Network
