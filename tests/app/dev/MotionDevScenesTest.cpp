// Plays the development scenes of these kits through pointer events alone,
// drawn off-screen, and keeps a few screenshots in "kits_motion_screens"
// under the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dev/DevTypes.h"
#include "app/input/UserInputController.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/dev/InteractableObjectDemo.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "app/dev/RhythmGameDemo.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "tests/app/kits/KitsMotionFixture.h"
#include "tests/testkit/Headless.h"

namespace kits_motion {
namespace {

// Loads development scenes into a world that is really drawn, with helpers to find objects and
// keep screenshots.
class DevSceneTest : public testkit::ShellTest {
 protected:
  plat::TweenSystem tweens{world()};
  // Declared before the render system, which holds a pointer to it. Members are destroyed in
  // reverse order, so the surface outlives its user.
  plat::OffscreenSurface surface{960, 540};
  plat::RenderSystem render{world()};
  plat::SceneLoader loader{world()};
  plat::PointerInput& input = plat::PointerInput::instance();
  std::filesystem::path shots = testkit::artefactDir("kits_motion_screens");

  // The notes keep static state, which is cleared here and again in the destructor. The fixed
  // random seed makes each run draw the same numbers, and the types are registered before a test
  // loads its scene.
  DevSceneTest() {
    RhythmGame_Note::ResetForTests();
    registerAll();
    Bramblecove::RegisterDevTypes(plat::types());
    plat::registerPictureKind();
    render.setSurface(&surface);
    plat::Random::seed(5);
    std::filesystem::create_directories(shots);
  }
  ~DevSceneTest() override { RhythmGame_Note::ResetForTests(); }

