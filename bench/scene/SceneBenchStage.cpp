/*
 * Generates the benchmark's sheet, particle picture and font into a temporary folder, builds a
 * scene graph whose camera shows one world unit per pixel, and fills it with the sprite, text or
 * particle scene. A Resources must exist before any scene that loads from it. Scenes add nodes
 * only through Stage::AddGroup, each group a child of the graph's root. Each frame the caller runs
 * the scene's Move, then Stage::Update and Stage::Draw; Stage::Traverse is an extra traversal that
 * the benchmark times apart and does not draw.
 */
#include "bench/scene/SceneBenchStage.h"

#include "bench/scene/SceneBenchScenes.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_FontFile.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_Text.h"
#include "renderer/Renderer_TextureManager.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include <unistd.h>

namespace SceneBench {

// A folder of the process's own: test programs and benchmarks that run at once each write
// and remove theirs.
Resources::Resources()
    : folder_(std::filesystem::temp_directory_path() / ("quivala_scene_bench_" + std::to_string(getpid())))
{
    std::filesystem::create_directories(folder_);
    WritePng("sheet.png", kSheetSide, MakeSheetPixels());
    WritePng("particle.png", kParticleSide, MakeParticlePixels());
    WriteFont();
}

Resources::~Resources()
{
    // Removes every generated file along with the folder, so any load by path after a Resources is
    // destroyed finds nothing.
    std::filesystem::remove_all(folder_);
}

Core::SmartPointer<Renderer::ITexture> Resources::LoadTexture(const char* name) const
{
    return Renderer::GetTextureManager()->GetTexture(PathOf(name), true);
}

void Resources::WritePng(const char* name, int side, const std::vector<std::uint8_t>& pixels) const
{
    stbi_write_png(PathOf(name).c_str(), side, side, 4, pixels.data(), side * 4);
}

// 96 cells of 16 texels, ten to a row, each an opaque block a little smaller than the cell.
void Resources::WriteFont() const
{
    constexpr int side = 256;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Ink covers only the first 160 x 160 texels, ten 16-texel cells each way; inside a
            // cell it spans columns 2 to 11 and rows 3 to 15, a 10 x 13 block that matches the
            // glyph width and height set below.
            const bool ink = x < 160 && y < 160 && x % kFontCell >= 2 && x % kFontCell < 12 && y % kFontCell >= 3;
            std::fill_n(pixels.begin() + (static_cast<std::ptrdiff_t>(y) * side + x) * 4, 4, ink ? 255 : 0);
        }
    }
    WritePng("font.png", side, pixels);
    Engine::FontMetrics metrics;
    metrics.header[Engine::FontMetrics::kCellSize] = kFontCell;
    metrics.header[Engine::FontMetrics::kLineHeight] = kFontCell;
    for (Engine::FontGlyph& glyph : metrics.glyphs) {
        glyph.width = 10;
        glyph.advance = 11;
        glyph.height = 13;
    }
    const std::vector<std::uint8_t> bytes = Engine::EncodeFontFile(metrics, u"Bench");
    std::ofstream(PathOf("font.fbf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Stage::Stage(Renderer::IRenderer& renderer) : scene_(new Engine::SceneGraph(renderer))
{
    scene_->SetPassCount(1);
    scene_->SetPassIndex(0);
    // pi/8 is half of the 45 degrees passed to the camera; tan(pi/8) is about 0.4142, so the
    // distance is 600 / 0.8284, about 724.3, at which the view spans kHeight units at z = 0.
    const float distance = static_cast<float>(kHeight) / (2.0f * std::tan(std::numbers::pi_v<float> / 8.0f));
    camera_ = new Engine::Camera(45.0f, 1.0f, 10000.0f);
    // The camera takes its place from its parent group, at that distance on the z axis.
    AddGroup(0.0f, 0.0f, distance)->AddChild(camera_);
    viewport_ = new Engine::Viewport(0, 0, kWidth, kHeight);
    viewport_->SetClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

Core::SmartPointer<Engine::TransformationGroup> Stage::AddGroup(float x, float y, float z)
{
    Core::SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    group->SetTransform(Math::Matrix4x4::Translation(x, y, z));
    scene_->AddChild(group);
    return group;
}

void Stage::Update()
{
    scene_->UpdateScene(kFrameSeconds);
}

void Stage::Draw()
{
    scene_->RenderView(camera_, viewport_);
}

void Stage::Traverse()
{
    // The queue is emptied right after the submission, so this timed traversal leaves nothing
    // queued for the frame's Draw.
    scene_->Submit(scene_->GetFrustum());
    scene_->GetRenderQueue().Clear();
}

SpriteScene::SpriteScene(Stage& stage, const Resources& resources, int count)
{
    const Core::SmartPointer<Renderer::ITexture> sheet = resources.LoadTexture("sheet.png");
    // One looping animation per row of the sheet, each over the row's cells.
    std::vector<Core::SmartPointer<Engine::SpriteAnimation>> animations;
    for (int row = 0; row < kCellsPerRow; ++row) {
        std::vector<Engine::SpriteAnimation::Frame> frames;
        for (int column = 0; column < kCellsPerRow; ++column) {
            // Row r's animation runs across the eight cells of sheet row r, each frame lasting
            // kFrameDelay, 0.05 s, which is three 1/60 s updates.
            frames.push_back({column, row, kFrameDelay});
        }
        animations.push_back(new Engine::SpriteAnimation(sheet, kCellSide, kCellSide, frames));
    }
    for (int index = 0; index < count; ++index) {
        // Sprite i plays the animation of row i % 8, the same row that FloorSprites and the SFML
        // sprites use for index i.
        Core::SmartPointer<Engine::Sprite> sprite(new Engine::Sprite({animations[index % kCellsPerRow]}));
        sprite->Play(true);
        groups_.push_back(stage.AddGroup(0.0f, 0.0f));
        groups_.back()->AddChild(sprite);
    }
}

void SpriteScene::Move(int frame)
{
    for (std::size_t index = 0; index < groups_.size(); ++index) {
        const Position position = SpritePosition(static_cast<int>(index), frame);
        groups_[index]->SetTransform(Math::Matrix4x4::Translation(position.x, position.y, 0.0f));
    }
}

TextScene::TextScene(Stage& stage, const Resources& resources, int characters)
{
    const Core::SmartPointer<Engine::BitmapFont> font(new Engine::BitmapFont(resources.PathOf("font")));
    // Integer division: 4000 characters make 80 texts of 50 and 1000 make 20; a remainder below 50
    // is dropped.
    for (int index = 0; index < characters / kCharactersPerText; ++index) {
        Core::SmartPointer<Engine::Text> text(new Engine::Text(MakeLine(index).c_str()));
        text->SetFont(font);
        const Position position = TextPosition(index);
        stage.AddGroup(position.x, position.y)->AddChild(text);
    }
}

ParticleScene::ParticleScene(Stage& stage, const Resources& resources, int count)
    : system_(new Engine::ParticleSystem(resources.LoadTexture("particle.png"), static_cast<std::uint32_t>(count)))
{
    // The bound is 800 units, while ParticleAt keeps every particle within radius 299 (20 + 279)
    // of the centre.
    system_->SetBoundingSize(static_cast<float>(kWidth));
    stage.AddGroup(0.0f, 0.0f)->AddChild(system_);
}

void ParticleScene::Move(int frame)
{
    Engine::ParticleSystem::Particle* particles = system_->GetParticles();
    for (std::uint32_t index = 0; index < system_->GetParticleCount(); ++index) {
        const ParticleState p = ParticleAt(static_cast<int>(index), frame);
        particles[index] = {p.x, p.y, 0.0f, p.size, p.size, p.angle, p.r, p.g, p.b, p.a};
    }
}

} // namespace SceneBench
