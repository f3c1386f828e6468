/*
 * Test fixture for the scene graph. Each test gets a new SceneGraph on the renderer that
 * RendererFixture creates, helpers add cameras, items and textures written as PNG files, and
 * DrawFrame draws through one or more viewports. ItemLeaf is the node that the helpers add:
 * whenever the graph draws it, it queues a copy of its RenderItem in the current render queue.
 * SetUp runs the base SetUp first and TearDown releases the scene before the base tears down, so
 * the graph never outlives its renderer.
 */
#include "tests/engine/SceneFixture.h"

#include "engine/Engine_TransformationGroup.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_TextureManager.h"

#include <algorithm>
#include <cstdlib>

namespace SceneTests {

void ItemLeaf::Draw()
{
    Engine::RenderItem copy = item;
    // When no queue is current, Get returns null and the leaf queues nothing.
    if (Engine::RenderQueue* queue = Engine::RenderQueue::Get()) {
        queue->Add(copy);
    }
}

Engine::RenderItem QuadItem(const Core::SmartPointer<Renderer::ITexture>& texture, const Math::Matrix4x4& world,
                            const Math::Color& color)
{
    // Only the texture, transform and colour are set; every other field keeps RenderItem's
    // defaults.
    Engine::RenderItem item;
    item.useQueueDefaults = true;
    item.texture = texture;
    item.worldTransform = world;
    item.color = color;
    return item;
}

void SceneFixture::SetUp()
{
    RendererFixture::SetUp();
    // If the renderer fixture skipped the test, scene_ stays null.
    if (IsSkipped()) {
        return;
    }
    scene_ = new Engine::SceneGraph(GetRenderer());
}

void SceneFixture::TearDown()
{
    // The scene is released first, while the renderer it was built on still exists.
    scene_ = nullptr;
    RendererFixture::TearDown();
}

Core::SmartPointer<Engine::Camera> SceneFixture::AddCamera(float z)
{
    // The camera is a child of a transformation group moved to (0, 0, z), and the returned pointer
    // is what tests pass to DrawFrame.
    Core::SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
    place->SetTransform(Math::Matrix4x4::Translation(0.0f, 0.0f, z));
    Core::SmartPointer<Engine::Camera> camera(new Engine::Camera(45.0f, 1.0f, 10000.0f));
    place->AddChild(camera);
    scene_->AddChild(place);
    return camera;
}

Core::SmartPointer<ItemLeaf> SceneFixture::AddItem(const Engine::RenderItem& item)
{
    Core::SmartPointer<ItemLeaf> leaf(new ItemLeaf(item));
    scene_->AddChild(leaf);
    return leaf;
}

Core::SmartPointer<Renderer::ITexture> SceneFixture::MakeTexture(const char* name, const Renderer::Image& image,
                                                                 bool mipmapped)
{
    // The PNG is written into the test's temporary folder and loaded by its path through the
    // texture manager.
    const std::string path = folder_.Write(name, TestSupport::EncodePng(image));
    return Renderer::GetTextureManager()->GetTexture(path.c_str(), mipmapped);
}

Core::SmartPointer<Renderer::ITexture> SceneFixture::SolidTexture(const char* name, Renderer::PixelRGBA color)
{
    // An 8 x 8 image in which every pixel has the given colour.
    return MakeTexture(name, TestSupport::MakeImage(8, 8, [color](int, int) { return color; }));
}

void SceneFixture::ClearToBlack()
{
    scene_->ClearWindow({0.0f, 0.0f, 0.0f, 1.0f});
}

void SceneFixture::DrawFrame(const Core::SmartPointer<Engine::Camera>& camera,
                             const std::vector<Core::SmartPointer<Engine::Viewport>>& viewports)
{
    // The window is not cleared here; callers clear it first, for example with ClearToBlack.
    scene_->UpdateScene(0.016f);
    scene_->SetPassCount(static_cast<std::int32_t>(viewports.size()));
    for (std::size_t pass = 0; pass < viewports.size(); ++pass) {
        scene_->SetPassIndex(static_cast<std::int32_t>(pass));
        scene_->RenderView(camera, viewports[pass]);
    }
}

Core::SmartPointer<Engine::Viewport> SceneFixture::MakeViewport(std::int32_t x, std::int32_t y, std::int32_t width,
                                                                std::int32_t height)
{
    return Core::SmartPointer<Engine::Viewport>(new Engine::Viewport(x, y, width, height));
}

std::int32_t SceneFixture::CountPixels(const Rgb& color)
{
    const std::vector<Rgb> pixels = ReadRect(0, 0, kWidth, kHeight);
    // A pixel matches when each of its three channels lies within 2 of the colour: 130 matches
    // 128, but 131 does not.
    return static_cast<std::int32_t>(std::count_if(pixels.begin(), pixels.end(), [&color](const Rgb& pixel) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(pixel[channel] - color[channel]) > 2) {
                return false;
            }
        }
        return true;
    }));
}

void SceneFixture::ExpectColor(const Rgb& actual, const Rgb& expected, int tolerance)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // The failure message names the channel and prints the whole actual colour, with each
        // channel cast to int.
        EXPECT_NEAR(actual[channel], expected[channel], tolerance)
            << "channel " << channel << " of (" << int(actual[0]) << ", " << int(actual[1]) << ", "
            << int(actual[2]) << ")";
    }
}

} // namespace SceneTests
