#pragma once

#include "core/Core_Initializer.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace NetLayerTest {

// A peer program's commands by their first word; each is handed the rest of its line.
using Commands = std::map<std::string, std::function<void(std::istringstream& arguments)>>;

// Writes one answer line on stdout, flushed.
void Say(const std::string& line);

// The frame of every peer program, made first in main and kept for its life: the core
// initialised, only addresses in 127.0.0.0/8 reachable and 127.0.0.1 as the local host.
class PeerProgram {
public:
    PeerProgram();
    PeerProgram(const PeerProgram&) = delete;
    PeerProgram& operator=(const PeerProgram&) = delete;

    // The command loop: says "ready", then reads commands line by line from stdin and
    // runs each by its first word; "quit" stops, and a word not among the commands is
    // answered "unknown <word>". Between lines it calls frame about every 5 ms with the
    // seconds since the previous frame. Returns at "quit" or at the end of the input.
    void ServeCommands(const Commands& commands, const std::function<void(float dt)>& frame);

private:
    Core::Initializer core_;
};

} // namespace NetLayerTest
