#pragma once

// The engine's side of the scene benchmark's scenes (SceneBenchScenes.h), shared by the
// benchmark and the reference-frame test: the generated resources, the scene graph with
// its camera and viewport, and the three scenes.

#include "engine/Engine_Camera.h"
#include "engine/Engine_ParticleSystem.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace SceneBench {

// The sheet, the particle picture and the font, written once into a folder of their own.
class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    std::string PathOf(const char* name) const { return (folder_ / name).string(); }
    // A texture of the resources from the renderer's texture cache.
    Core::SmartPointer<Renderer::ITexture> LoadTexture(const char* name) const;

private:
    void WritePng(const char* name, int side, const std::vector<std::uint8_t>& pixels) const;
    void WriteFont() const;

    std::filesystem::path folder_;
};

// The scene graph with the camera and viewport of every scene: one world unit per pixel
// at z = 0, the origin at the window's centre.
class Stage {
public:
    explicit Stage(Renderer::IRenderer& renderer);

    Core::SmartPointer<Engine::TransformationGroup> AddGroup(float x, float y, float z = 0.0f);
    // The scene updated by one frame's time.
    void Update();
    // One viewport pass: the traversal, the sort and the GL calls.
    void Draw();
    // The traversal of a pass into the queue, then the queue emptied, without drawing.
    void Traverse();

private:
    Core::SmartPointer<Engine::SceneGraph> scene_;
    Core::SmartPointer<Engine::Camera> camera_;
    Core::SmartPointer<Engine::Viewport> viewport_;
};

// N animated sprites of the sheet, each under a group of its own that Move places.
class SpriteScene {
public:
    SpriteScene(Stage& stage, const Resources& resources, int count);
    void Move(int frame);

private:
    std::vector<Core::SmartPointer<Engine::TransformationGroup>> groups_;
};

// Texts of kCharactersPerText characters, N characters in all; nothing moves.
class TextScene {
public:
    TextScene(Stage& stage, const Resources& resources, int characters);
    void Move(int) {}
};

// One particle system whose N particles all change every frame.
class ParticleScene {
public:
    ParticleScene(Stage& stage, const Resources& resources, int count);
    void Move(int frame);

private:
    Core::SmartPointer<Engine::ParticleSystem> system_;
};

} // namespace SceneBench
