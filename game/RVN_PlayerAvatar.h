#pragma once

#include "core/Core_File.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_MachineRows.h"
#include "game/RVN_SavedMachine.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_StateMachine.h"
#include "zorvex/Zorvex_Text.h"

#include <cstdint>
#include <cstdio>

// The player's avatar, the Dididado Vod "morphingone": it sits under the pointer, has
// two forms (1 dot, 2 circle) switched by the left button, and three lives. Its
// PauseSM ("GAME" and "PAUSE") freezes it while the director of its level, the object
// "mastermind" of class Director, is paused; without that director the machine stays
// where it is.
//
// Self is the concrete class, which names itself, and gives kPauseOrder: the index of
// each state in its machine (the tutorial's twin lists them in another order).
//
// A hit (wrong-form contact) costs one life and starts the director's death
// sequence; the avatar then hides and stands still until the director respawns it as
// a dot. Lives are never raised. The animation must hold the frames 0-11 (dot), 12
// (dot to circle), 20-31 (circle) and 32 (circle to dot), and loop by itself from 12
// into 20 and from 32 back to 0. Positions are world units.
template <class Self, class Director>
class PlayerAvatar : public Zorvex::Sprite {
public:
    static constexpr std::int32_t kDot = 1;
    static constexpr std::int32_t kCircle = 2;
    static constexpr std::int32_t kStartingLives = 3;

    // Index of each state in the PauseSM.
    struct PauseOrder {
        std::int32_t game;
        std::int32_t pause;
    };
    // The machine calls members of this template only, never Self's, so that the
    // constructors here can build it and own it: Self does not exist while they run.
    using Machine = Zorvex::StateMachine<PlayerAvatar>;

    PlayerAvatar() : pauseMachine_(BuildPauseMachine()) {}
    explicit PlayerAvatar(const Animations& animations) : Sprite(animations), pauseMachine_(BuildPauseMachine()) {}
    // The machine is copied and given to the copy; lives and the form lock start anew.
    PlayerAvatar(const PlayerAvatar& source)
        : Sprite(source), pauseMachine_(static_cast<Machine*>(source.pauseMachine_->CloneState()))
    {
        pauseMachine_->SetOwner(this);
    }

    // The sprite, then the PauseSM's record (the machine classes are not registered,
    // so the stream holds the machine's values rather than a reference to it).
    void Save(Core::File& file) override
    {
        Sprite::Save(file);
        pauseMachine_->Save(file);
    }
    // A machine record that does not read whole or names no state leaves the machine
    // as it was.
    void Load(Core::File& file) override
    {
        Sprite::Load(file);
        if (Core::SmartPointer<Machine> loaded = ReadSavedMachine(BuildPauseMachine(), file)) {
            pauseMachine_ = loaded;
        }
    }
    // A dot, alive; lives and the form lock stay as they are.
    void OnStart() override
    {
        form_ = kDot;
        dead_ = false;
    }
    // One step of the PauseSM.
    void Update(float dt) override { pauseMachine_->Update(dt); }

    // Ignored while dead.
    void Hit()
    {
        if (dead_) {
            return;
        }
        --lives_;
        dead_ = true;
        if (Director* director = FindDirector()) {
            director->StartDeath();
        }
        Pause();
    }
    // Only while dead: shown again as a dot through the circle-to-dot frames.
    void Respawn()
    {
        if (!dead_) {
            return;
        }
        dead_ = false;
        SetVisible(true);
        form_ = kDot;
        SetCurrentFrameIndex(kCircleToDot, true);
        Play(true);
    }

    std::int32_t GetForm() const { return form_; }
    void SetForm(std::int32_t form) { form_ = form; }
    std::int32_t GetLives() const { return lives_; }
    bool IsDead() const { return dead_; }
    // While locked, left clicks leave the form alone (the tutorial's pages set it).
    bool IsFormLocked() const { return formLocked_; }
    void SetFormLocked(bool locked) { formLocked_ = locked; }
    Machine* GetPauseMachine() const { return pauseMachine_.Get(); }

private:
    static constexpr std::int32_t kDotToCircle = 12;
    static constexpr std::int32_t kCircleToDot = 32;
    static constexpr std::int32_t kDotLoopEnd = 11;
    static constexpr std::int32_t kCircleLoopStart = 20;
    static constexpr std::int32_t kCircleLoopEnd = 31;

    static Director* FindDirector()
    {
        static constinit Zorvex::ObjectByNameLink<Director> director("mastermind");
        return director.Get();
    }

    Core::SmartPointer<Machine> BuildPauseMachine()
    {
        const PauseOrder order = Self::kPauseOrder;
        MachineRows<PlayerAvatar> rows(2);
        rows[order.game] = {"GAME", &PlayerAvatar::OnEnterGame, &PlayerAvatar::GameStep, nullptr,
                            {{order.pause, &PlayerAvatar::IsDirectorPaused}}};
        rows[order.pause] = {"PAUSE", &PlayerAvatar::OnEnterPause, nullptr, nullptr,
                             {{order.game, &PlayerAvatar::IsDirectorRunning}}};
        return BuildMachine<PlayerAvatar>("PauseSM", rows, order.game, this);
    }

    void OnEnterGame(float) { Play(true); }
    void OnEnterPause(float) { Pause(); }
    bool IsDirectorPaused(float)
    {
        const Director* director = FindDirector();
        return director != nullptr && director->IsPaused();
    }
    bool IsDirectorRunning(float)
    {
        const Director* director = FindDirector();
        return director != nullptr && !director->IsPaused();
    }

    // Dead: hidden, in place. Alive: under the pointer, switching form on a left
    // click; then the lives texts and the idle loops.
    void GameStep(float)
    {
        if (dead_) {
            SetVisible(false);
            return;
        }
        FollowPointer();
        SwitchFormOnClick();
        ShowLives();
        if (GetCurrentFrameIndex() == kDotLoopEnd) {
            SetCurrentFrameIndex(0, false);
        } else if (GetCurrentFrameIndex() == kCircleLoopEnd) {
            SetCurrentFrameIndex(kCircleLoopStart, false);
        }
    }

    void FollowPointer() { SetPosition(PointerWorldPosition()); }

    void SwitchFormOnClick()
    {
        Zorvex::Game* game = Zorvex::GetGame();
        Input::Mouse* mouse = game != nullptr ? game->GetMouse() : nullptr;
        if (mouse == nullptr || !mouse->IsDown(Input::MOUSE_LEFT) || formLocked_) {
            return;
        }
        PlayLevelSound("mochange");
        const bool toCircle = form_ == kDot;
        form_ = toCircle ? kCircle : kDot;
        SetCurrentFrameIndex(toCircle ? kDotToCircle : kCircleToDot, true);
    }

    // Every frame: the texts are searched again only when the level's name lists change.
    void ShowLives()
    {
        static constinit Zorvex::ObjectByNameLink<Zorvex::Text> firstText("PlayerLife");
        static constinit Zorvex::ObjectByNameLink<Zorvex::Text> secondText("PlayerLife2");
        char text[32];
        std::snprintf(text, sizeof(text), "%d x Life", lives_);
        for (Zorvex::Text* shown : {firstText.Get(), secondText.Get()}) {
            if (shown != nullptr) {
                shown->SetText(text);
            }
        }
    }

    std::int32_t form_ = kDot;
    std::int32_t lives_ = kStartingLives;
    bool dead_ = false;
    bool formLocked_ = false;
    Core::SmartPointer<Machine> pauseMachine_;
};
