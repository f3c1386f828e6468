/*
 * Runs the game-over screen. On start it resets the name entry, places the arrow buttons at the
 * first letter and fills the three rank texts from the high-score table. Each frame it reads the
 * right-button drag, the arrow buttons and the keyboard into a three-letter name. The name,
 * cursor, repeat counter and done flag are shared by all the step functions, and every scene
 * object is found again by name when it is used. FormatRankWindow and FormatUnplacedScore are
 * static and read only their arguments. When the last score has no place, the entry stays disabled
 * and only a left click finishes the screen.
 */
#include "game/RVN_GameOverState.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_GameOver_BackButton.h"
#include "game/RVN_GameOver_DownButton.h"
#include "game/RVN_GameOver_NextButton.h"
#include "game/RVN_GameOver_UpButton.h"
#include "game/RVN_HighScoreTable.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_MyGame.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Text.h"

#include <cctype>
#include <cstdio>

QEL_REGISTER_CLASS(GameOverState, "GameOverState")

namespace {

// Both messages go to the level text "gameover"; the second replaces the first when the score has
// no place.
constexpr const char* kEnterNameMessage = "  GAME OVER\n\nThank You For Playing!\n\n PLEASE INPUT NAME";
constexpr const char* kContinueMessage = "  GAME OVER\n\nThank You For Playing!\n\n CLICK TO CONTINUE";
// The letter texts in cursor order: index 0 is the leftmost letter, and the arrows' heights are
// measured from it.
constexpr std::array<const char*, GameOverState::kNameLength> kLetterTexts = {"namer1", "namer2", "namer3"};
// Shown together in OnStart and hidden together when the score has no place.
constexpr std::array<const char*, 4> kButtons = {"nextButton", "backButton", "upButton", "downButton"};
// This is 2, the index of the last letter and the end of the cursor's range.
constexpr std::int32_t kLastLetter = static_cast<std::int32_t>(GameOverState::kNameLength) - 1;
// The right-button drag measures heights against a 600-pixel screen.
constexpr std::int32_t kDragBaseHeight = 300;

// Scores print unsigned: a score above 2147483647 in the table must not print negative.
Core::String TenDigits(std::uint32_t score)
{
    // Sixteen bytes hold the ten digits of any 32-bit score plus the terminator.
    char digits[16];
    // Precision 10 pads with leading zeros to at least ten digits, and no 32-bit value has more,
    // so 1234 prints as 0000001234.
    std::snprintf(digits, sizeof(digits), "%.10u", static_cast<unsigned>(score));
    return digits;
}

// "rank- NAME. score" and a line break with a blank after it.
Core::String NeighbourLine(std::size_t place, const std::uint32_t* scores, const Core::String* names)
{
    // The rank is the 0-based place plus one, so place 0 prints as "1- ".
    return Core::String::FromInt(static_cast<std::int32_t>(place + 1)) + "- " + names[place] + ". " +
           TenDigits(scores[place]) + "\n ";
}

// These finders, like the input getters below, return null when the named object or the running
// game is missing.
GameOver_UpButton* FindUp()
{
    return Zorvex::FindObjectByName<GameOver_UpButton>("upButton");
}

GameOver_DownButton* FindDown()
{
    return Zorvex::FindObjectByName<GameOver_DownButton>("downButton");
}

GameOver_NextButton* FindNext()
{
    return Zorvex::FindObjectByName<GameOver_NextButton>("nextButton");
}

GameOver_BackButton* FindBack()
{
    return Zorvex::FindObjectByName<GameOver_BackButton>("backButton");
}

Input::Mouse* GameMouse()
{
    Zorvex::Game* game = Zorvex::GetGame();
    return game != nullptr ? game->GetMouse() : nullptr;
}

Input::Keyboard* GameKeyboard()
{
    Zorvex::Game* game = Zorvex::GetGame();
    return game != nullptr ? game->GetKeyboard() : nullptr;
}

std::uint32_t LastScore()
{
    // Without a running game the score is 0; the game's value is cast to unsigned before it is
    // compared with the table.
    MyGame* game = GetMyGame();
    return game != nullptr ? static_cast<std::uint32_t>(game->GetLastScore()) : 0u;
}

} // namespace