  // Steps one frame first so the picture shows the current state. That frame also moves the game
  // on, which callers in a loop have to allow for.
  void Shot(const std::string& name) {
    h.stepFrames(1);
    EXPECT_TRUE(surface.savePng(shots / (name + ".png"))) << name;
  }
  // Splits a path at the root's name. For "Buttons/Button2" the root "Buttons" has 7 letters, so
  // the search below it starts at letter 8 with "Button2". If nothing matches, the test is marked
  // as failed and the zero point is returned, so the caller carries on.
  plat::Vec3 At(const std::string& path) {
    for (plat::SceneObject* root : world().rootObjects(world().activeScene()))
      if (path.rfind(root->name(), 0) == 0) {
        if (path == root->name()) return root->position();
        if (plat::SceneObject* o = root->find(path.substr(root->name().size() + 1))) return o->position();
      }
    ADD_FAILURE() << "no object " << path;
    return {};
  }
  template <class T>
  T* Find() {
    return world().findComponent<T>();
  }
};

TEST_F(DevSceneTest, RhythmLanesArePlayedToTheEndByTapsOnTheCharacters) {
  loader.loadNow("dev/Rhythm");
  auto* demo = Find<RhythmGameDemo>();
  auto* game = Find<RhythmGame>();
  ASSERT_NE(demo, nullptr);
  ASSERT_NE(game, nullptr);
  h.stepFrames(1);
  const RhythmGameBase& core = game->rhythmGameBase();
  ASSERT_EQ(core.notes.size(), 18u);
  EXPECT_TRUE(game->IsPlaying());

  // A player that taps each note as it reaches its mark, except the sixth.
  const std::size_t skipped = 5;
  // Lanes pressed in the last pass. They are released at the top of the next one, so each tap is
  // held for one frame.
  std::vector<int> down;
  bool midShot = false;
  for (int frame = 0; frame < 30 * 20 && !demo->IsDone(); ++frame) {
    for (int lane : down) input.releaseAtWorld(plat::PointerKind::Touch, lane, At("Buttons/Button" + std::to_string(lane)));
    down.clear();
    for (std::size_t i = 0; i < core.notes.size(); ++i) {
      const RhythmGame_Note& n = core.notes[i];
      // Beats left until the note reaches its mark, negative once it has passed. At beat 4.0 a
      // note for 4.1 gives 0.1 and is tapped, while one for 4.2 gives 0.2 and waits for a later
      // frame.
      const float d = n.CurBit() - core.CurBit;
      if (i == skipped || core.ResultOf(i) != RhythmGameBase::ESuccessType::None || d > 0.12f || d < -0.3f) continue;
      // A lane that is already down in this pass is not pressed again. A second note in it waits
      // for the next pass, after the release.
      if (std::find(down.begin(), down.end(), n.lineIndex) != down.end()) continue;
      // The lane number doubles as the touch id, so notes in different lanes can be held at the
      // same time.
      input.pressAtWorld(plat::PointerKind::Touch, n.lineIndex, At("Buttons/Button" + std::to_string(n.lineIndex)));
      down.push_back(n.lineIndex);
    }
    if (!midShot && core.CurBit > 9.6f) {
      midShot = true;
      Shot("rhythm_playing");
      // Shot has already stepped this frame, and a second step would hold the taps longer and
      // could carry the song past a note.
      continue;
    }
    h.stepFrames(1);
  }
  ASSERT_TRUE(demo->IsDone());
  // Of 18 notes one is left out on purpose, which leaves 17 hits and 1 miss.
  EXPECT_EQ(demo->perfectCount + demo->goodCount, 17);
  EXPECT_GE(demo->perfectCount, 15);
  EXPECT_EQ(demo->missCount, 1);
  EXPECT_TRUE(h.log().contains("RhythmGameDemo: perfect"));
  h.stepFrames(5);
  Shot("rhythm_done");
  EXPECT_EQ(h.log().errorCount(), 0u);
}

TEST_F(DevSceneTest, FallingApplesAreCaughtByTapsUntilTheGoal) {
  loader.loadNow("dev/Spawner");
  auto* demo = Find<InteractableObjectDemo>();
  auto* spawner = Find<InteractableObjectController>();
  ASSERT_NE(demo, nullptr);
  ASSERT_NE(spawner, nullptr);
  h.stepFrames(1);
  EXPECT_TRUE(spawner->IsPlaying());
  int created = 0;
  spawner->onObjCreated.add([&](InteractableObject* o) {
    ++created;
    EXPECT_GT(o->object().position().y, 5.8f) << "copies appear in the area above the screen";
  });

  bool midShot = false;
  for (int frame = 0; frame < 30 * 60 && !demo->IsDone(); ++frame) {
    // Every third frame, tap the lowest apple in view.
    if (frame % 3 == 0) {
      InteractableObject* target = nullptr;
      // The list holds references that can outlive their objects, so each is checked for null.
      // Apples already dying or still at 3.5 or higher are passed over, and the lowest of the rest
      // is taken.
      for (const auto& ref : spawner->activeObjects)
        if (InteractableObject* o = ref.get())
          if (!o->IsDie && o->object().position().y < 3.5f &&
              (!target || o->object().position().y < target->object().position().y))
            target = o;
      // Waits for two catches and an apple in the upper half, so the picture shows a game in
      // progress.
      if (!midShot && target && demo->caught >= 2 && target->object().position().y > 0) {
        midShot = true;
        Shot("spawner_falling");
      }
      if (target) {
        // Read after the possible screenshot, because its extra frame has moved the apple.
        const plat::Vec3 p = target->object().position();
        input.pressAtWorld(plat::PointerKind::Touch, 0, p);
        // Press and release fall in the same frame at the same point, so the apple cannot move
        // away in between.
        input.releaseAtWorld(plat::PointerKind::Touch, 0, p);
      }
    }
    h.stepFrames(1);
  }
  ASSERT_TRUE(demo->IsDone());
  EXPECT_EQ(demo->caught, 6);
  EXPECT_GE(created, 6);
  EXPECT_FALSE(spawner->IsPlaying());
  h.stepFrames(3);
  Shot("spawner_fading");
  // Reaching the goal only stops new apples. Those left over need this time to fade before the
  // list is empty.
  h.stepSeconds(0.6f);
  EXPECT_TRUE(spawner->activeObjects.empty()) << "the rest fade out and go";
  Shot("spawner_done");
  EXPECT_EQ(h.log().errorCount(), 0u);
}

}  // namespace
}  // namespace kits_motion
