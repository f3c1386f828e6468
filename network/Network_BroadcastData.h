#pragma once

#include "core/Core_Object.h"
#include "network/Network_MessageBuffer.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstdint>

namespace Network {

class Socket;

// What a session's broadcast thread works with. The thread owns it from its start
// and frees it, message, mutex and condition included, when it ends. The mutex
// guards the message and orders the thread's sends against the owner's payload
// changes and stop: the thread tests its stop request under it before every send,
// and waits out the interval on the condition, which the stop signals.
class Qel_Broadcast_Data : public Core::Object {
public:
    ~Qel_Broadcast_Data() override;

    // Socket 0's record in the session's table; the thread reads its handle and remote address.
    Socket* socket = nullptr;
    PAL::Mutex mutex = nullptr;
    // Signalled, under the mutex, when the thread is asked to stop.
    PAL::Condition stopped = nullptr;
    // The message, header and payload.
    MessageBuffer message;
    std::int32_t intervalMilliseconds = 0;
    // The session's count of broadcast threads still running; the thread lowers it,
    // under the session's wait mutex, and signals its wait condition as its last act.
    std::atomic<std::int32_t>* running = nullptr;
    PAL::Mutex sessionWaitMutex = nullptr;
    PAL::Condition sessionWaitCondition = nullptr;

    const char* GetClassName() const override { return "Network::Qel_Broadcast_Data"; }
    std::uint32_t GetSize() const override { return sizeof(Qel_Broadcast_Data); }
};

} // namespace Network
