#pragma once
// A headless app world for the keyed popups and the shared widgets: tweens,
// drawing at 1920 x 1080 (no surface), the UI event system fed by the real
// pointer source, null audio, the registries, and the shipped content.
#include <gtest/gtest.h>

#include <string>

#include "app/audio/SoundManager.h"
#include "app/flow/CoreTypes.h"
#include "app/effects/Sign.h"
#include "app/effects/WidgetTypes.h"
#include "modules/popup/KeyedPopupTypes.h"
#include "app/input/BackKey.h"
#include "app/input/CustomUIButton.h"
#include "app/input/InputTypes.h"
#include "modules/popup/gate/ParentGate.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIInputLink.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"
#include "tests/testkit/app/ShellTest.h"

namespace popuptest {

inline void resetWidgetState() {
  Nuvra::Module::Core::SoundManager::ResetForTests();
  Nuvra::Module::Core::Sign::ResetForTests();
  Nuvra::Module::Core::CustomUIButton::ResetForTests();
  Nuvra::Module::Core::BackKey::ResetForTests();
  plat::PointerInput::resetForTests();
  Nuvra::Module::Popup::ParentGate::ResetForTests();
}

class AppUiTest : public testkit::ShellTest {
 protected:
  AppUiTest() : render(world()), events(world()), tweens(world()), audio(world()) {
    resetWidgetState();
    world().addSystem(&render);
    render.setFallbackOutputSize({1920, 1080});
    plat::registerPictureKind();
    plat::registerAudioClipKind();
    plat::registerRenderTypes(plat::types());
    plat::registerUiTypes(plat::types());
    Nuvra::Module::Core::RegisterCoreTypes(plat::types());
    Nuvra::Module::Core::RegisterInputTypes(plat::types());
    Nuvra::Module::Popup::RegisterKeyedPopupTypes(plat::types());
    Saporina::RegisterWidgetTypes(plat::types());
    // After the reset, which drops the pointer source's listeners.
    link = std::make_unique<plat::UIInputLink>(events, plat::PointerInput::instance());
  }
  ~AppUiTest() override {
    link.reset();
    world().removeSystem(&render);
    resetWidgetState();
  }

  // Screen point at the centre of a UI element, as laid out by the last frame.
  static plat::Vec2 centreOf(const plat::SceneObject& o) {
    auto* r = o.get<plat::UIRect>();
    EXPECT_NE(r, nullptr) << o.path();
    if (!r) return {};
    plat::Vec2 c[4];
    r->worldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A finger down and up on the element, through the pointer source.
  void press(const plat::SceneObject& o, int finger = 0) {
    plat::PointerInput::instance().touchDown(finger, centreOf(o));
  }
  void release(const plat::SceneObject& o, int finger = 0) {
    plat::PointerInput::instance().touchUp(finger, centreOf(o));
  }
  void tap(const plat::SceneObject& o, int finger = 0) {
    press(o, finger);
    release(o, finger);
  }
  // Buttons refuse presses within a second of wall-clock time of the last.
  void waitOutButtonRefusal() { h.clock().advanceMs(1100); }

  plat::RenderSystem render;
  plat::UIEventSystem events;
  std::unique_ptr<plat::UIInputLink> link;
  plat::TweenSystem tweens;
  plat::AudioSystem audio;
};

}  // namespace popuptest
