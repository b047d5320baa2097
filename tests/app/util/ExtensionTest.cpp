/*
 * Checks helpers for lists, sprites, clips and whole object trees. Setters for alpha, order and
 * layer take effect at once and are checked right after the call. Fades and the pop-in run on the
 * fixture's tween system, which is tied to the world, so their results appear only after the test
 * has stepped time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/util/NuvraExtensionMethod.h"
#include "platform/clip/ClipAsset.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;
using X = NuvraExtensionMethod;

namespace {

class ExtensionTest : public testkit::ShellTest {
 protected:
  plat::TweenSystem tweens{world()};
  plat::FrameClip* clipOn(plat::SceneObject* o, float rate) {
    auto* c = o->add<plat::FrameClip>();
    auto asset = std::make_shared<plat::ClipAsset>();
    asset->frameRate = rate;
    c->setClip(plat::Asset<plat::ClipAsset>(asset, "test"));
    return c;
  }
};

TEST_F(ExtensionTest, ShuffleDrawsOncePerSwapAndKeepsTheElements) {
  for (std::size_t n : {0u, 1u}) {
    std::vector<int> v(n, 7);
    // Seeding twice with the same value gives the same next number only if Shuffle drew none in
    // between.
    plat::Random::seed(5);
    X::Shuffle(v);
    const auto afterShuffle = plat::Random::next();
    plat::Random::seed(5);
    EXPECT_EQ(afterShuffle, plat::Random::next()) << n << " elements draw no random number";
    EXPECT_EQ(v, std::vector<int>(n, 7));
  }
  std::vector<int> v(20);
  std::iota(v.begin(), v.end(), 0);
  // The generator continues from the fixed seed above, so this shuffle comes out the same on every
  // run and the check for a changed order cannot fail by chance.
  X::Shuffle(v);
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(v, expected);

  const std::vector<std::string> one{"only"};
  EXPECT_EQ(X::SelectRandom(one), "only");
  // There is nothing to pick from an empty list, so the call throws instead of returning a default
  // value.
  EXPECT_THROW(X::SelectRandom(std::vector<int>{}), std::invalid_argument);
}

TEST_F(ExtensionTest, AlphaAndOrderReachSpritesAndClipsAndRefuseOtherObjects) {
  plat::SceneObject* sprite = world().createObject("sprite");
  auto* s = sprite->add<plat::Sprite>();
  s->color = plat::Color(0.2f, 0.4f, 0.6f, 1);
  X::SetAlpha(*sprite, 0.25f);
  X::SetTextureOrder(*sprite, 7);
  EXPECT_EQ(s->color, plat::Color(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_EQ(s->sortingOrder, 7);

  plat::SceneObject* clipObj = world().createObject("clip");
  auto* c = clipOn(clipObj, 10);
  X::SetAlpha(*clipObj, 0.5f);
  X::SetTextureOrder(*clipObj, 3);
  EXPECT_FLOAT_EQ(c->tint().a, 0.5f);
  EXPECT_EQ(c->sortingOrder(), 3);

  // With neither a sprite nor a clip, both setters throw. The messages are compared byte for byte,
  // so a change of wording has to be made here too.
  plat::SceneObject* bare = world().createObject("bare");
  try {
    X::SetAlpha(*bare, 1);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "alpha를 설정할 컴포턴트가 없습니다.");
  }
  try {
    X::SetTextureOrder(*bare, 1);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "order를 설정할 컴포턴트가 없습니다.");
  }
}

TEST_F(ExtensionTest, SubtreeOperationsIncludeInactiveDescendants) {
  plat::SceneObject* root = world().createObject("root");
  plat::SceneObject* hidden = world().createObject("hidden", root);
  // Makes deep and label inactive through their parent; the calls on root must still reach them.
  hidden->setActive(false);
  auto* deep = world().createObject("deep", hidden)->add<plat::Sprite>();
  auto* top = root->add<plat::Sprite>();
  auto* clip = clipOn(world().createObject("clip", root), 10);
  auto* label = world().createObject("label", hidden)->add<plat::Text>();

  X::SetChildrenAlpha(*root, 0.3f);
  EXPECT_FLOAT_EQ(deep->color.a, 0.3f);
  EXPECT_FLOAT_EQ(top->color.a, 0.3f);
  EXPECT_FLOAT_EQ(clip->tint().a, 0.3f);

  X::SetLayer(*root, "WorldUI");
  EXPECT_EQ(deep->sortingLayerName(), "WorldUI");
  EXPECT_EQ(clip->sortingLayer(), "WorldUI");

  // A second fade replaces the first: only its target counts.
  X::FadeChildren(*root, 1.0f, 1.0f);
  h.stepSeconds(0.5f);
  // Starts halfway through a 1 s fade to full alpha. By the last step 1.1 s have passed since that
  // fade began, so if it were still alive it would have brought alpha back to 1.
  X::FadeChildren(*root, 0.0f, 0.3f);
  h.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(deep->color.a, 0.0f);
  EXPECT_FLOAT_EQ(clip->tint().a, 0.0f);
  EXPECT_FLOAT_EQ(label->color.a, 0.0f);
  EXPECT_FLOAT_EQ(top->color.r, 1.0f) << "colour channels stay";

  X::FadeChildren(*root, 1.0f, 1.0f);
  h.stepSeconds(0.5f);
  X::Kill(*root);
  const float stopped = top->color.a;
  // Together with the 0.5 s before Kill this passes the fade's full second, so a surviving fade
  // would have reached 1.
  h.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(top->color.a, stopped) << "killed where it stood, not completed";
  EXPECT_GT(stopped, 0.0f);
  EXPECT_LT(stopped, 1.0f);
}

TEST_F(ExtensionTest, ClipTimingFadeAndPopIn) {
  plat::SceneObject* o = world().createObject("clip");
  auto* clip = clipOn(o, 24);
  // Turns a frame count into seconds with the clip's own rate: 12 / 24 = 0.5.
  EXPECT_FLOAT_EQ(X::GetTime(*clip, 12), 0.5f);
  X::Fade(*clip, 0.0f, 0.2f);
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(clip->tint().a, 0.0f);

  // A scale of 3 shows that the animation sets its own start of 0.7 at once and ends at 1,
  // whatever the scale was before.
  o->setLocalScale({3, 3, 3});
  X::ScaleAnimation(*o);
  EXPECT_EQ(o->localScale(), plat::Vec3(0.7f, 0.7f, 1));
  h.stepSeconds(0.15f);
  EXPECT_GT(o->localScale().x, 0.9f) << "out-back overshoots early";
  h.stepSeconds(0.2f);
  EXPECT_EQ(o->localScale(), plat::Vec3(1, 1, 1));
}

}  // namespace
