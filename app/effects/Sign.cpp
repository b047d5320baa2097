/*
 * Creates the sign from a cached template and, once it starts, queues one sequence that fades its
 * sprite in, holds it, fades it out and destroys the object. The sound and the endless sideways
 * jitter run beside that sequence and have no say in how long the sign lives.
 */
#include "app/effects/Sign.h"

#include "app/audio/SoundExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {
namespace {

plat::Asset<plat::Template>& signTemplate() {
  static plat::Asset<plat::Template> t;
  return t;
}

plat::Tween fadeSprite(plat::Sprite* sprite, float alpha, float time) {
  return plat::tweenFloat(
      sprite, [](const plat::Sprite& s) { return s.color.a; }, [](plat::Sprite& s, float a) { s.color.a = a; }, alpha,
      time);
}

}  // namespace

Sign* Sign::CreateSignObject() {
  auto& t = signTemplate();
  // A failed load leaves the handle empty, so the next call tries again.
  if (!t) t = plat::Resources::load<plat::Template>(TEMPLATE_NAME);
  if (!t) return nullptr;
  plat::SceneObject* obj = plat::instantiate(*t);
  if (!obj) return nullptr;
  if (auto* sign = obj->get<Sign>()) return sign;
  plat::Log::error("the \"Sign\" template has no Sign component");
  // Without a Sign component nothing would run the sequence that removes the object, so it is
  // destroyed here.
  plat::World::current().destroy(obj);
  return nullptr;
}

void Sign::ResetForTests() { signTemplate().reset(); }

void Sign::onStart() {
  plat::SceneObject* self = &object();
  plat::ObjectRef ref(self);
  auto* sprite = self->getInChildren<plat::Sprite>(true);
  auto seq = plat::sequence();
  if (sprite) {
    sprite->color.a = 0;
    seq.append(fadeSprite(sprite, 1, fadeTime)).appendInterval(showTime).append(fadeSprite(sprite, 0, fadeTime));
  } else {
    // Matches the length of the two fades and the hold: 0.1 * 2 + 0.2 = 0.4 s with the defaults.
    seq.appendInterval(fadeTime * 2 + showTime);
  }
  seq.appendCallback([ref] {
       // The object may already be gone when the sequence ends, hence the ref instead of the raw
       // pointer.
       if (plat::SceneObject* o = ref.get()) o->world().destroy(o);
     })
      .link(self);
  if (playClip) SoundExtensionMethod::PlaySound(wrongClip.shared());
  if (vibrate)
    plat::moveXTo(self, -0.1f, 0.05f).relative().loops(plat::kLoopForever, plat::LoopType::Restart).link(self);
}

}  // namespace Nuvra::Module::Core
