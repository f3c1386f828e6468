/*
 * Runs the stdin command loop that peer programs share. The constructor installs IsLoopback as the
 * socket destination check and sets the local host address. ServeCommands then alternates a wait
 * of up to 5 ms for input with one frame callback. Bytes read are buffered until whole lines, each
 * routed to a command by its first word through Dispatch.
 */
#include "tests/zorvex/network/PeerLoop.h"

#include "network/Network_LocalHost.h"
#include "network/Network_Socket.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <iostream>

namespace NetLayerTest {

namespace {

bool IsLoopback(const Network::Address& destination)
{
    return destination.GetByte(1) == 127;
}

// False on "quit".
bool Dispatch(const Commands& commands, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "quit") {
        return false;
    }
    const auto found = commands.find(command);
    if (found == commands.end()) {
        // An empty line gives an empty word, so it is answered "unknown " unless the map has an
        // empty key.
        Say("unknown " + command);
    } else {
        found->second(words);
    }
    return true;
}

} // namespace

void Say(const std::string& line)
{
    std::cout << line << std::endl;
}

PeerProgram::PeerProgram()
{
    Network::Socket::SetDestinationCheck(&IsLoopback);
    Network::LocalHost::SetAddress("127.0.0.1");
}

void PeerProgram::ServeCommands(const Commands& commands, const std::function<void(float dt)>& frame)
{
    using Clock = std::chrono::steady_clock;
    Say("ready");
    std::string pending;
    auto last = Clock::now();
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // Waits at most 5 ms, so frames keep running while no input comes.
        if (poll(&input, 1, 5) == 1) {
            char chunk[512];
            const ssize_t count = read(STDIN_FILENO, chunk, sizeof(chunk));
            // Zero means end of input and a negative count a read error; both end the loop.
            if (count <= 0) {
                return;
            }
            pending.append(chunk, static_cast<std::size_t>(count));
            // One chunk may hold several lines or end in part of one; the part stays in pending
            // until its newline arrives.
            for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (!Dispatch(commands, line)) {
                    return;
                }
            }
        }
        const auto now = Clock::now();
        // Runs after every pass, with or without input, so dt is the real time since the last
        // frame.
        frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

} // namespace NetLayerTest
