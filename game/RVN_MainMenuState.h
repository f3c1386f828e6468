#pragma once

#include "zorvex/Zorvex_Level.h"

// The level of the main menu. Its buttons, title and fade are level content; the way
// out is the screen flow's. Starting it starts the game music (entry 0 of its
// jukebox, which the level table leaves silent) and restores full volume unless the
// game is muted (the pause screen may have lowered it).
class MainMenuState : public Zorvex::Level {
public:
    const char* GetClassName() const override { return "MainMenuState"; }
    std::uint32_t GetSize() const override { return sizeof(MainMenuState); }
    void OnStart() override;
    // No level script runs.
    void Update(float dt) override {}
};
