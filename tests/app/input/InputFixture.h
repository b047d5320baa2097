#pragma once
// A headless world with a main camera (1 world unit = 108 pixels on a
// 1920 x 1080 output), physics, tweens, a UI event system fed by the real
// pointer source, and the input layer's class-wide state reset around each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/VisualBounds.h"
#include "app/input/BackKey.h"
#include "app/input/CustomUIButton.h"
#include "app/input/InputTypes.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingGroup.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIInputLink.h"
#include "platform/ui/UIRect.h"
#include "tests/testkit/app/ShellTest.h"

namespace inputtest {

inline void resetInputState() {
  plat::PointerInput::resetForTests();
  Nuvra::Module::Core::ResetInputForTests();
}

class InputTest : public testkit::ShellTest {
 protected:
  InputTest() : render(world()), ui(world()), link(ui, plat::PointerInput::instance()), tweens(world()) {
    world().addSystem(&render);
    render.setFallbackOutputSize({1920, 1080});
    auto* cam = world().createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    camera = cam->add<plat::Camera>();
  }
  ~InputTest() override { world().removeSystem(&render); }

  plat::PointerInput& in() { return plat::PointerInput::instance(); }

  // A box collider of the given size at a world point, optionally in a
  // sorting group and with visual bounds covering it.
  plat::BoxCollider* box(const std::string& name, plat::Vec3 at, plat::Vec2 size = {1, 1}, int layer = 0,
                         int order = 0, bool visualBounds = false) {
    auto* obj = world().createInactiveObject(name);
    obj->setPosition(at);
    if (layer != 0 || order != 0) {
      auto* group = obj->add<plat::SortingGroup>();
      group->setSortingLayerValue(layer);
      group->sortingOrder = order;
    }
    if (visualBounds) obj->add<Nuvra::Module::Core::VisualBounds>()->scale = size;
    auto* c = obj->add<plat::BoxCollider>();
    c->setSize(size);
    obj->setActive(true);
    return c;
  }

  // Screen point of a world point.
  plat::Vec2 screen(plat::Vec3 world) const { return camera->worldToScreen(world); }

  void touchDown(int id, plat::Vec3 w) { in().pressAtWorld(plat::PointerKind::Touch, id, w); }
  void touchMove(int id, plat::Vec3 w) { in().moveAtWorld(plat::PointerKind::Touch, id, w); }
  void touchUp(int id, plat::Vec3 w) { in().releaseAtWorld(plat::PointerKind::Touch, id, w); }
  void tap(plat::Vec3 w, int id = 0) {
    touchDown(id, w);
    touchUp(id, w);
  }

  // An overlay canvas with one image of the given pixel size at a screen point.
  plat::Image* uiImage(const std::string& name, plat::Vec2 screenAt, plat::Vec2 size) {
    if (!canvas) {
      auto* obj = world().createObject("Canvas");
      obj->add<plat::UIRect>();
      canvas = obj->add<plat::Canvas>();
      canvas->renderMode = plat::CanvasRenderMode::ScreenSpaceOverlay;
    }
    auto* obj = world().createInactiveObject(name, &canvas->object());
    obj->add<plat::UIRect>()->setFixed({0.5f, 0.5f}, size, screenAt - plat::Vec2{960, 540});
    auto* img = obj->add<plat::Image>();
    obj->setActive(true);
    canvas->refresh();
    return img;
  }

  // Declared first so it runs before the link subscribes and after it leaves.
  struct Reset {
    Reset() { resetInputState(); }
    ~Reset() { resetInputState(); }
  } reset_;
  plat::RenderSystem render;
  plat::UIEventSystem ui;
  plat::UIInputLink link;
  plat::TweenSystem tweens;
  plat::Camera* camera = nullptr;
  plat::Canvas* canvas = nullptr;
};

}  // namespace inputtest
