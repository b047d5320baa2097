/*
 * Checks the components built on frame clips and pictures: choosing a clip by name, raising events
 * on chosen frames, tinting, playing forth and back, and changing what an object draws. Where a
 * component reads its settings on waking, the case builds the object inactive, fills in the fields
 * and listeners, and only then activates it. Stepping the world moves a playing clip on by one
 * frame per step, so the expected frame numbers and event counts follow directly from the number
 * of steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/effects/RenderObject.h"
#include "app/effects/SimpleSwfAnimationSwitcher.h"
#include "app/effects/SwfFrameEvents.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/effects/SwfTint.h"
#include "app/effects/SwfYoyo.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "tests/app/effects/EffectTestKit.h"

using namespace Nuvra::Module::Core;
using effects_test::clipAsset;
using effects_test::picture;

namespace {

class ClipComponentsTest : public effects_test::EffectTest {
 protected:
  // A character with named clips below it; `active` says which start shown.
  SwfSimpleAnimator* character(std::initializer_list<std::pair<const char*, bool>> clips) {
    // The root stays inactive until all clips are named and the animator is added, so the animator
    // wakes with the complete set below it.
    plat::SceneObject* root = world().createInactiveObject("Character");
    plat::SceneObject* body = world().createObject("Body", root);
    for (const auto& [name, active] : clips) {
      plat::SceneObject* o = clipObject(name, 4, body, false);
      o->add<SwfSimpleAnimation>()->animName = name;
      // Sets only the clip's own flag. Nothing is shown yet, as the root above it is still
      // inactive, but the animator can later tell which clip was meant to start.
      o->setActive(active);
    }
    auto* animator = root->add<SwfSimpleAnimator>();
    root->setActive(true);
    return animator;
  }
};

// The animator takes the clip that starts shown as its current one. Play then hides that clip,
// shows the named one and starts it at frame 0.
TEST_F(ClipComponentsTest, AnimatorShowsOneNamedClipAtATimeFromItsFirstFrame) {
  SwfSimpleAnimator* a = character({{"idle", true}, {"walk", false}, {"dance", false}});
  ASSERT_EQ(a->animations.size(), 3u) << "inactive clips are collected too";
  ASSERT_NE(a->curAnim(), nullptr);
  EXPECT_EQ(a->curAnim()->animName, "idle");
  EXPECT_EQ(a->GetAnim("Walk"), nullptr) << "names are case-sensitive";

  a->Play("walk");
  SwfSimpleAnimation* walk = a->GetAnim("walk");
  EXPECT_EQ(a->curAnim(), walk);
  EXPECT_TRUE(walk->object().activeSelf());
  EXPECT_FALSE(a->GetAnim("idle")->object().activeSelf());
  // Two steps take the clip from frame 0 to frame 2, which gives the restart below something to
  // undo.
  h.stepFrames(2);
  EXPECT_EQ(walk->Player()->currentFrame(), 2);
  EXPECT_TRUE(walk->Player()->isPlaying());

  a->Play("walk");
  EXPECT_EQ(walk->Player()->currentFrame(), 0) << "playing the current one restarts it";
  EXPECT_TRUE(walk->object().activeSelf());

  // An unknown name is no silent no-op: the current clip is hidden, the current one becomes null
  // and the name is logged. Callers must therefore be ready for curAnim() to return null after a
  // Play.
  a->Play("nope");
  EXPECT_EQ(a->curAnim(), nullptr);
  EXPECT_FALSE(walk->object().activeSelf());
  EXPECT_TRUE(h.log().contains("nope"));

  SwfSimpleAnimator* hidden = character({{"a", false}, {"b", false}});
  EXPECT_EQ(hidden->curAnim(), nullptr) << "no clip starts shown";
  hidden->Play("b");
  EXPECT_EQ(hidden->curAnim()->animName, "b");
}

TEST_F(ClipComponentsTest, FrameEventsFireOnTheirFramesOnEveryLoop) {
  struct Case {
    const char* what;
    int clipFrames;
    // Adds the component to be tested while the object is still inactive, and returns it as the
    // base type whose event all the rows share.
    std::function<SwfFrameEventBase*(plat::SceneObject*)> make;
    int expected;  // over 12 world frames
  };
  // Twelve steps run a four-frame clip through 1, 2, 3, 0 three times. Frame 0 is thus reached 3
  // times, the list {1, 3} gives 2 * 3 = 6, and the last frame gives 3. With a single frame, each
  // step comes back to frame 0, which is also the last, so there are 12.
  const Case cases[] = {
      {"frame 0 on each return to the start", 4,
       [](plat::SceneObject* o) {
         auto* e = o->add<SwfFrameEvent>();
         e->frame = 0;
         return e;
       },
       3},
      {"a list of frames", 4,
       [](plat::SceneObject* o) {
         auto* e = o->add<SwfFrameListEvent>();
         e->frames = {1, 3};
         return e;
       },
       6},
      {"the last frame", 4, [](plat::SceneObject* o) { return o->add<SwfEndEvent>(); }, 3},
      {"the last frame of a one-frame clip is every change", 1, [](plat::SceneObject* o) { return o->add<SwfEndEvent>(); },
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::SceneObject* o = clipObject("clip", c.clipFrames, nullptr, false);
    SwfFrameEventBase* e = c.make(o);
    int raised = 0;
    // Connected before activation, so an event raised on waking would be counted as well. The
    // count of 3 for frame 0 shows that the first showing raises none.
    e->frameReached.add([&] { ++raised; });
    o->setActive(true);
    h.stepFrames(12);
    EXPECT_EQ(raised, c.expected);
    world().destroy(o);
    // A destroyed object goes at the end of a frame, so this step clears it away before the next
    // row builds its own.
    h.stepFrames(1);
  }
}

// The callback is plain data: a target path from the root, a component, a method and an argument.
// It has to be resolved to the Flag object by the time frame 2 comes up.
TEST_F(ClipComponentsTest, FrameEventCallsTheAuthorsCallbacksFromASceneFile) {
  const char* text = R"({
    "objects": [{
      "name": "Root",
      "children": [
        { "name": "Flag" },
        { "name": "Clip", "components": [
            { "type": "FrameClip" }, { "type": "ClipController" },
            { "type": "SwfFrameEvent", "fields": { "frame": 2,
                "onFrameReached": [{ "target": "Root/Flag", "component": "SceneObject", "method": "SetActive", "arg": false }] } } ] }
      ]
    }]
  })";
  plat::SceneDesc desc = plat::parseSceneText(text, "events.scene.json");
  std::vector<plat::SceneObject*> roots = plat::buildInactive(world(), desc);
  plat::SceneObject* clip = roots[0]->find("Clip");
  // The scene text names no clip, so one made in memory is set while the objects are still
  // inactive.
  clip->get<plat::FrameClip>()->setClip(clipAsset("c", 4));
  plat::activateBuilt(desc, roots);
  plat::SceneObject* flag = roots[0]->find("Flag");
  // The first step reaches frame 1 and the flag stays on. The second reaches frame 2, where the
  // callback switches it off.
  h.stepFrames(1);
  EXPECT_TRUE(flag->activeSelf());
  h.stepFrames(1);
  EXPECT_FALSE(flag->activeSelf());
}

TEST_F(ClipComponentsTest, TintPicksOneColourOfTheListAndLeavesAnEmptyListAlone) {
  const std::vector<plat::Color> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  int seen[3] = {};
  // Thirty separate objects are needed because the colour is picked as each one wakes. If the
  // picks are even and independent, the chance that one of three colours never comes up is about 3
  // * (2/3)^30, or 1 in 64,000.
  for (int i = 0; i < 30; ++i) {
    plat::SceneObject* o = clipObject("tinted", 2, nullptr, false);
    o->add<SwfTint>()->colorList = colours;
    o->setActive(true);
    const plat::Color t = o->get<plat::FrameClip>()->tint();
    // Adds 1 to the colour that matches. The total of 30 below then proves that every tint came
    // from the list.
    for (int k = 0; k < 3; ++k) seen[k] += t == colours[static_cast<std::size_t>(k)];
  }
  EXPECT_EQ(seen[0] + seen[1] + seen[2], 30);
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 0);

  plat::SceneObject* plain = clipObject("plain", 2, nullptr, false);
  // Read before the component is added, so the later check compares with the clip's own tint and
  // not with an assumed white.
  const plat::Color before = plain->get<plat::FrameClip>()->tint();
  plain->add<SwfTint>();
  plain->setActive(true);
  EXPECT_EQ(plain->get<plat::FrameClip>()->tint(), before);
}

TEST_F(ClipComponentsTest, YoyoPlaysForthAndBackWithoutEnd) {
  plat::SceneObject* o = clipObject("yoyo", 3, nullptr, false);
  o->add<SwfYoyo>();
  auto* player = o->get<plat::ClipController>();
  std::vector<int> frames;
  // Connected before activation, so the record holds the changes from the very start.
  player->frameChanged.add([&](int f) { frames.push_back(f); });
  o->setActive(true);
  h.stepFrames(30);
  EXPECT_TRUE(player->isPlaying());
  // The clip is set to play once, so the turning comes from the component starting it again each
  // time it ends, and not from the clip's own looping.
  EXPECT_EQ(player->loopMode(), plat::ClipLoopMode::Once);
  // Forward to the end, then backward from the end, and so on.
  int turns = 0;
  for (std::size_t i = 2; i < frames.size(); ++i) {
    EXPECT_LE(std::abs(frames[i] - frames[i - 1]), 2);
    // A turn is the first step away from either end. In 1, 2, 1, 0, 1 the steps 2 to 1 and 0 to 1
    // give two turns.
    if ((frames[i - 1] == 2 && frames[i] == 1) || (frames[i - 1] == 0 && frames[i] == 1)) ++turns;
  }
  EXPECT_GE(turns, 4);
}

// Adds a switcher with three clips and one still picture, so that changes between the two kinds
// are covered as well.
class SwitcherTest : public ClipComponentsTest {
 protected:
  Saporina::SimpleSwfAnimationSwitcher* switcher(std::string defaultAnim) {
    plat::SceneObject* root = world().createInactiveObject("Switcher");
    auto* s = root->add<Saporina::SimpleSwfAnimationSwitcher>();
    // Must be set before the root is activated, since the switcher plays its default on waking.
    s->defaultAnim = std::move(defaultAnim);
    for (const char* name : {"Idle", "Run", "Jump"}) {
      plat::SceneObject* o = clipObject(name, 4, root);
      s->animations.push_back(container(name, Saporina::EResourceType::Swf, o));
    }
    plat::SceneObject* still = world().createObject("Still", root);
    still->add<plat::Sprite>()->setPicture(picture("still"));
    s->animations.push_back(container("Still", Saporina::EResourceType::Sprite, still));
    root->setActive(true);
    return s;
  }
  static Saporina::SimpleSwfAnimationContainer container(const char* name, Saporina::EResourceType type,
                                                        plat::SceneObject* obj) {
    Saporina::SimpleSwfAnimationContainer c;
    c.name = name;
    c.type = type;
    c.obj = obj;
    return c;
  }
  // The name must be in the list: an unknown one gives a null container, which is used here
  // without a check.
  static bool shown(Saporina::SimpleSwfAnimationSwitcher* s, const char* name) {
    return s->GetAnimationContainerByName(name)->obj->activeSelf();
  }
};

TEST_F(SwitcherTest, SwitcherPlaysItsDefaultAndStopKeepsTheCurrentClip) {
  auto* s = switcher("Idle");
  EXPECT_EQ(s->CurrentAnim(), "Idle");
  EXPECT_TRUE(s->IsAnimationExist("Run"));
  EXPECT_FALSE(s->IsAnimationExist("run"));
  EXPECT_EQ(s->GetAnimationContainerByName("Swim"), nullptr);

  s->Play("Run");
  EXPECT_FALSE(shown(s, "Idle"));
  EXPECT_TRUE(shown(s, "Run"));
  h.stepFrames(2);
  // Stop hides the clip, rewinds it to frame 0 and halts it, but CurrentAnim still gives its name.
  // That name alone therefore does not tell whether anything is showing.
  s->Stop("Run");
  EXPECT_FALSE(shown(s, "Run"));
  EXPECT_EQ(s->CurrentAnim(), "Run") << "a stop leaves the current clip";
  EXPECT_EQ(s->GetAnimationContainerByName("Run")->Anim()->currentFrame(), 0);
  EXPECT_FALSE(s->GetAnimationContainerByName("Run")->Anim()->isPlaying());

  s->Play("Jump");
  EXPECT_FALSE(shown(s, "Run"));
  EXPECT_TRUE(shown(s, "Jump"));
  // The still picture has no clip player. It is shown through the same call and found again
  // through Render().
  s->Play("Still");
  EXPECT_EQ(s->CurrentAnim(), "Still");
  EXPECT_NE(s->GetAnimationContainerByName("Still")->Render(), nullptr);
  s->StopAll();
  for (const char* name : {"Idle", "Run", "Jump", "Still"}) EXPECT_FALSE(shown(s, name)) << name;

  auto* none = switcher("");
  EXPECT_EQ(none->CurrentClip(), nullptr) << "no default: nothing played";
}

TEST_F(ClipComponentsTest, RenderObjectSwitchesBetweenSpriteAndClip) {
  plat::SceneObject* o = world().createObject("Prop");
  o->add<plat::Sprite>()->setPicture(picture("Art/Props/apple"));
  // The kind is read from what the object already carries, here a sprite, so nothing has to be set
  // by hand.
  auto* r = o->add<RenderObject>();
  EXPECT_EQ(r->renderType, ERenderType::Sprite);
  EXPECT_NE(r->Group(), nullptr) << "a sorting group is added";

  RenderAsset pear;
  pear.renderType = ERenderType::Sprite;
  pear.sprite = picture("Art/Props/pear");
  r->SetRenderer(pear);
  EXPECT_EQ(o->name(), "Prop") << "same kind: changed in place";
  EXPECT_EQ(r->SpriteRenderer()->picture().name(), "Art/Props/pear");
  r->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(r->SpriteRenderer()->color.a, 0.25f);

  RenderAsset dance;
  dance.renderType = ERenderType::Swf;
  dance.clipAsset = clipAsset("Art/Characters/tovik_dance", 3);
  // The variant holds the type that fits the kind: a clip asset here, and the empty state for None
  // further down.
  EXPECT_TRUE(std::holds_alternative<plat::Asset<plat::ClipAsset>>(dance.Asset()));
  r->SetRenderer(dance);
  EXPECT_EQ(r->renderType, ERenderType::Swf);
  // The name is the last part of the asset's path, so "Art/Characters/tovik_dance" becomes
  // "tovik_dance". Code that looks the object up by its old name will not find it after such a
  // change.
  EXPECT_EQ(o->name(), "tovik_dance") << "another kind: the object takes the asset's name";
  ASSERT_NE(r->Clip(), nullptr);
  EXPECT_NE(o->get<plat::ClipController>(), nullptr);
  EXPECT_EQ(r->Clip()->clip().get(), dance.clipAsset.get());
  r->SetAlpha(0.5f);
  // Alpha goes to whatever is drawn now: the sprite's colour before, the clip's tint here.
  EXPECT_FLOAT_EQ(r->Clip()->tint().a, 0.5f);
  r->SetScale({2, 3, 1});
  EXPECT_EQ(o->localScale(), (plat::Vec3{2, 3, 1}));
  h.stepFrames(2);
  EXPECT_EQ(r->Clip()->currentFrame(), 2) << "the new clip plays";

  // A picture can be passed directly, without a RenderAsset around it. Going back to a sprite
  // removes the clip and its player.
  r->SetRenderer(picture("Art/Props/plum"));
  EXPECT_EQ(r->renderType, ERenderType::Sprite);
  EXPECT_EQ(o->name(), "plum");
  EXPECT_EQ(r->Clip(), nullptr);
  EXPECT_EQ(o->get<plat::ClipController>(), nullptr) << "the clip's player goes with it";
  std::vector<plat::Sprite*> sprites;
  o->getAll(sprites);
  // Exactly one sprite after going to a clip and back shows that the switches leave no spare
  // renderer behind.
  EXPECT_EQ(sprites.size(), 1u);

  RenderAsset nothing;
  nothing.renderType = ERenderType::None;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(nothing.Asset()));
  // An asset of kind None takes the sprite away but leaves renderType alone, so a renderType of
  // Sprite does not promise that SpriteRenderer() is there.
  r->SetRenderer(nothing);
  EXPECT_EQ(r->SpriteRenderer(), nullptr);
  EXPECT_EQ(r->renderType, ERenderType::Sprite) << "the kind is kept";

  auto* bare = world().createObject("Bare")->add<RenderObject>();
  EXPECT_EQ(bare->renderType, ERenderType::None);
  bare->SetAlpha(0.3f);
  // With nothing to draw, SetAlpha and SetScale do nothing: the scale stays at 1 and is not kept
  // for a later renderer to pick up from the object.
  bare->SetScale({5, 5, 5});
  EXPECT_EQ(bare->object().localScale(), (plat::Vec3{1, 1, 1}));
}

}  // namespace
