#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_NetworkEvent.h"

#include <cstdint>
#include <vector>

namespace Network {

class Qel_Session;

// Starts the socket layer and owns the sessions it creates. Linux needs no
// start-up; the manager keeps its results (a second Startup is refused).
class Qel_Network_Manager : public Core::Object {
public:
    // Closes and deletes every session.
    ~Qel_Network_Manager() override;

    bool Startup();
    bool IsStarted() const { return started_; }

    // A new initialised session (Qel_Session::Initialize takes the same values), or null.
    Qel_Session* CreateSession(const Core::String& name, const Core::String& password, bool passwordProtected,
                               EventHandler handler, std::int32_t threadPriority, bool threadedDispatch,
                               std::int32_t handlerThreads, std::int32_t idleSleepMilliseconds,
                               std::int32_t ioTimeoutMilliseconds);
    // Closes and deletes one of this manager's sessions; false for null, a foreign
    // session, or one that is not running (it stays listed).
    bool RemoveSession(Qel_Session* session);
    void RemoveAllSessions();
    const std::vector<Qel_Session*>& GetSessions() const { return sessions_; }

    const char* GetClassName() const override { return "Network::Qel_Network_Manager"; }
    std::uint32_t GetSize() const override { return sizeof(Qel_Network_Manager); }

private:
    bool started_ = false;
    std::vector<Qel_Session*> sessions_;
};

} // namespace Network
