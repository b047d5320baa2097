#pragma once
// A game's shipped scenes in a headless app world: tweens, null audio that
// records what played, the real pointer source, a scene loader, every type of
// the app registered, and the class-wide sound, sign and effect state reset
// before and after each test.
#include <cstdint>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Sign.h"
#include "app/input/BackKey.h"
#include "app/input/CustomUIButton.h"
#include "app/registry/AppRegistry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/input/PointerInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIInputLink.h"
#include "tests/testkit/app/ShellTest.h"

namespace testkit {

inline void resetGameState() {
  Nuvra::NuvraEffect::ResetForTests();
  Nuvra::Module::Core::Sign::ResetForTests();
  Nuvra::Module::Core::SoundManager::ResetForTests();
}

class GameSceneTest : public ShellTest {
 protected:
  // The random source is seeded once every type is registered.
  explicit GameSceneTest(std::uint64_t seed = 12345) {
    resetGameState();
    plat::Resources::setRoots(plat::Resources::defaultRoots());
    Bramblecove::RegisterAllTypes(plat::types());
    plat::Random::seed(seed);
  }
  ~GameSceneTest() override { resetGameState(); }

  // Sounds started so far whose clip name contains part.
  int Played(const std::string& part) const {
    int n = 0;
    for (const auto& p : audio.plays()) n += p.clip.find(part) != std::string::npos;
    return n;
  }
  // A finger down on a world point and, a frame later, up; the next step sees the release.
  void Tap(plat::Vec3 at) {
    input.pressAtWorld(plat::PointerKind::Touch, 1, at);
    h.stepFrames(1);
    input.releaseAtWorld(plat::PointerKind::Touch, 1, at);
  }
  // Loads a scene and lets its controller start the first stage.
  void Open(const std::string& scene) {
    loader.loadNow(scene);
    h.stepFrames(2);
  }
  // The first active one.
  template <class T>
  T* Find() {
    return world().findComponent<T>();
  }
  float Now() { return static_cast<float>(world().time.time); }

  plat::TweenSystem tweens{world()};
  plat::AudioSystem audio{world()};
  plat::PointerInput& input = plat::PointerInput::instance();
  plat::SceneLoader loader{world()};
};

// With drawing at 1920 x 1080 (no surface) and the UI event system fed by the
// pointer source, for games with on-screen buttons and UI laid out on screen.
class GameUiSceneTest : public GameSceneTest {
 protected:
  explicit GameUiSceneTest(std::uint64_t seed = 12345) : GameSceneTest(seed) {
    world().addSystem(&render);
    render.setFallbackOutputSize({1920, 1080});
    resetButtonState();
  }
  ~GameUiSceneTest() override {
    world().removeSystem(&render);
    resetButtonState();
  }

  plat::RenderSystem render{world()};
  plat::UIEventSystem ui{world()};
  plat::UIInputLink link{ui, input};

 private:
  static void resetButtonState() {
    Nuvra::Module::Core::CustomUIButton::ResetForTests();
    Nuvra::Module::Core::BackKey::ResetForTests();
  }
};

}  // namespace testkit