std::optional<GameOverState::RankWindow> GameOverState::FormatRankWindow(const std::uint32_t* scores,
                                                                         const Core::String* names, std::size_t count,
                                                                         std::uint32_t score)
{
    // A linear search for the first place holding exactly this score; among equal scores the
    // earliest wins.
    std::size_t place = 0;
    while (place < count && scores[place] != score) {
        ++place;
    }
    if (place == count) {
        return std::nullopt;
    }
    RankWindow window;
    window.middle = Core::String::FromInt(static_cast<std::int32_t>(place + 1)) + "- " + TenDigits(score);
    // Starts two places up, or at 0 near the top, without letting the unsigned index wrap: place 1
    // gives only place 0, and place 0 gives no upper lines.
    for (std::size_t above = place >= 2 ? place - 2 : 0; above < place; ++above) {
        window.upper += NeighbourLine(above, scores, names);
    }
    // At most two places below, cut short at the end of the table. Scores 900, 800, 700, 600, 500
    // with score 700 give place 2, middle "3- 0000000700", upper ranks 1 and 2 and lower ranks 4
    // and 5.
    for (std::size_t below = place + 1; below < count && below <= place + 2; ++below) {
        window.lower += NeighbourLine(below, scores, names);
    }
    return window;
}

Core::String GameOverState::FormatUnplacedScore(std::uint32_t score)
{
    return TenDigits(score);
}

void GameOverState::OnStart()
{
    cursor_ = 0;
    Input::Mouse* mouse = GameMouse();
    referenceY_ = mouse != nullptr ? mouse->GetPositionY() : 0;
    letters_ = {'A', 'A', 'A'};
    done_ = false;
    arrowRise_ = 100;
    arrowDrop_ = 50;
    arrowShift_ = 10;
    repeatCounter_ = 5;
    repeatDelay_ = 5;
    // The arrows start over and under the first letter: 10 units right of it, 100 above and 50
    // below.
    GameOver_UpButton* up = FindUp();
    GameOver_DownButton* down = FindDown();
    const Zorvex::Text* first = FindLevelText(kLetterTexts[0]);
    if (up != nullptr && down != nullptr && first != nullptr) {
        up->SetPosition(first->GetPositionX() + static_cast<float>(arrowShift_),
                        first->GetPositionY() + static_cast<float>(arrowRise_));
        down->SetPosition(first->GetPositionX() + static_cast<float>(arrowShift_),
                          first->GetPositionY() - static_cast<float>(arrowDrop_));
    }
    // The request and the visible buttons come before ShowScoreTable, which replaces both when the
    // score has no place.
    SetLevelText("gameover", kEnterNameMessage);
    for (const char* button : kButtons) {
        SetLevelObjectVisible(button, true);
    }
    ShowScoreTable();
}

void GameOverState::ShowScoreTable()
{
    // Cleared first, so a missing rank text leaves the entry disabled and a left click ends the
    // screen.
    entryEnabled_ = false;
    Zorvex::Text* upper = FindLevelText("scoreDisplayUpper");
    Zorvex::Text* middle = FindLevelText("scoreDisplayMiddle");
    Zorvex::Text* lower = FindLevelText("scoreDisplayLower");
    if (upper == nullptr || middle == nullptr || lower == nullptr) {
        return;
    }
    std::optional<RankWindow> window = FindRankWindow();
    if (window) {
        entryEnabled_ = true;
        // The letter texts are shown only when all three exist; the entry stays enabled either
        // way.
        if (FindLevelText(kLetterTexts[0]) != nullptr && FindLevelText(kLetterTexts[1]) != nullptr &&
            FindLevelText(kLetterTexts[2]) != nullptr) {
            for (const char* letter : kLetterTexts) {
                FindLevelText(letter)->SetVisible(true);
            }
        }
    } else {
        // An empty window: upper and lower stay empty, and ShowUnplaced fills only the middle.
        window.emplace();
        ShowUnplaced(*window);
    }
    middle->SetText(window->middle);
    lower->SetText(window->lower);
    upper->SetText(window->upper);
}

std::optional<GameOverState::RankWindow> GameOverState::FindRankWindow() const
{
    std::array<std::uint32_t, kHighScoreCount> scores{};
    std::array<Core::String, kHighScoreCount> names;
    // A failed read returns nullopt, the same as a score without a place.
    if (!MyGame::ReadHighScores(scores.data(), names.data(), kHighScoreCount)) {
        return std::nullopt;
    }
    return FormatRankWindow(scores.data(), names.data(), kHighScoreCount, LastScore());
}

