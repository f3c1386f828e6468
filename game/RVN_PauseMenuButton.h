#pragma once

#include "core/Core_File.h"
#include "game/RVN_GameButton.h"
#include "game/RVN_MachineRows.h"
#include "game/RVN_SavedMachine.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_StateMachine.h"

// The menu button "ingame_menubutton" shown while a game is paused: a click leads back
// to the main menu (the screen flow reads the clicked flag by the object's name). Its
// PauseSM keeps it hidden and inert while the director of its level, the object
// "mastermind" of class Director, runs ("GAME", the first state), and shows it and
// lets it react to the pointer while the director is paused ("PAUSE"). Without that
// director the machine stays where it is.
//
// On the pointer it only changes frames (rest 0-8, hover 9-29, leaving from 30) and
// plays no sound; a release of the left button over it hides the cursor and sets the
// clicked flag, which nothing clears. Self is the concrete class, which names itself.
template <class Self, class Director>
class PauseMenuButton : public GameButton {
public:
    // The machine calls members of this template only, never Self's, so that the
    // constructors here can build it and own it: Self does not exist while they run.
    using Machine = Zorvex::StateMachine<PauseMenuButton>;

    PauseMenuButton() : pauseMachine_(BuildPauseMachine()) {}
    explicit PauseMenuButton(const Animations& animations) : GameButton(animations), pauseMachine_(BuildPauseMachine())
    {
    }
    // The machine is copied and given to the copy.
    PauseMenuButton(const PauseMenuButton& source)
        : GameButton(source), pauseMachine_(static_cast<Machine*>(source.pauseMachine_->CloneState()))
    {
        pauseMachine_->SetOwner(this);
    }

    Core::Object* Clone() const override { return QEL_NEW Self(static_cast<const Self&>(*this)); }
    std::uint32_t GetSize() const override { return sizeof(Self); }
    // The sprite, then the PauseSM's record (the machine classes are not registered,
    // so the stream holds the machine's values rather than a reference to it).
    void Save(Core::File& file) override
    {
        GameButton::Save(file);
        pauseMachine_->Save(file);
    }
    // A machine record that does not read whole or names no state leaves the machine
    // as it was.
    void Load(Core::File& file) override
    {
        GameButton::Load(file);
        if (Core::SmartPointer<Machine> loaded = ReadSavedMachine(BuildPauseMachine(), file)) {
            pauseMachine_ = loaded;
        }
    }
    // One step of the PauseSM.
    void Update(float dt) override { pauseMachine_->Update(dt); }
    void OnMouseEnter() override { EnterHoverFrames(HoverSounds::Silent); }
    void OnMouseLeave() override { LeaveHoverFrames(HoverSounds::Silent); }

    Machine* GetPauseMachine() const { return pauseMachine_.Get(); }

private:
    static constexpr std::int32_t kPause = 0;
    static constexpr std::int32_t kGame = 1;

    static const Director* FindDirector()
    {
        static constinit Zorvex::ObjectByNameLink<Director> director("mastermind");
        return director.Get();
    }

    Core::SmartPointer<Machine> BuildPauseMachine()
    {
        MachineRows<PauseMenuButton> rows(2);
        rows[kPause] = {"PAUSE", &PauseMenuButton::OnEnterPause, &PauseMenuButton::PauseStep, nullptr,
                        {{kGame, &PauseMenuButton::IsDirectorRunning}}};
        rows[kGame] = {"GAME", &PauseMenuButton::OnEnterGame, nullptr, nullptr,
                       {{kPause, &PauseMenuButton::IsDirectorPaused}}};
        return BuildMachine<PauseMenuButton>("PauseSM", rows, kGame, this);
    }

    void OnEnterPause(float) { SetVisible(true); }
    void OnEnterGame(float) { SetVisible(false); }
    // The pointer test and the reactions of every game button.
    void PauseStep(float dt) { GameButton::Update(dt); }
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

    Core::SmartPointer<Machine> pauseMachine_;
};
