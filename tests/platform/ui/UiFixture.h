#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "tests/testkit/Headless.h"

namespace uitest {

// A headless world with a render system of a chosen output size (no surface)
// and a UI event system.
class UiTest : public testkit::HeadlessTest {
 protected:
  UiTest() : render(world()), events(world()) {
    world().addSystem(&render);
    render.setFallbackOutputSize({1920, 1080});
  }
  ~UiTest() override { world().removeSystem(&render); }

  plat::Canvas* overlayCanvas(const std::string& name = "Canvas", int order = 0) {
    auto* obj = world().createObject(name);
    obj->add<plat::UIRect>();
    auto* c = obj->add<plat::Canvas>();
    c->renderMode = plat::CanvasRenderMode::ScreenSpaceOverlay;
    c->sortingOrder = order;
    return c;
  }
  // A fixed-size image centred at `pos` (canvas units from the parent's centre).
  plat::Image* image(plat::SceneObject& parent, const std::string& name, plat::Vec2 pos, plat::Vec2 size) {
    auto* obj = world().createObject(name, &parent);
    obj->add<plat::UIRect>()->setFixed({0.5f, 0.5f}, size, pos);
    return obj->add<plat::Image>();
  }

  plat::RenderSystem render;
  plat::UIEventSystem events;
};

}  // namespace uitest
