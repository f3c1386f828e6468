#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_Image.h"
#include "renderer/Renderer_ITexture.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RendererFixture.h"

#include <cstdint>
#include <vector>

namespace SceneTests {

using TestSupport::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// A drawable leaf that queues a copy of its item every time it is drawn.
class ItemLeaf : public Engine::Node {
public:
    explicit ItemLeaf(const Engine::RenderItem& queued) : item(queued) {}

    void Draw() override;
    void DrawTree() override { Draw(); }
    void Submit(const Math::Frustum&) override { Draw(); }

    Engine::RenderItem item;
};

// A queue-default item: the queue's unit quad, scaled and placed by the transform.
Engine::RenderItem QuadItem(const Core::SmartPointer<Renderer::ITexture>& texture, const Math::Matrix4x4& world,
                            const Math::Color& color);

// An 800 x 600 window with a new renderer and a new scene graph (the current one) for
// every test.
class SceneFixture : public TestSupport::RendererFixture<800, 600> {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine::SceneGraph& GetScene() { return *scene_; }
    // A camera (fov 45, near 1, far 10000) at (0, 0, z) looking down -z, under the scene.
    Core::SmartPointer<Engine::Camera> AddCamera(float z);
    Core::SmartPointer<ItemLeaf> AddItem(const Engine::RenderItem& item);
    // A texture loaded through the texture cache from a PNG written for the test.
    Core::SmartPointer<Renderer::ITexture> MakeTexture(const char* name, const Renderer::Image& image,
                                                       bool mipmapped = false);
    Core::SmartPointer<Renderer::ITexture> SolidTexture(const char* name, Renderer::PixelRGBA color);
    // Clears the whole window to black.
    void ClearToBlack();
    // Updates the scene and draws it through the camera into each viewport in turn,
    // with the pass counters set for that many passes.
    void DrawFrame(const Core::SmartPointer<Engine::Camera>& camera,
                   const std::vector<Core::SmartPointer<Engine::Viewport>>& viewports);

    static Core::SmartPointer<Engine::Viewport> MakeViewport(std::int32_t x, std::int32_t y, std::int32_t width,
                                                             std::int32_t height);
    // How many pixels of the window have the colour (within 2 per channel).
    std::int32_t CountPixels(const Rgb& color);
    static void ExpectColor(const Rgb& actual, const Rgb& expected, int tolerance = 2);

    Core::SmartPointer<Engine::SceneGraph> scene_;
    TestSupport::TemporaryFolder folder_;
};

} // namespace SceneTests
