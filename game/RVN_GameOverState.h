#pragma once

#include "core/Core_String.h"
#include "zorvex/Zorvex_Level.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Input {
class Keyboard;
}

namespace Zorvex {
class Text;
}

// The level of the game-over screen. When the game screen ends, the final score is
// already the game's last score and sits in the high-score table under "AAA". This
// screen shows where it landed, between its neighbours in the table ("scoreDisplay
// Upper", "Middle" and "Lower"), and takes a three-letter name ("namer1" to "namer3")
// from the arrow buttons ("upButton", "downButton", "nextButton", "backButton"), a
// drag with the right button held, or the keyboard (letters, Up, Down, Backspace,
// Enter). Typed keys are taken one a frame in the order they were typed: keys typed
// within one frame wait for the next frames. Submitting writes the name at that place
// and raises the done flag, which the screen flow turns into a fade to the high-score
// screen; from then on the entry takes nothing (keys typed on, clicks, drags), so the
// name is written once, as submitted.
//
// A score without a place (or no table at all) gets the plain "CLICK TO CONTINUE"
// message without arrows, and the first left click raises the done flag.
//
// Every object is found by name when needed; a missing one skips the step that
// needs it. Letter steps are rate-limited: after each step the next waits 5 frames.
class GameOverState : public Zorvex::Level {
public:
    static constexpr std::size_t kNameLength = 3;

    const char* GetClassName() const override { return "GameOverState"; }
    std::uint32_t GetSize() const override { return sizeof(GameOverState); }
    // Starts from "AAA" at the first letter, shows the arrows and the name request,
    // then fills the rank window.
    void OnStart() override;
    // The name entry, then the selected letter wraps into 'A'..'Z' and the repeat
    // counter runs down. Frame time ignored; no level script runs.
    void Update(float dt) override;

    // The name was submitted, or a click continued.
    bool IsDone() const { return done_; }
    // The final score has a place in the table, so a name is taken.
    bool IsEntryEnabled() const { return entryEnabled_; }
    // The selected letter, 0 to 2.
    std::int32_t GetCursor() const { return cursor_; }
    // The three letters entered so far.
    Core::String GetEnteredName() const { return Core::String(letters_.data(), kNameLength); }

    // The three texts of the rank window.
    struct RankWindow {
        Core::String upper;   // the two places above, those that exist, one line each
        Core::String middle;  // the place and the score
        Core::String lower;   // the two places below, those that exist
    };
    // The window around the first place of the table whose score equals the score;
    // nullopt when no place does. Scores print as ten digits with leading zeros.
    static std::optional<RankWindow> FormatRankWindow(const std::uint32_t* scores, const Core::String* names,
                                                      std::size_t count, std::uint32_t score);
    // The middle text of a score without a place: the score alone, with no rank.
    static Core::String FormatUnplacedScore(std::uint32_t score);

private:
    void ShowScoreTable();
    // The window of the last score when it is in the table; nullopt otherwise.
    std::optional<RankWindow> FindRankWindow() const;
    void ShowUnplaced(RankWindow& window) const;
    void UpdateNameEntry();
    void ReadRightDrag();
    void UpdateLetterButtons();
    void ReadKeyboard();
    // A letter fills the selected place and moves on, Enter submits, Backspace goes back.
    void TypeKey(Input::Keyboard& keyboard, std::int32_t keyCode);
    void UpdateCursorButtons();
    void ShowLetters();
    // The arrows go above and below the selected letter.
    void PlaceArrows();
    void MoveCursor(std::int32_t step);
    // One step of the selected letter, if the repeat counter allows it.
    void StepLetter(std::int32_t step);
    void WrapSelectedLetter();
    void Submit();
    // The pointer's height in the frame's terms (window pixels from the bottom).
    std::int32_t PointerHeight() const;

    std::int32_t cursor_ = 0;
    std::array<char, kNameLength> letters_ = {'A', 'A', 'A'};
    bool done_ = false;
    std::int32_t referenceY_ = 0;
    bool entryEnabled_ = false;
    std::int32_t arrowRise_ = 100;
    std::int32_t arrowDrop_ = 50;
    std::int32_t arrowShift_ = 10;
    std::int32_t repeatCounter_ = 5;
    std::int32_t repeatDelay_ = 5;
};
