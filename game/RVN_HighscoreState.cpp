#include "game/RVN_HighscoreState.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_HighScoreTable.h"
#include "game/RVN_MyGame.h"
#include "zorvex/Zorvex_Text.h"

#include <array>
#include <cstdio>

QEL_REGISTER_CLASS(HighscoreState, "HighscoreState")

void HighscoreState::OnStart()
{
    auto* names = Zorvex::FindObjectByName<Zorvex::Text>("highscoreDisplay1");
    auto* scores = Zorvex::FindObjectByName<Zorvex::Text>("highscoreDisplay2");
    if (names == nullptr || scores == nullptr) {
        return;
    }
    std::array<std::uint32_t, kHighScoreCount> tableScores{};
    std::array<Core::String, kHighScoreCount> tableNames;
    // Without a table the screen shows an empty one, not the level's stand-in texts.
    if (!MyGame::ReadHighScores(tableScores.data(), tableNames.data(), kHighScoreCount)) {
        names->SetText("");
        scores->SetText("");
        return;
    }
    names->SetText(FormatNames(tableNames.data(), kHighScoreCount));
    scores->SetText(FormatScores(tableScores.data(), kHighScoreCount));
}

Core::String HighscoreState::FormatNames(const Core::String* names, std::size_t count)
{
    Core::String text(" ");
    for (std::size_t index = 0; index < count; ++index) {
        text += names[index] + ".\n ";
    }
    return text;
}

// Unsigned, so that a score above 2147483647 written into the file by hand does not
// print negative; every score the game makes prints as it always did.
Core::String HighscoreState::FormatScores(const std::uint32_t* scores, std::size_t count)
{
    Core::String text;
    for (std::size_t index = 0; index < count; ++index) {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%.10u\n", static_cast<unsigned>(scores[index]));
        text += digits;
    }
    return text;
}
