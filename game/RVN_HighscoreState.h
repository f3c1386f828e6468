#pragma once

#include "zorvex/Zorvex_Level.h"

#include <cstdint>

// The level of the high-score screen: when it starts it writes the table's names
// into the text "highscoreDisplay1" (a blank, then per entry the name, a full stop, a
// line break and a blank) and the scores into "highscoreDisplay2" (per entry ten
// digits with leading zeros and a line break). Without a table both texts are
// emptied; without either text nothing changes.
class HighscoreState : public Zorvex::Level {
public:
    const char* GetClassName() const override { return "HighscoreState"; }
    std::uint32_t GetSize() const override { return sizeof(HighscoreState); }
    void OnStart() override;
    // No level script runs.
    void Update(float dt) override {}

    // The two display texts of a table of count entries.
    static Core::String FormatNames(const Core::String* names, std::size_t count);
    static Core::String FormatScores(const std::uint32_t* scores, std::size_t count);
};
