// The game factory of quivala_seeded, the program as scripts that drive it and compare
// what they see run it (scripts/screenshots.sh): its command line, a decimal number,
// fixes the seed of every level build, so that each run sees the same emitters and
// bullets. Without a number the seed follows the clock, as in the game itself.

#include "app/Engine_RunApplication.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "game/program/RVN_QuivalaGame.h"

#include <charconv>
#include <cstring>

Core::SmartPointer<Engine::Application> CreateGame(const char* commandLine)
{
    std::uint32_t seed = 0;
    const char* end = commandLine + std::strlen(commandLine);
    const auto [last, error] = std::from_chars(commandLine, end, seed);
    if (error == std::errc() && last == end && last != commandLine) {
        MyLevelFactory::SetRandomSeedForTests(seed);
    }
    return CreateQuivalaGame();
}