void GameOverState::ShowUnplaced(RankWindow& window) const
{
    // The continue message and the hidden arrow buttons replace what OnStart showed.
    SetLevelText("gameover", kContinueMessage);
    for (const char* button : kButtons) {
        SetLevelObjectVisible(button, false);
    }
    window.middle = FormatUnplacedScore(LastScore());
}

void GameOverState::Update(float)
{
    // The wrap runs after the entry, so a letter stepped past 'Z' or 'A' in this frame is set
    // right before the next frame.
    UpdateNameEntry();
    WrapSelectedLetter();
    // A step sets the counter to 5, and this line turns it to 4 in the same frame. It reaches 0
    // four frames later, so a held arrow steps once every five frames.
    if (repeatCounter_ > 0) {
        --repeatCounter_;
    }
}

void GameOverState::UpdateNameEntry()
{
    // Without a place, only a fresh left press counts and raises done; nothing else is read.
    if (!entryEnabled_) {
        Input::Mouse* mouse = GameMouse();
        if (mouse != nullptr && mouse->IsTriggered(Input::MOUSE_LEFT)) {
            done_ = true;
        }
        return;
    }
    if (done_) {
        // The submitted name is in the table; the screen is fading out.
        return;
    }
    // All seven objects must exist, because the helpers below dereference their finds without
    // checks.
    const bool complete = FindLevelText(kLetterTexts[0]) != nullptr && FindLevelText(kLetterTexts[1]) != nullptr &&
                          FindLevelText(kLetterTexts[2]) != nullptr && FindNext() != nullptr && FindBack() != nullptr &&
                          FindUp() != nullptr && FindDown() != nullptr;
    if (complete) {
        ReadRightDrag();
        UpdateLetterButtons();
        ReadKeyboard();
        // After a name is submitted by Enter in this frame, the cursor buttons are skipped, so a
        // click on next at the last letter cannot submit a second time.
        if (!done_) {
            UpdateCursorButtons();
        }
        ShowLetters();
    }
    // The drag reference becomes this frame's pointer height, so ReadRightDrag compares against
    // the previous frame; after submission it is no longer updated.
    referenceY_ = PointerHeight();
}

// Moving the pointer up with the right button held spins the letter forward, down
// spins it back.
void GameOverState::ReadRightDrag()
{
    Input::Mouse* mouse = GameMouse();
    if (mouse == nullptr || !mouse->IsPressed(Input::MOUSE_RIGHT)) {
        return;
    }
    // Only the sign matters: any upward motion since the last frame is one step forward, still
    // bounded by the repeat counter.
    const std::int32_t moved = PointerHeight() - referenceY_;
    if (moved > 0) {
        StepLetter(1);
    } else if (moved < 0) {
        StepLetter(-1);
    }
}

void GameOverState::UpdateLetterButtons()
{
    // IsClicked may hold over many frames; StepLetter's repeat counter limits how often it steps.
    if (FindUp()->IsClicked()) {
        StepLetter(1);
    }
    if (FindDown()->IsClicked()) {
        StepLetter(-1);
    }
}

void GameOverState::ReadKeyboard()
{
    Input::Keyboard* keyboard = GameKeyboard();
    if (keyboard == nullptr) {
        return;
    }
    std::int32_t key = 0;
    // At most one typed key is taken a frame; the rest wait in the keyboard for later frames.
    if (keyboard->TakeNextPress(key)) {
        TypeKey(*keyboard, key);
    }
    // If Enter has just submitted, the arrow keys are not read.
    if (done_) {
        return;
    }
    if (keyboard->IsTriggered(Input::KEY_UP) && repeatCounter_ <= 0) {
        StepLetter(1);
    } else if (keyboard->IsTriggered(Input::KEY_DOWN) && repeatCounter_ <= 0) {
        StepLetter(-1);
    }
}

