// Saved games loaded into a running game (Zorvex::Game::Load at the start of a frame):
// a game with its window, GL context, main mouse and keyboard, HUD and engines, on an X
// server of its own, whose one level has a layer, a camera seen through a viewport and
// an object. Any bytes give the game the file held, or a failed load and the game on
// its level built anew; either way it then plays and draws a few frames. The game then
// loads the state it started from, so that every input starts alike.

#include "collision/Collision_Engine.h"
#include "core/Core_MemoryFile.h"
#include "core/Core_String.h"
#include "fuzz/support/PhysicsSettingsGuard.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "tests/input/PrivateDisplay.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_LevelFactory.h"
#include "zorvex/Zorvex_Viewport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesAfterLoad = 3;
// Small, so that a frame costs little to draw.
constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 120;

// One level: a layer with an object and a camera, the camera seen through a viewport.
class OneLevelFactory : public Zorvex::LevelFactory {
public:
    std::int32_t GetLevelsCount() override { return 1; }
    Zorvex::Level* CreateLevel(std::int32_t) override
    {
        auto* level = QEL_NEW Zorvex::Level();
        level->SetName("field");
        auto* layer = QEL_NEW Zorvex::Layer(0.0f);
        level->AddLayer(layer);
        auto* object = QEL_NEW Zorvex::GameObject();
        object->SetName("ship");
        object->SetPosition(10.0f, 20.0f);
        layer->AddGameObject(object);
        auto* camera = QEL_NEW Zorvex::Camera(45.0f);
        camera->SetName("camera0");
        layer->AddGameObject(camera);
        camera->MakeActiveListener();
        auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, kWidth, kHeight);
        viewport->SetCamera(camera);
        level->AddViewport(viewport);
        return level;
    }
    void OnLevelCreated(Zorvex::Level*) override {}
    void Reset() override {}
    bool GetLevelIndex(const Core::String& name, std::int32_t& index) override
    {
        if (name != "field") {
            return false;
        }
        index = 0;
        return true;
    }
};

// The game of every input, with the state it started from. It lasts as long as the
// process: ended, it would unload the GL driver, whose blocks then read as leaks. Each
// input is written to the saves folder with that state, both under names that carry
// the process id (fuzzers may run side by side), and both go once the input has run.
class LiveGame {
public:
    LiveGame()
    {
        setenv("ALSOFT_DRIVERS", "null", 0); // no sound card needed
        if (!TestSupport::StartPrivateDisplay()) {
            std::abort();
        }
        game_ = QEL_NEW Zorvex::Game(QEL_NEW OneLevelFactory(), Engine::ApplicationSettings(kWidth, kHeight), 0);
        savesFolder_ = std::filesystem::path(game_->GetDirectory().ToStd()) / "Saves";
        game_->Update();
        game_->Save(start_);
    }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    void Play(const std::uint8_t* data, std::size_t size)
    {
        std::filesystem::create_directories(savesFolder_);
        WriteSave(inputName_, data, size);
        WriteSave(startName_, start_.GetData(), start_.GetSize());
        game_->Load(inputName_.c_str());
        for (int frame = 0; frame < kFramesAfterLoad; ++frame) {
            game_->UpdateFrame(kFrame);
        }
        game_->Load(startName_.c_str());
        game_->UpdateFrame(kFrame);
        std::filesystem::remove(savesFolder_ / inputName_);
        std::filesystem::remove(savesFolder_ / startName_);
        std::error_code notEmpty; // another fuzzer's files may still be there
        std::filesystem::remove(savesFolder_, notEmpty);
    }

private:
    void WriteSave(const std::string& name, const void* bytes, std::size_t size) const
    {
        std::ofstream(savesFolder_ / name, std::ios::binary)
            .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }

    const std::string startName_ = "start-" + std::to_string(getpid());
    const std::string inputName_ = "input-" + std::to_string(getpid());
    Core::SmartPointer<Zorvex::Game> game_;
    Core::MemoryFile start_;
    std::filesystem::path savesFolder_;
};

LiveGame& TheGame()
{
    static LiveGame* const game = new LiveGame();
    return *game;
}

} // namespace

// The game and its X server take seconds to start: under libFuzzer they start here,
// outside the time an input has (the replay driver starts them with the first input).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::PhysicsSettingsGuard settings;
    const std::int32_t interpolation = Collision2D::CollisionEngine::GetMaximumInterpolationValue();
    TheGame().Play(data, size);
    Collision2D::CollisionEngine::SetMaximumInterpolationValue(interpolation);
    return 0;
}
