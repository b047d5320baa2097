/*
 * Checks the bling, twinkle, click, drag and praise effects by their child objects, sprites,
 * sounds and lifetimes, then the calm motion setting. The first tests build an effect component by
 * hand with made-up pictures; the later ones go through NuvraEffect, which copies its shipped
 * templates. The usual course is to start an effect, look at its children before any time passes,
 * step the world and see what is left. Effects remove themselves, so whatever is looked at after a
 * step that may end it is held by an ObjectRef, which turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/parents/CalmMotion.h"
#include "app/camera/CameraController.h"
#include "app/core/GameManager.h"
#include "app/parents/ParentSettings.h"
#include "app/timers/Shake.h"
#include "app/util/Util.h"
#include "app/effects/Effect_Bling.h"
#include "app/effects/Effect_Click.h"
#include "app/effects/Effect_Drag.h"
#include "app/effects/Effect_Praise.h"
#include "app/effects/Effect_Twinkle.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/clip/ClipAsset.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Instantiate.h"
#include "platform/store/KeyValueStore.h"
#include "tests/app/effects/EffectTestKit.h"

using namespace Nuvra;
using effects_test::picture;
using effects_test::sound;

namespace {

// Looks at direct children and passes over those without a sprite; a null object gives an empty
// list. The pointers are raw, so collect them anew after stepping, as sparkles and twinkles vanish
// on their own.
std::vector<plat::Sprite*> spritesUnder(plat::SceneObject* o) {
  std::vector<plat::Sprite*> out;
  if (o)
    for (std::size_t i = 0; i < o->childCount(); ++i)
      if (auto* s = o->child(i)->get<plat::Sprite>()) out.push_back(s);
  return out;
}

class EffectsTest : public effects_test::EffectTest {
 protected:
  // The object stays inactive until its picture and sound are set, so it never becomes active half
  // filled. The caller still has to call Play, and must not use the returned pointer once the
  // effect has removed itself.
  Effect_Bling* bling(plat::Vec2 at) {
    plat::SceneObject* o = world().createInactiveObject("Effect_Bling");
    o->setPosition({at.x, at.y, 0});
    auto* b = o->add<Effect_Bling>();
    b->blingSprite = picture("sparkle");
    b->audClip = sound("bling");
    o->setActive(true);
    return b;
  }
  Effect_Twinkle* twinkle() {
    auto* t = world().createObject("Effect_Twinkle")->add<Effect_Twinkle>();
    t->twinkleSprite = picture("twinkle");
    t->audClip = sound("twinkle");
    return t;
  }
};

TEST_F(EffectsTest, BlingMakesNineSparklesPerCountAndRemovesItselfWhenDone) {
  struct Case {
    float count;
    std::size_t sparkles;
  };
  // Nine times the count with the fraction dropped: 0.5 gives 4.5 and so 4 sparkles, 0.1 gives 0.9
  // and so none. The container is made even for the empty burst.
  for (const Case c : {Case{1, 9}, Case{2, 18}, Case{0.5f, 4}, Case{0.1f, 0}}) {
    SCOPED_TRACE(c.count);
    Effect_Bling* b = bling({1, 2});
    plat::ObjectRef effect(&b->object());
    b->Play(1.2f, 1.7f, 0, c.count);
    plat::SceneObject* container = b->object().find("Bling");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->childCount(), c.sparkles);
    if (c.sparkles == 0) {
      h.stepFrames(1);
      EXPECT_FALSE(effect) << "an empty burst goes at once";
      continue;
    }
    for (plat::Sprite* s : spritesUnder(container)) {
      EXPECT_EQ(s->object().name(), "bling");
      EXPECT_EQ(s->sortingLayerName(), "WorldUI");
      EXPECT_EQ(s->sortingOrder, 10000);
      EXPECT_EQ(s->color.a, 0.0f) << "hidden until its start offset passed";
      // Dividing by the scale handed to Play leaves the sparkle's own factor; a sparkle of 0.6 has
      // a scale of 0.6 × 1.7 = 1.02.
      const float size = s->object().localScale().x / 1.7f;
      EXPECT_TRUE(std::fabs(size - 0.6f) < 1e-4f || std::fabs(size - 0.7f) < 1e-4f || std::fabs(size - 0.8f) < 1e-4f)
          << size;
    }
    h.stepSeconds(0.25f);
    for (plat::Sprite* s : spritesUnder(container)) EXPECT_EQ(s->color.a, 1.0f) << "every start offset is at most 0.2 s";
    ASSERT_TRUE(h.stepUntil([&] { return !effect; }, 60)) << "the effect object goes with its last sparkle";
  }
  const plat::PlayRecord* r = audio.lastPlay("bling");
  ASSERT_NE(r, nullptr);
  // Play sounds the clip at half the manager's sound volume, so the expected value follows that
  // setting instead of being fixed.
  EXPECT_FLOAT_EQ(r->volume, 0.5f * Nuvra::Module::Core::SoundManager::Instance()->SoundVolume());
}

TEST_F(EffectsTest, BlingSparklesFlyOutAlongTheEightDirectionsAndSpinHalfATurn) {
  Effect_Bling* b = bling({0, 0});
  b->Play(1.2f, 1.0f, 0.5f, 1);
  plat::SceneObject* container = b->object().find("Bling");
  // The sparkles have different start offsets and flight times and vanish one by one, so
  // references are kept to tell which are still there.
  std::vector<plat::ObjectRef> sparkles;
  for (std::size_t i = 0; i < container->childCount(); ++i) sparkles.emplace_back(container->child(i));
  // The third argument of Play is a delay of 0.5 s that comes before the start offsets. At 0.45 s
  // even a sparkle with no offset must still be at the centre.
  h.stepSeconds(0.45f);
  for (auto& s : sparkles) EXPECT_EQ(s->localPosition(), plat::Vec3{}) << "the delay holds every sparkle";

  // Just before the end of the longest flight (0.2 + 0.5 + 1.2 × 0.9 × 1.14 / 3).
  std::vector<plat::Vec3> last(sparkles.size());
  std::vector<float> angle(sparkles.size());
  // Sixty frames are two seconds, well past the longest flight, which ends about 1.11 s after
  // Play. The values are read before each step, so what stays in the lists is the last place and
  // angle seen before a sparkle was removed.
  for (int f = 0; f < 60; ++f) {
    for (std::size_t i = 0; i < sparkles.size(); ++i)
      if (sparkles[i]) {
        last[i] = sparkles[i]->localPosition();
        angle[i] = sparkles[i]->localRotation();
      }
    h.stepFrames(1);
  }
  int octants[8] = {};
  for (std::size_t i = 0; i < last.size(); ++i) {
    const float len = std::sqrt(last[i].x * last[i].x + last[i].y * last[i].y);
    // For a distance of 1.2 the limits are 0.81 and 1.296. The lower one is generous because the
    // last reading can be up to a frame short of the end.
    EXPECT_GT(len, 1.2f * 0.9f * 0.75f);
    EXPECT_LT(len, 1.2f * 0.9f * 1.2f);
    // The sign is dropped, so a spin either way passes. The last reading comes just before the
    // half turn is complete, hence 150 and not 180 as the lower limit.
    EXPECT_GT(std::fabs(angle[i]), 150.0f);
    EXPECT_LE(std::fabs(angle[i]), 180.0f);
    const float a = std::atan2(last[i].y, last[i].x) * 180.0f / 3.14159265f;
    // Adding 360 keeps the value positive before rounding to the nearest eighth of a turn: −45
    // becomes 315 and gives 7, while 0 becomes 360, gives 8 and wraps to 0.
    ++octants[static_cast<int>(std::lround((a + 360.0f) / 45.0f)) % 8];
  }
  // Nine sparkles share eight directions, so one direction can hold two; the test asks for at
  // least one in each.
  for (int o = 0; o < 8; ++o) EXPECT_GE(octants[o], 1) << "direction " << o * 45 << " degrees";
}

TEST_F(EffectsTest, TwinkleCountAndStepFollowTheArea) {
  struct Case {
    plat::Vec2 size;
    float density;
    int count;
  };
  // Each side gives a whole number of cells plus one, and the product is scaled by the density: 14
  // × 25 × 0.75 = 262.5 becomes 263. A density of 0 gives no twinkles, although the area still has
  // cells.
  const Case cases[] = {
      {{2, 2}, 1, 9},            // 3 × 3
      {{0.5f, 0.5f}, 1, 1},      // never less than one cell
      {{2, 1}, 0.5f, 3},         // 2 × 3 × 0.5
      {{17.0f, 9.6f}, 0.75f, 263},  // (13 + 1) × (24 + 1) × 0.75, rounded up
      {{2, 2}, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Effect_Twinkle::TwinkleCount(c.size, c.density), c.count) << c.size.x;
  // The two values stand on either side of the switch: 3.0 itself already takes the shorter step.
  EXPECT_EQ(Effect_Twinkle::Step(2.9f), 0.03f);
  EXPECT_EQ(Effect_Twinkle::Step(3.0f), 0.01f);
}

// A twinkle's fade time grows with its place in the row: 0 × 0.03 s for the first and 5 × 0.03 =
// 0.15 s for the sixth. The times stepped below are chosen around these figures, so a change of
// step or count moves them all.
TEST_F(EffectsTest, TwinklesLightUpOneAfterAnotherAndTheirContainerGoes) {
  Effect_Twinkle* t = twinkle();
  t->object().setPosition({3, 1, 0});
  t->Play({2, 1}, 1.5f, 0, 1);  // 6 twinkles, step 0.03 s
  plat::SceneObject* container = t->object().find("Twinkle");
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->childCount(), 6u);
  std::vector<plat::ObjectRef> all;
  for (plat::Sprite* s : spritesUnder(container)) {
    all.emplace_back(&s->object());
    const plat::Vec3 p = s->object().localPosition();
    // The limits are half the area of 2 × 1. They hold for local positions, whatever place the
    // effect object itself was given.
    EXPECT_LE(std::fabs(p.x), 1.0f);
    EXPECT_LE(std::fabs(p.y), 0.5f);
    EXPECT_EQ(s->color, (plat::Color{1, 1, 1, 0}));
    EXPECT_EQ(s->sortingLayerName(), "WorldUI");
    EXPECT_EQ(s->sortingOrder, 10000);
    // The scale of 1.5 is divided out, which leaves a random size from 0.3 to 0.8; the small
    // margin allows for float rounding.
    const float r = s->object().localScale().x / 1.5f;
    EXPECT_GE(r, 0.3f - 1e-5f);
    EXPECT_LE(r, 0.8f + 1e-5f);
  }
  h.stepFrames(1);
  EXPECT_FALSE(all[0]) << "the first twinkle fades in and out at once";
  EXPECT_TRUE(all[5]);
  h.stepSeconds(0.1f);
  ASSERT_TRUE(all[5]);
  // About 0.13 s have passed, just short of the 0.15 s the last twinkle needs, so its alpha must
  // lie strictly between the ends.
  const float a = all[5]->get<plat::Sprite>()->color.a;
  EXPECT_GT(a, 0.0f);
  EXPECT_LT(a, 1.0f) << "the last one fades in over 0.15 s";
  // The reference is taken while the last twinkle still keeps the container alive; the raw pointer
  // is of no use after the next step.
  plat::ObjectRef containerRef(container);
  // Brings the total to about 0.33 s, past the 0.3 s the last twinkle needs to fade in and out.
  h.stepSeconds(0.2f);
  EXPECT_FALSE(containerRef);
  EXPECT_TRUE(t->object().activeInHierarchy()) << "the effect object stays";
  EXPECT_EQ(audio.playCount("twinkle"), 1u);
}

TEST_F(EffectsTest, ClickShowsFramesAfterTheFirstThenGoes) {
  auto make = [&](int frames) {
    plat::SceneObject* o = world().createInactiveObject("Effect_Click");
    auto* c = o->add<Effect_Click>();
    // The pictures are named A, B, C and so on, so a sprite's picture name tells which frame is
    // showing.
    for (int i = 0; i < frames; ++i) c->effectSprites.push_back(picture(std::string(1, static_cast<char>('A' + i))));
    c->effAudClip = sound("tap");
    o->setActive(true);
    return c;
  };
  Effect_Click* c = make(3);
  plat::ObjectRef effect(&c->object());
  c->Play();
  plat::SceneObject* frame = c->object().find("eff parent");
  ASSERT_NE(frame, nullptr);
  auto* s = frame->get<plat::Sprite>();
  // Play moves on from A before it returns, so A is never drawn. B and C then share 0.08 s, which
  // puts the change to C between the first step at 0.033 s and the second at 0.067 s.
  EXPECT_EQ(s->picture().name(), "B") << "the first frame is replaced in the same frame";
  EXPECT_EQ(s->sortingOrder, Effect_Click::SORTING_ORDER);
  EXPECT_EQ(audio.playCount("tap"), 1u);
  h.stepFrames(1);  // 0.033 s
  EXPECT_EQ(s->picture().name(), "B");
  h.stepFrames(1);  // 0.067 s
  EXPECT_EQ(s->picture().name(), "C");
  EXPECT_TRUE(effect);
  h.stepFrames(1);  // 0.1 s: past 0.08 s
  EXPECT_FALSE(effect);

  // With no picture or just one, nothing is left to show after the first, and the effect must
  // still remove itself instead of staying in the scene.
  for (int frames : {0, 1}) {
    Effect_Click* quick = make(frames);
    plat::ObjectRef q(&quick->object());
    quick->Play();
    h.stepFrames(1);
    EXPECT_FALSE(q) << frames << " frames: gone at once";
  }
}

// The pointer input is one shared instance, so it is reset on both sides of a test; a finger left
// down would otherwise start the next test in the middle of a touch.
class DragTrailTest : public EffectsTest {
 protected:
  DragTrailTest() { plat::PointerInput::resetForTests(); }
  ~DragTrailTest() override { plat::PointerInput::resetForTests(); }
  plat::PointerInput& input = plat::PointerInput::instance();
};

TEST_F(DragTrailTest, TrailBurstsBetweenPointerPositionsAndGoesThreeSecondsAfterRelease) {
  auto* trail = world().createObject("Effect_Drag")->add<Effect_Drag>();
  trail->SetSprite(picture("dot"));
  plat::ObjectRef effect(&trail->object());

  input.touchDown(1, {100, 100});
  h.stepFrames(1);
  EXPECT_EQ(trail->object().childCount(), 0u) << "never a burst on the first frame of a touch";
  // The first frame of a touch just notes where it began, so the first burst has a start point and
  // does not reach back to an older place.
  EXPECT_EQ(trail->_beginPos, (plat::Vec2{100, 100}));
  h.stepFrames(1);  // the pause started with the touch runs out after this frame's check

  // A long move gives many particles and a short pause: 200 px make five particles and an interval
  // of 0.01 s.
  input.touchMove(1, {300, 100});
  h.stepFrames(1);
  ASSERT_EQ(trail->object().childCount(), 5u) << "200 px × 0.025";
  EXPECT_FLOAT_EQ(trail->_interval, 0.01f);
  for (plat::Sprite* s : spritesUnder(&trail->object())) {
    EXPECT_EQ(s->sortingOrder, 9999);
    EXPECT_EQ(s->picture().name(), "dot");
    const plat::Vec3 p = s->object().position();
    // The limits are in pointer pixels and come to −30 and 430, with 130 px of room on either side
    // of the move.
    EXPECT_GE(p.x, 100.0f - 30.0f - 100.0f) << "between the last and the present position, give or take the punch and shake";
    EXPECT_LE(p.x, 300.0f + 30.0f + 100.0f);
  }

  // The interval is worked out from the move even in a frame that makes no burst: 4 px set it to
  // 0.08 while the count stays at five.
  input.touchMove(1, {304, 100});
  h.stepFrames(1);
  EXPECT_FLOAT_EQ(trail->_interval, 0.08f) << "a short move pauses longer";
  EXPECT_EQ(trail->object().childCount(), 5u) << "no burst while the pause runs";
  input.touchMove(1, {310, 100});
  h.stepFrames(1);
  EXPECT_FLOAT_EQ(trail->_interval, 0.04f);
  // Even measured from 300, the move is 10 px × 0.025 = 0.25 of a particle, so the minimum of one
  // applies.
  EXPECT_EQ(trail->object().childCount(), 6u) << "at least one particle";
  h.stepFrames(3);
  EXPECT_EQ(trail->object().childCount(), 6u) << "a pointer at rest makes nothing";

  h.stepSeconds(0.6f);
  EXPECT_EQ(trail->object().childCount(), 0u) << "particles shrink away in 0.5 s";

  input.touchUp(1, {304, 100});
  h.stepFrames(1);
  EXPECT_EQ(trail->_beginPos, (plat::Vec2{0, 0}));
  // One frame and 2.9 s make about 2.93 s since the release, and the next step brings it to about
  // 3.13 s, so the two checks enclose the three seconds.
  h.stepSeconds(2.9f);
  EXPECT_TRUE(effect);
  h.stepSeconds(0.2f);
  EXPECT_FALSE(effect);
}

// Registers the content kinds before a test first asks for NuvraEffect, because the shipped
// templates bring their own pictures, sounds and clips.
class ShippedEffectsTest : public effects_test::EffectTest {
 protected:
  ShippedEffectsTest() {
    plat::registerPictureKind();
    plat::registerAudioClipKind();
    plat::registerClipKinds();
  }
};

// The manager lives in the persistent scene and holds the templates, while each Show call puts a
// copy into the active scene. A copy can therefore destroy itself when done and leave its template
// ready for the next call.
TEST_F(ShippedEffectsTest, ManagerKeepsTheFourTemplatesAndPlaysCopiesOfThem) {
  NuvraEffect* fx = NuvraEffect::Instance();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(NuvraEffect::Instance(), fx);
  EXPECT_EQ(fx->object().scene(), plat::kPersistentScene);
  EXPECT_TRUE(fx->effClick && fx->effDrag && fx->effBling && fx->effTwinkle);

  Effect_Bling* b = fx->ShowBling({1, 2}, 1.2f, 1.7f, 0, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->object().position(), (plat::Vec3{1, 2, 0}));
  EXPECT_NE(b->object().scene(), plat::kPersistentScene) << "copies live in the active scene";
  EXPECT_EQ(b->object().find("Bling")->childCount(), 9u);
  EXPECT_EQ(b->blingSprite.name(), "Art/Effects/sparkle");
  EXPECT_EQ(audio.playCount("Sound/Sfx/bling"), 1u);

  Effect_Click* c = fx->ShowEffect({-1, 0});
  ASSERT_NE(c, nullptr);
  // A click effect never shows its first picture, so three are needed for two to be seen.
  EXPECT_GE(c->effectSprites.size(), 3u);

  // No call shows the drag trail; a scene places a copy where it wants one.
  plat::SceneObject* trail = plat::instantiate(*fx->effDrag);
  ASSERT_NE(trail->get<Effect_Drag>(), nullptr);
  EXPECT_EQ(trail->get<Effect_Drag>()->_curSprite.name(), "Art/Effects/dot");

  Effect_Twinkle* t = fx->ShowTwinkleOnScreen();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(h.log().contains("DeviceCameraSize"));
  EXPECT_EQ(t->object().position(), (plat::Vec3{0, 0, 0}));
  // The factor 0.96 and the density 0.75 repeat what ShowTwinkleOnScreen uses; change them in both
  // places, or the counts part.
  const plat::Vec2 size = Nuvra::Module::Core::CameraController::DeviceCameraSize() * 0.96f;
  EXPECT_EQ(t->object().find("Twinkle")->childCount(), static_cast<std::size_t>(Effect_Twinkle::TwinkleCount(size, 0.75f)));
  // The line about DeviceCameraSize is expected in the log, but neither it nor anything else in
  // this test may be an error.
  for (const auto& line : h.log().lines) EXPECT_NE(line.level, plat::LogLevel::Error) << line.text;
}

TEST_F(ShippedEffectsTest, PraiseSaysAndShowsItInTheChosenLanguageAboveTheTwinklesThenGoes) {
  using Nuvra::Module::Core::ELanguage;
  using Nuvra::Module::Core::GameManager;
  struct Case {
    ELanguage lang;
    const char* picture;
    const char* voice;
  };
  for (const Case& c : {Case{ELanguage::Korean, "Art/Effects/praise_ko", "Sound/Voice/Common/ko/great"},
                        Case{ELanguage::English, "Art/Effects/praise_en", "Sound/Voice/Common/en/great"}}) {
    SCOPED_TRACE(c.picture);
    // The language is set before ShowPraise, as the picture and the voice are already chosen when
    // that call returns.
    GameManager::Instance()->SetLanguage(c.lang);
    Effect_Praise* p = NuvraEffect::Instance()->ShowPraise();
    ASSERT_NE(p, nullptr);
    plat::ObjectRef effect(&p->object());
    plat::SceneObject* ribbon = p->object().find("Praise");
    ASSERT_NE(ribbon, nullptr);
    auto* s = ribbon->get<plat::Sprite>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->picture().name(), c.picture);
    EXPECT_GT(s->picture()->width(), 0);
    EXPECT_EQ(audio.playCount(c.voice), 1u);
    EXPECT_EQ(s->sortingLayerName(), "WorldUI");
    EXPECT_GT(s->sortingOrder, 10000) << "above the screen's twinkles";
    h.stepSeconds(0.5f);
    EXPECT_NEAR(ribbon->localScale().x, 1, 1e-3) << "popped in";
    EXPECT_GT(s->color.a, 0.99f) << "there to be seen";
    // Steps up to 30 s of game time and stops as soon as the effect is gone; the limit turns an
    // effect that never ends into a failed check instead of a hang.
    for (int i = 0; i < 300 && effect; ++i) h.stepSeconds(0.1f);
    EXPECT_FALSE(effect) << "the effect goes once faded";
  }
  for (const auto& line : h.log().lines) EXPECT_NE(line.level, plat::LogLevel::Error) << line.text;
}

// With no content to load, each Show call returns null and the missing template is named in the
// log. Callers must therefore be ready for null.
TEST_F(ShippedEffectsTest, MissingTemplatesShowNothingAndDoNotStopTheGame) {
  // Set before the first call of Instance in this test, so the manager finds no content from the
  // start.
  plat::Resources::setRoots({std::filesystem::temp_directory_path() / "bramble-no-content"});
  NuvraEffect* fx = NuvraEffect::Instance();
  EXPECT_EQ(fx->ShowBling({0, 0}, 1.2f, 1.7f, 0, 1), nullptr);
  EXPECT_EQ(fx->ShowTwinkleOnScreen(), nullptr);
  EXPECT_EQ(fx->ShowEffect({0, 0}), nullptr);
  EXPECT_EQ(fx->ShowPraise(), nullptr);
  EXPECT_TRUE(h.log().contains("Effect_Bling"));
}

}  // namespace

namespace {

// Calm motion as a child sees it: nothing jitters, nothing flashes over the
// whole screen, bursts are smaller and fades take longer, yet every "well
// done" is still shown. The same calls without it, for comparison.
class CalmMotionTest : public ShippedEffectsTest {
 protected:
  CalmMotionTest() {
    Nuvra::Module::Core::ParentSettings::ResetForTests();
    Nuvra::Module::Core::CalmMotion::ResetForTests();
  }
  ~CalmMotionTest() override {
    // Drops the store in which the test switched calm motion on, so the setting does not reach
    // later tests.
    plat::setKeyValueStore(nullptr);
    Nuvra::Module::Core::ParentSettings::ResetForTests();
    Nuvra::Module::Core::CalmMotion::ResetForTests();
  }
  struct Seen {
    float farthest = 0;      // how far the shaken object moved from its place
    std::size_t stars = 0;   // twinkles of the screen twinkle
    float starField = 0;     // the widest distance between two of them
    std::size_t sparkles = 0;
    int fadeFrames = 0;
  };
  // Runs a shake, a screen twinkle, a burst and two fades in a fixed order and measures each.
  // Twinkles and sparkles are counted before the next step, while all of them still exist. A
  // missing effect counts as zero, so it shows up in the test's checks and not as a crash.
  Seen play() {
    Seen seen;
    plat::SceneObject* banana = world().createObject("Banana");
    banana->setPosition({1, 1, 0});
    Nuvra::Module::Core::ShakeExtension::Shake(*banana, 0.5f);
    // Twenty frames are about 0.67 s, longer than the shake of 0.5 s, so the widest swing is
    // caught.
    for (int i = 0; i < 20; ++i) {
      h.stepFrames(1);
      const plat::Vec3 p = banana->position();
      seen.farthest = std::max(seen.farthest, std::hypot(p.x - 1, p.y - 1));
    }
    Effect_Twinkle* t = NuvraEffect::Instance()->ShowTwinkleOnScreen();
    plat::SceneObject* field = t ? t->object().find("Twinkle") : nullptr;
    for (std::size_t i = 0; field && i < field->childCount(); ++i)
      for (std::size_t j = 0; j < field->childCount(); ++j)
        seen.starField = std::max(seen.starField, std::fabs(field->child(i)->position().x - field->child(j)->position().x));
    seen.stars = field ? field->childCount() : 0;
    Effect_Bling* b = NuvraEffect::Instance()->ShowBling({0, 0}, 1, 1, 0, 2);
    seen.sparkles = b ? b->object().find("Bling")->childCount() : 0;
    // Out and back in, in game time.
    for (bool out : {true, false}) {
      if (out) Nuvra::Module::Core::Util::Instance()->FadeOut(1.0f);
      else Nuvra::Module::Core::Util::Instance()->FadeIn(1.0f);
      h.stepFrames(1);
      // Counts the frames of both fades together, without the one stepped just before. The guard
      // ends a fade that never finishes after 300 frames.
      for (int guard = 0; Nuvra::Module::Core::Util::Instance()->isFading && guard < 300; ++guard) {
        h.stepFrames(1);
        ++seen.fadeFrames;
      }
    }
    return seen;
  }
};

TEST_F(CalmMotionTest, NothingShakesOrFlashesAndTheSameNewsIsToldGently) {
  const Seen lively = play();
  EXPECT_GT(lively.farthest, 0.02f);
  EXPECT_EQ(Nuvra::Module::Core::CalmMotion::Shakes(), 1);
  EXPECT_EQ(Nuvra::Module::Core::CalmMotion::Flashes(), 1);

  // Clears the counters, which still stand at one from the lively play; the setting is then
  // written before the second play begins.
  Nuvra::Module::Core::CalmMotion::ResetForTests();
  plat::keyValueStore().setInt("parents_calm_motion", 1);
  const Seen calm = play();
  EXPECT_EQ(calm.farthest, 0.0f) << "the object stays in its place";
  EXPECT_EQ(Nuvra::Module::Core::CalmMotion::Shakes(), 0);
  EXPECT_EQ(Nuvra::Module::Core::CalmMotion::Flashes(), 0);
  EXPECT_GT(calm.stars, 0u) << "still a twinkle for the win";
  EXPECT_LT(calm.stars, lively.stars / 3);
  EXPECT_LE(calm.starField, Nuvra::NuvraEffect::CALM_TWINKLE_WIDTH) << "in the middle, not over the whole screen";
  // A count of 2 gives 18 sparkles in the lively play, so 9 are expected in the calm one.
  EXPECT_EQ(calm.sparkles, lively.sparkles / 2);
  // Three frames of leeway cover rounding to whole frames: 60 lively frames would allow 87 to 93
  // calm ones.
  EXPECT_NEAR(static_cast<float>(calm.fadeFrames), lively.fadeFrames * 1.5f, 3.0f) << "slower transitions";
}

}  // namespace
