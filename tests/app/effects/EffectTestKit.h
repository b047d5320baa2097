#pragma once
// Shared set-up of the effect tests: a tween system, null audio, the
// registered types and small pictures and clips made in code.
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundManager.h"
#include "app/effects/EffectTypes.h"
#include "app/effects/NuvraEffect.h"
#include "platform/audio/AudioSystem.h"
#include "platform/clip/ClipAsset.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/ClipTypes.h"
#include "platform/clip/FrameClip.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "tests/testkit/app/ShellTest.h"

namespace effects_test {

inline plat::Asset<plat::Picture> picture(const std::string& name, std::uint8_t v = 200) {
  return {std::make_shared<plat::Picture>(2, 2, std::vector<std::uint8_t>(16, v)), name};
}

inline plat::Asset<plat::AudioClip> sound(const std::string& name, float seconds = 0.1f) {
  auto frames = static_cast<std::size_t>(seconds * 48000 + 0.5f);
  return {plat::AudioClip::fromSamples(name, 48000, 1, std::vector<std::int16_t>(frames, 1000)), name};
}

// A clip of n frames at 30 frames a second: one frame per world frame.
inline plat::Asset<plat::ClipAsset> clipAsset(const std::string& name, int n, bool loop = true) {
  auto clip = std::make_shared<plat::ClipAsset>();
  for (int i = 0; i < n; ++i) clip->frames.push_back(picture(name + std::to_string(i), static_cast<std::uint8_t>(i)));
  clip->frameRate = 30;
  clip->loop = loop;
  return {clip, name};
}

class EffectTest : public testkit::ShellTest {
 protected:
  EffectTest() {
    plat::registerRenderTypes(plat::types());
    plat::registerClipTypes(plat::types());
    Nuvra::RegisterEffectTypes(plat::types());
  }
  ~EffectTest() override {
    Nuvra::NuvraEffect::ResetForTests();
    Nuvra::Module::Core::SoundManager::ResetForTests();
  }

  bool fresh_ = (Nuvra::NuvraEffect::ResetForTests(), Nuvra::Module::Core::SoundManager::ResetForTests(), true);
  plat::TweenSystem tweens{world()};
  plat::AudioSystem audio{world()};

  // An object with a frame clip of n frames and its player.
  plat::SceneObject* clipObject(const std::string& name, int n, plat::SceneObject* parent = nullptr, bool active = true) {
    plat::SceneObject* o = world().createInactiveObject(name, parent);
    o->add<plat::FrameClip>()->setClip(clipAsset(name, n));
    o->add<plat::ClipController>();
    if (active) o->setActive(true);
    return o;
  }
};

}  // namespace effects_test
