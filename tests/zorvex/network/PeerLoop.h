#pragma once

#include <functional>
#include <string>

namespace NetLayerTest {

// Readies a peer program's network: only addresses in 127.0.0.0/8 are reachable, and
// the local host is 127.0.0.1.
void KeepToLoopback();

// Writes one answer line on stdout, flushed.
void Say(const std::string& line);

// The loop of a peer program: reads its commands line by line from stdin, handing each
// to run (which answers false to stop), and between them calls frame about every 5 ms
// with the seconds since the previous frame. Returns at a stop or at the end of the input.
void ServeCommands(const std::function<bool(const std::string& line)>& run, const std::function<void(float dt)>& frame);

} // namespace NetLayerTest