void GameOverState::TypeKey(Input::Keyboard& keyboard, std::int32_t keyCode)
{
    // The character is upper-cased first, so 'b' and 'B' both store 'B'.
    const char typed = static_cast<char>(std::toupper(static_cast<unsigned char>(keyboard.GetKeyAsChar(keyCode))));
    if (typed >= 'A' && typed <= 'Z') {
        letters_[static_cast<std::size_t>(cursor_)] = typed;
        // On the last letter MoveCursor refuses the step, so further letters overwrite place 2.
        MoveCursor(1);
    } else if (keyCode == Input::KEY_RETURN) {
        // Enter submits from any cursor place, with the letters as they stand.
        Submit();
    } else if (keyCode == Input::KEY_BACK) {
        MoveCursor(-1);
    }
}

void GameOverState::UpdateCursorButtons()
{
    GameOver_NextButton* next = FindNext();
    if (next->IsClicked()) {
        // Next moves on through places 0 and 1; on place 2 it submits instead.
        if (cursor_ < kLastLetter) {
            MoveCursor(1);
        } else {
            Submit();
        }
        // ClearPressed is called once the click has been acted on.
        next->ClearPressed();
    }
    GameOver_BackButton* back = FindBack();
    if (back->IsClicked()) {
        MoveCursor(-1);
        back->ClearPressed();
    }
}

void GameOverState::ShowLetters()
{
    for (std::size_t index = 0; index < kNameLength; ++index) {
        // Each place becomes a one-character text built from a pointer to its char and a length of
        // 1.
        FindLevelText(kLetterTexts[index])->SetText(Core::String(&letters_[index], 1));
    }
}

void GameOverState::PlaceArrows()
{
    const Zorvex::Text* first = FindLevelText(kLetterTexts[0]);
    GameOver_UpButton* up = FindUp();
    GameOver_DownButton* down = FindDown();
    // The cursor is range-checked before it indexes kLetterTexts.
    if (first == nullptr || up == nullptr || down == nullptr || cursor_ < 0 || cursor_ > kLastLetter) {
        return;
    }
    const Zorvex::Text* selected = FindLevelText(kLetterTexts[static_cast<std::size_t>(cursor_)]);
    if (selected == nullptr) {
        return;
    }
    // Only x follows the selected letter; the heights stay those of the first letter. With the
    // first letter at y 40, the up arrow sits at 140 and the down arrow at -10.
    const float x = selected->GetPositionX() + static_cast<float>(arrowShift_);
    up->SetPosition(x, first->GetPositionY() + static_cast<float>(arrowRise_));
    down->SetPosition(x, first->GetPositionY() - static_cast<float>(arrowDrop_));
}

// Within the three letters only; the letter itself stays.
void GameOverState::MoveCursor(std::int32_t step)
{
    const std::int32_t moved = cursor_ + step;
    if (moved < 0 || moved > kLastLetter) {
        return;
    }
    cursor_ = moved;
    // The arrows move only when the cursor has moved.
    PlaceArrows();
}

// The letter may pass 'Z' or 'A' for the rest of the frame: Update wraps it.
void GameOverState::StepLetter(std::int32_t step)
{
    if (repeatCounter_ > 0) {
        return;
    }
    char& letter = letters_[static_cast<std::size_t>(cursor_)];
    letter = static_cast<char>(letter + step);
    // Every accepted step starts a new wait of repeatDelay_ frames.
    repeatCounter_ = repeatDelay_;
}

void GameOverState::WrapSelectedLetter()
{
    // Only the selected letter is wrapped; one step past either end lands on the other end.
    char& letter = letters_[static_cast<std::size_t>(cursor_)];
    if (letter > 'Z') {
        letter = 'A';
    } else if (letter < 'A') {
        letter = 'Z';
    }
}

void GameOverState::Submit()
{
    done_ = true;
    // The name is the three letters as they stand, and LastScore supplies the score to write it
    // under.
    MyGame::InsertHighScore(LastScore(), GetEnteredName().c_str(), false);
}

std::int32_t GameOverState::PointerHeight() const
{
    Zorvex::Game* game = Zorvex::GetGame();
    Input::Mouse* mouse = GameMouse();
    if (game == nullptr || mouse == nullptr) {
        return 0;
    }
    // Shifts the centre-based pointer onto a 600-pixel screen: at 800 pixels high, a pointer at
    // 450 gives 450 + 300 - 400 = 350; at 600 high the value is unchanged.
    return mouse->GetPositionY() + kDragBaseHeight - game->GetResolutionHeight() / 2;
}
