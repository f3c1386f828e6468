#include "app/Engine_RunApplication.h"
#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// QUIVALA_RANDOM_SEED, a decimal number, fixes the seed of every level build, so that
// scripts driving the program (scripts/screenshots.sh) see the same emitters and bullets
// each run; without it, or when it is no number, the seed follows the clock.
void ApplySeedFromEnvironment()
{
    const char* text = std::getenv("QUIVALA_RANDOM_SEED");
    if (text == nullptr) {
        return;
    }
    std::uint32_t seed = 0;
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, seed);
    if (error == std::errc() && last == end && last != text) {
        MyLevelFactory::SetRandomSeedForTests(seed);
    }
}

} // namespace

// The game factory: an 800 x 600 window at 85 Hz, windowed, without multisampling,
// with vertical sync, starting at the first intro level. The command line is not read.
Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    ApplySeedFromEnvironment();
    Engine::ApplicationSettings settings(800, 600);
    settings.refreshRate = 85;
    settings.multisampleCount = 0;
    settings.fullScreen = false;
    settings.verticalSync = true;
    return Core::SmartPointer<Engine::Application>(QEL_NEW MyGame(QEL_NEW MyLevelFactory(), settings, 0));
}
