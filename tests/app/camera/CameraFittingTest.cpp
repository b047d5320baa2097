/*
 * Checks how the camera's view is fitted to screens of different shapes and how scene objects
 * adapt to it. A chosen ratio becomes the controller's target, the current ratio glides towards it
 * frame by frame, and the camera's viewport is cut to match, leaving bars. Separately, the view
 * grows taller on narrow screens so that a 16:9 area stays visible. The tests set the output size
 * before the camera wakes, because the controller starts from the screen's own ratio. The last
 * test builds the same parts from scene text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/camera/CameraAspectSetter.h"
#include "app/camera/CameraController.h"
#include "app/camera/CanvasCameraAutoSetter.h"
#include "app/camera/PositionByPlatform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "tests/testkit/Headless.h"

using namespace Nuvra::Module::Core;
using plat::Rect;
using plat::Vec2;

// The render system supplies the screen size that the controller reads, so it is added to the
// world before a camera is made.
class CameraFitting : public testkit::HeadlessTest {
 protected:
  CameraFitting() : render(world()) { world().addSystem(&render); }
  ~CameraFitting() override {
    // The render member is destroyed before the base's world, so it must be taken out first or the
    // world would keep a dangling pointer. The build platform is static and would otherwise leak
    // into the next test.
    world().removeSystem(&render);
    PositionByPlatform::ResetForTests();
  }
  // The object is put together inactive and switched on last, so the controller wakes with its
  // camera, tag and screen size already in place. Also sets the camera that expectViewport reads.
  CameraController* mainCamera(Vec2 screen) {
    render.setFallbackOutputSize(screen);
    auto* obj = world().createInactiveObject("Main Camera");
    obj->tag = "MainCamera";
    camera = obj->add<plat::Camera>();
    auto* c = obj->add<CameraController>();
    obj->setActive(true);
    return c;
  }
  // Viewports are fractions of the screen, not pixels.
  void expectViewport(Rect want, const char* what) {
    EXPECT_NEAR(camera->viewport.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(camera->viewport.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(camera->viewport.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(camera->viewport.h, want.h, 1e-3f) << what;
  }
  plat::RenderSystem render;
  plat::Camera* camera = nullptr;
};

TEST_F(CameraFitting, ViewEndsAtTheChosenRatioOnSeveralScreens) {
  struct Case {
    const char* name;
    Vec2 screen;
    ECameraAspectRatio aspect;
    float wantTarget;
    Rect wantViewport;
  };
  // The fitted side is one ratio divided by the other. 16:9 on 2:1 gives 1.7778 / 2 = 0.8889 of
  // the width, with (1 - 0.8889) / 2 = 0.0556 on each side. On 20:9 the cap gives 2.1667 / 2.2222
  // = 0.975. On 4:3 the height shrinks to 1.3333 / 1.7778 = 0.75.
  const Case cases[] = {
      {"16:9 on a 2:1 screen: side bars", {2000, 1000}, ECameraAspectRatio::Aspect_16_9, 16.0f / 9,
       {0.0556f, 0, 0.8889f, 1}},
      {"device ratio on a 20:9 screen: capped, thin side bars", {2000, 900}, ECameraAspectRatio::DeviceRatio,
       2.1666667f, {0.0125f, 0, 0.975f, 1}},
      {"16:9 on a 4:3 screen: bars at top and bottom", {1200, 900}, ECameraAspectRatio::Aspect_16_9, 16.0f / 9,
       {0, 0.125f, 1, 0.75f}},
  };
  for (const Case& c : cases) {
    CameraController* cc = mainCamera(c.screen);
    EXPECT_FLOAT_EQ(cc->ratio, c.screen.x / c.screen.y) << c.name;  // starts at the screen's own ratio
    expectViewport({0, 0, 1, 1}, c.name);                           // nothing changes until a ratio is set
    cc->SetAspectRatio(c.aspect);
    EXPECT_NEAR(cc->targetRatio, c.wantTarget, 1e-5f) << c.name;
    // Five seconds let the glide finish, so the final viewport is compared and not a stage on the
    // way.
    h.stepFrames(150);
    expectViewport(c.wantViewport, c.name);
    // Removed at once, so that the next row's camera is the only one tagged as the main camera.
    world().destroyImmediate(&cc->object());
  }
}

TEST_F(CameraFitting, RatioGlidesAboutASixthOfTheGapPerFrameAndStopsWhilePaused) {
  CameraController* cc = mainCamera({2000, 1000});
  cc->SetAspectRatio(ECameraAspectRatio::Aspect_16_9);
  const float gap0 = cc->targetRatio - cc->ratio;
  h.stepFrames(1);
  // At 30 frames a second a step closes 5 / 30 of the gap, so a gap of -0.2222 shrinks to about
  // -0.1852.
  EXPECT_NEAR(cc->targetRatio - cc->ratio, gap0 * (1 - 5.0f / 30), 1e-5f);
  EXPECT_LT(camera->viewport.w, 1.0f);  // the viewport follows at once

  world().time.timeScale = 0;
  const float held = cc->ratio;
  h.stepFrames(10);
  EXPECT_FLOAT_EQ(cc->ratio, held);

  world().time.timeScale = 1;
  h.stepFrames(300);
  // Closing a fixed share of the gap each frame only creeps closer, so exact equality requires the
  // glide to land on its target at the end.
  EXPECT_EQ(cc->ratio, cc->targetRatio);  // the glide ends exactly
}

TEST_F(CameraFitting, RatioSettersCapAtTheWidestAndIgnoreUnknownValues) {
  CameraController* cc = mainCamera({1920, 1080});
  cc->SetAspectRatio(3.0f);
  EXPECT_FLOAT_EQ(cc->targetRatio, CameraController::MAX_RATIO);
  cc->SetAspectRatio(1.5f);
  EXPECT_FLOAT_EQ(cc->targetRatio, 1.5f);
  // An enum value outside the known ones changes nothing and logs nothing: the two errors counted
  // below come from 0 and NaN.
  cc->SetAspectRatio(static_cast<ECameraAspectRatio>(7));
  EXPECT_FLOAT_EQ(cc->targetRatio, 1.5f);
  cc->SetAspectRatio(0.0f);  // would collapse the viewport: refused with a log line
  cc->SetAspectRatio(std::nanf(""));
  EXPECT_FLOAT_EQ(cc->targetRatio, 1.5f);
  EXPECT_EQ(h.log().errorCount(), 2u);

  EXPECT_FLOAT_EQ(CameraController::DeviceRatio(), 1920.0f / 1080);
  EXPECT_NEAR(CameraController::DeviceCameraSize().x, 17.7778f, 1e-3f);
  EXPECT_FLOAT_EQ(CameraController::DeviceCameraSize().y, 10);
  // The controller's own size uses the chosen ratio, 10 x 1.5 = 15 wide, while DeviceCameraSize
  // above uses the screen's ratio, 10 x 1.7778.
  EXPECT_FLOAT_EQ(cc->CameraSize().x, 2 * 5 * 1.5f);
  EXPECT_FLOAT_EQ(cc->CameraSize().y, 10);
}

// The safe area (a 16:9 view 10 units high) stays whole on every screen: the
// view grows taller on narrower screens and keeps its height on wider ones,
// and it follows the window when it changes shape.
TEST_F(CameraFitting, TheViewGrowsTallerOnNarrowScreensSoTheSafeAreaStaysWhole) {
  struct Case {
    Vec2 screen;
    float wantSize;
  };
  // On screens narrower than 16:9 the half height is 5 x 1.7778 / screen ratio: 1024x768 gives 5 x
  // 1.7778 / 1.3333 = 6.6667. From 16:9 upwards it stays 5.
  const Case cases[] = {{{1024, 768}, 6.6667f}, {{1280, 800}, 5.5556f}, {{1280, 720}, 5},
                        {{1560, 720}, 5},       {{2400, 1080}, 5},       {{768, 1024}, 11.852f}};
  CameraController* cc = mainCamera(cases[0].screen);
  for (const Case& c : cases) {
    // The same controller goes through all the sizes, and a single frame must be enough for it to
    // follow.
    render.setFallbackOutputSize(c.screen);
    h.stepFrames(1);
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    EXPECT_NEAR(camera->orthographicSize, c.wantSize, 1e-3f);
    // The cap belongs to ratios that were asked for. Here 2400x1080 keeps its full 2.2222, beyond
    // the 2.1667 that the device ratio was held to above.
    EXPECT_FLOAT_EQ(cc->targetRatio, c.screen.x / c.screen.y) << "no ratio was asked for: the whole screen shows";
    const Rect seen = camera->worldRect();
    // Half the width of the safe area is 5 x 16 / 9 = 8.889 units.
    EXPECT_LE(seen.x, -8.888f);
    EXPECT_GE(seen.x + seen.w, 8.888f);
    EXPECT_LE(seen.y, -5.0f + 1e-4f);
    EXPECT_NEAR(CameraController::DeviceCameraSize().y, 2 * c.wantSize, 1e-3f);
    EXPECT_NEAR(CameraController::DeviceCameraSize().x, seen.w, 1e-2f);
  }
}

TEST_F(CameraFitting, FittingKeepsInsideTheAuthorsViewportAtItsAnchor) {
  // The author's viewport is the left half; the view sits at its top.
  Rect v = CameraController::FitViewport(16.0f / 9, 2.0f, {0, 0, 0.5f, 1}, {0.5f, 1});
  // Half of a 2:1 screen is a square, so a 16:9 view keeps the full width of 0.5 and takes 9 / 16
  // = 0.5625 of the height. The anchor at 1 leaves the spare 0.4375 below it.
  EXPECT_NEAR(v.w, 0.5f, 1e-4f);
  EXPECT_NEAR(v.h, 0.5625f, 1e-4f);
  EXPECT_NEAR(v.y, 0.4375f, 1e-4f);
}

TEST_F(CameraFitting, AspectSetterAppliesItsRatioAtItsFirstFrame) {
  CameraController* cc = mainCamera({2000, 1000});
  auto* setter = world().createObject("Setter")->add<CameraAspectSetter>();
  // Set after the component was added to an active object, which works because the ratio is
  // applied at the first frame and not on adding.
  setter->aspectRatio = ECameraAspectRatio::Aspect_16_9;
  EXPECT_FLOAT_EQ(cc->targetRatio, 2.0f);
  h.stepFrames(1);
  EXPECT_FLOAT_EQ(cc->targetRatio, 16.0f / 9);
}

TEST_F(CameraFitting, CanvasAutoSetterDrawsThroughTheMainCamera) {
  mainCamera({1920, 1080});
  auto* obj = world().createInactiveObject("Canvas");
  auto* canvas = obj->add<plat::Canvas>();
  canvas->renderMode = plat::CanvasRenderMode::ScreenSpaceOverlay;
  obj->add<CanvasCameraAutoSetter>();
  obj->setActive(true);
  // No frame is stepped: the switch has to happen when the object is activated.
  EXPECT_EQ(canvas->renderMode, plat::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.get(), camera);
}

TEST_F(CameraFitting, PositionByPlatformMovesUpOnlyOnItsPlatform) {
  mainCamera({1920, 1080});
  auto* canvasObj = world().createObject("Canvas");
  canvasObj->add<plat::UIRect>();
  auto* canvas = canvasObj->add<plat::Canvas>();
  // The height is in world units. Under a canvas that scales with the screen it becomes canvas
  // units: 0.5 of a view 10 high, on 1080, is 54. Otherwise the object itself moves by 0.5.
  struct Case {
    const char* name;
    EPlatform build, field;
    bool uiRect;
    plat::CanvasScaleMode scale;
    float wantAnchoredY, wantWorldDy;
  };
  const Case cases[] = {
      {"UI on the platform", EPlatform::Android, EPlatform::Android, true, plat::CanvasScaleMode::ScaleWithScreenSize,
       0.5f / 10 * 1080, 0},
      {"world object on the platform", EPlatform::Android, EPlatform::Android, false,
       plat::CanvasScaleMode::ScaleWithScreenSize, 0, 0.5f},
      {"UI under a constant-size canvas", EPlatform::Android, EPlatform::Android, true,
       plat::CanvasScaleMode::ConstantPixelSize, 0, 0.5f},
      {"other platform chosen", EPlatform::Android, EPlatform::IOS, true, plat::CanvasScaleMode::ScaleWithScreenSize, 0, 0},
      {"built for the other platform", EPlatform::IOS, EPlatform::Android, false, plat::CanvasScaleMode::ScaleWithScreenSize, 0, 0},
  };
  for (const Case& c : cases) {
    PositionByPlatform::SetBuildPlatform(c.build);
    canvas->scaleMode = c.scale;
    // Built inactive so that platform and height are set before the component acts on activation.
    auto* obj = world().createInactiveObject(c.name, c.uiRect ? canvasObj : nullptr);
    plat::UIRect* r = c.uiRect ? obj->add<plat::UIRect>() : nullptr;
    if (!c.uiRect) obj->setPosition({1, 2, 0});
    const float y0 = obj->position().y;
    auto* p = obj->add<PositionByPlatform>();
    p->platform = c.field;
    p->height = 0.5f;
    obj->setActive(true);
    if (r) {
      EXPECT_NEAR(r->anchoredPosition().y, c.wantAnchoredY, 1e-3f) << c.name;
    }
    // Under a scaling canvas the move is judged by the anchored position alone, so those rows skip
    // the world position.
    if (!r || c.scale == plat::CanvasScaleMode::ConstantPixelSize) {
      EXPECT_NEAR(obj->position().y - y0, c.wantWorldDy, 1e-4f) << c.name;
    }
  }
}

TEST_F(CameraFitting, AuthoredSceneChoosesItsRatio) {
  // The type names in the scene text are looked up in this registry, so both registrations come
  // before the scene is built.
  plat::registerRenderTypes(plat::types());
  CameraController::RegisterTypes(plat::types());
  render.setFallbackOutputSize({1200, 900});
  const char* text = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera"}, {"type": "CameraController", "fields": {"letterboxRate": 30, "vectorAnchor": [0.5, 0]}}]},
    {"name": "Setter", "components": [{"type": "CameraAspectSetter", "fields": {"aspectRatio": "Aspect_16_9"}}]}
  ]})";
  plat::SceneDesc desc = plat::parseSceneText(text, "camera.scene.json");
  // Everything is built inactive and then switched on together, so components wake with their
  // fields loaded and the other objects present.
  auto roots = plat::buildInactive(world(), desc);
  plat::activateBuilt(desc, roots);
  camera = roots.at(0)->get<plat::Camera>();
  h.stepFrames(30);
  // The view takes 0.75 of the height, and the anchor's y of 0 puts it at the bottom, with the
  // whole bar of 0.25 above it.
  expectViewport({0, 0, 1, 0.75f}, "16:9 on 4:3, the view at the bottom");
}
