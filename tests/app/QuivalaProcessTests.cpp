#include "tests/pal/X11TestTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#ifdef QUIVALA_EXECUTABLE

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Bounds no healthy run comes near: a sanitized game on a busy machine takes some 20 s
// to show its window and as long again to end, its leak check included.
constexpr auto kStartTimeout = std::chrono::seconds(120);
constexpr auto kExitTimeout = std::chrono::seconds(120);

// The game process, killed if a test leaves it running.
class GameProcess {
public:
    GameProcess()
    {
        char* arguments[] = {const_cast<char*>(QUIVALA_EXECUTABLE), nullptr};
        if (posix_spawn(&pid_, QUIVALA_EXECUTABLE, nullptr, nullptr, arguments, environ) != 0) {
            pid_ = -1;
        }
    }
    ~GameProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool IsStarted() const { return pid_ > 0; }
    pid_t GetId() const { return pid_; }

    // The exit status once the process has ended within the time, or -1.
    int WaitForExit(Clock::duration timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
};

TestTools::X11Window WaitForGameWindow(TestTools::X11Connection& x11, pid_t processId)
{
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline) {
        if (const TestTools::X11Window window = x11.FindViewableWindow("QEL3DRenderingWindow", processId)) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

} // namespace

TEST(QuivalaProcess, ShowsItsWindowAndExitsCleanlyWhenClosed)
{
    if (!TestTools::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    TestTools::X11Connection x11;
    ASSERT_TRUE(x11.IsOpen());
    GameProcess game;
    ASSERT_TRUE(game.IsStarted());

    const TestTools::X11Window window = WaitForGameWindow(x11, game.GetId());
    ASSERT_NE(window, 0UL) << "no game window appeared";
    EXPECT_EQ(x11.GetSize(window), std::make_pair(800, 600));

    x11.SendCloseRequest(window);
    EXPECT_EQ(game.WaitForExit(kExitTimeout), 0);
}

#endif
