/*
 * Checks the loading indicator twice: once built from the template shipped in the content folder,
 * and once assembled by hand to follow its picture cycle. Component types are registered in the
 * fixture before any template is read. The cycle test then steps time, freezes it and switches the
 * object off and on, comparing the picture on screen with the list it was given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/flow/CoreTypes.h"
#include "app/flow/Loading.h"
#include "app/flow/LoadingSpriteChanger.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UiTypes.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;

// The UI registration refers to these without making them; made here so the
// test links until the UI library does so itself.
template plat::UIGroup* plat::SceneObject::add<plat::UIGroup>();
template plat::Button* plat::SceneObject::add<plat::Button>();
template plat::Toggle* plat::SceneObject::add<plat::Toggle>();
template plat::Slider* plat::SceneObject::add<plat::Slider>();

namespace {

class LoadingTemplateTest : public testkit::ShellTest {
 protected:
  // A template names its components by type, so the render, UI and shell types must all be known
  // before the indicator is instantiated.
  LoadingTemplateTest() {
    plat::registerRenderTypes(plat::types());
    plat::registerUiTypes(plat::types());
    RegisterCoreTypes(plat::types());
  }
  // The pictures all carry the name "p", so the tests tell them apart by pointer, not by name.
  static plat::Asset<plat::Picture> picture(std::uint8_t v) {
    return {std::make_shared<plat::Picture>(1, 1, std::vector<std::uint8_t>{v, v, v, 255}), "p"};
  }
};

TEST_F(LoadingTemplateTest, TheShippedIndicatorBuildsAndAnimates) {
  // Reads the real content, so changing the number of sprites or the wiring in the shipped
  // template also changes what this test must expect.
  plat::Resources::setRoots({testkit::sourceDir() / "content"});
  Loading::ShowLoadingImg();
  plat::SceneObject* shown = Loading::loadingObject();
  ASSERT_NE(shown, nullptr);
  auto* changer = shown->get<LoadingSpriteChanger>();
  ASSERT_NE(changer, nullptr);
  EXPECT_EQ(changer->sprites.size(), 8u);
  ASSERT_NE(changer->loadingPanel.get(), nullptr);
  EXPECT_TRUE(changer->loadingPanel->activeSelf()) << "the panel shows while loading";
  ASSERT_NE(changer->bg.get(), nullptr);
  EXPECT_FLOAT_EQ(changer->bg->color.a, 0.6f);
  EXPECT_EQ(changer->bg->color.r, 0.0f) << "only the alpha changes";
  Loading::HideLoadingImg();
}

TEST_F(LoadingTemplateTest, FramesCycleOnScaledTimeAndRestartWhenEnabledAgain) {
  // Inactive while it is being wired, so the first enabling already finds its pictures and its
  // target image.
  plat::SceneObject* o = world().createInactiveObject("indicator");
  auto* frame = world().createObject("frame", o)->add<plat::Image>();
  auto* changer = o->add<LoadingSpriteChanger>();
  std::vector<plat::Asset<plat::Picture>> pics = {picture(1), picture(2), picture(3)};
  changer->sprites = pics;
  changer->tovik = frame;
  o->setActive(true);
  EXPECT_EQ(frame->picture.get(), pics[0].get());
  // A picture stays for about 0.15 s, and the extra frame covers rounding to whole frames. The
  // 0.30 s that follow move on by two more: from index 1 to 2, then back to 0.
  h.stepSeconds(0.15f);
  h.stepFrames(1);
  EXPECT_EQ(frame->picture.get(), pics[1].get());
  h.stepSeconds(0.30f);
  h.stepFrames(1);
  EXPECT_EQ(frame->picture.get(), pics[0].get()) << "wraps around";
  world().time.timeScale = 0;
  // A full second at 30 frames per second, enough for several changes if the cycle ignored the
  // time scale.
  h.stepFrames(30);
  EXPECT_EQ(frame->picture.get(), pics[0].get());
  world().time.timeScale = 1;
  h.stepSeconds(0.15f);
  h.stepFrames(1);
  // The step before has moved the cycle on from picture 0, so showing it again proves a restart
  // and not a cycle that stood still.
  o->setActive(false);
  o->setActive(true);
  EXPECT_EQ(frame->picture.get(), pics[0].get()) << "each enabling starts at frame 0";

  // No frames: nothing to animate, nothing breaks.
  plat::SceneObject* empty = world().createInactiveObject("empty");
  empty->add<LoadingSpriteChanger>();
  empty->setActive(true);
  h.stepFrames(10);
}

}  // namespace
