/*
 * Creates, lists and destroys sessions; each listed session was allocated here and passed
 * Initialize, and removal always closes a session before deleting it.
 */
#include "network/Network_Manager.h"

#include "network/Network_Session.h"

#include <algorithm>

namespace Network {

Qel_Network_Manager::~Qel_Network_Manager()
{
    RemoveAllSessions();
    // Cleared only after every session is gone.
    started_ = false;
}

bool Qel_Network_Manager::Startup()
{
    // A second Startup changes nothing and reports false.
    if (started_) {
        return false;
    }
    started_ = true;
    return true;
}

Qel_Session* Qel_Network_Manager::CreateSession(const Core::String& name, const Core::String& password,
                                                bool passwordProtected, EventHandler handler,
                                                std::int32_t threadPriority, bool threadedDispatch,
                                                std::int32_t handlerThreads, std::int32_t idleSleepMilliseconds,
                                                std::int32_t ioTimeoutMilliseconds)
{
    auto* session = QEL_NEW Qel_Session();
    // A session whose Initialize fails is deleted at once and never listed, so the caller gets
    // null.
    if (!session->Initialize(name, password, passwordProtected, handler, threadPriority, threadedDispatch,
                             handlerThreads, idleSleepMilliseconds, ioTimeoutMilliseconds)) {
        delete session;
        return nullptr;
    }
    sessions_.push_back(session);
    return session;
}

bool Qel_Network_Manager::RemoveSession(Qel_Session* session)
{
    const auto found = std::find(sessions_.begin(), sessions_.end(), session);
    // Close is tried only after the session is found; when it returns false the session stays
    // listed and undeleted.
    if (session == nullptr || found == sessions_.end() || !session->Close()) {
        return false;
    }
    sessions_.erase(found);
    delete session;
    return true;
}

void Qel_Network_Manager::RemoveAllSessions()
{
    // Unlike RemoveSession, Close's result is ignored here: every session is deleted whether it
    // closed or not.
    for (Qel_Session* session : sessions_) {
        session->Close();
        delete session;
    }
    sessions_.clear();
}

} // namespace Network
