#pragma once

// An Xvfb server of the test process's own. Tests that move the pointer, type
// keys or switch a window to full screen run on it, so they neither disturb nor
// are disturbed by tests that run beside them on the shared display.

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace Detail {

// Stops the server when the test process ends.
class ServerProcess {
public:
    explicit ServerProcess(pid_t pid) : pid_(pid) {}
    ~ServerProcess()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

private:
    pid_t pid_;
};

[[noreturn]] inline void RunServer(int numberPipe)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the test
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string pipeNumber = std::to_string(numberPipe);
    execlp("Xvfb", "Xvfb", "-displayfd", pipeNumber.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
}

// Generous for a server that only has to start up and compile its keymap, even on a busy machine.
constexpr int kStartTimeoutMilliseconds = 30000;

// The display number the server writes once it accepts connections; empty when it
// died or did not answer in time.
inline std::string ReadDisplayNumber(int numberPipe)
{
    std::string number;
    pollfd waiting{numberPipe, POLLIN, 0};
    char character = 0;
    while (poll(&waiting, 1, kStartTimeoutMilliseconds) == 1 && read(numberPipe, &character, 1) == 1) {
        if (character == '\n') {
            return number;
        }
        number += character;
    }
    return {};
}

inline bool StartServer()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        RunServer(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    const std::string number = pid > 0 ? ReadDisplayNumber(pipeEnds[0]) : std::string();
    close(pipeEnds[0]);
    if (pid <= 0) {
        return false;
    }
    static ServerProcess server(pid);
    if (number.empty()) {
        return false;
    }
    return setenv("DISPLAY", (":" + number).c_str(), 1) == 0;
}

} // namespace Detail

// Starts the server once per process and points DISPLAY (for SDL and for the
// xdotool commands the tests run) at it. Call before anything opens the display.
inline bool StartPrivateDisplay()
{
    static const bool started = Detail::StartServer();
    return started;
}

} // namespace TestSupport
