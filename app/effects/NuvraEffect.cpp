/*
 * Plays reward and touch effects by copying a template into the current world and starting the
 * effect component found on the copy. The templates are loaded once in onCreate, and the Show
 * methods share copyOf, so a failed copy is logged there and comes back as null. Instance() finds
 * or makes the manager and remembers it by id. Calm motion cuts down the bling's particles and the
 * screen twinkle.
 */
#include "app/effects/NuvraEffect.h"

#include <string>

#include "app/camera/CameraController.h"
#include "app/parents/CalmMotion.h"
#include "app/effects/Effect_Bling.h"
#include "app/effects/Effect_Click.h"
#include "app/effects/Effect_Praise.h"
#include "app/effects/Effect_Twinkle.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/Instantiate.h"

namespace Nuvra {

namespace {
// Returns null when the template is missing or its copy lacks an E; in the second case the copy is
// destroyed, so no inert object stays in the scene.
template <class E>
E* copyOf(const plat::Asset<plat::Template>& tpl, plat::Vec2 position, const char* name) {
  if (!tpl) {
    plat::Log::error(std::string("NuvraEffect: no template \"") + name + "\"");
    return nullptr;
  }
  plat::SceneObject* copy = plat::instantiate(*tpl, plat::Placement{nullptr, plat::Vec3{position.x, position.y, 0}, {}});
  E* effect = copy ? copy->get<E>() : nullptr;
  if (!effect) {
    plat::Log::error(std::string("NuvraEffect: template \"") + name + "\" has no effect component");
    if (copy) plat::World::current().destroy(copy);
  }
  return effect;
}
}  // namespace

plat::Ref<NuvraEffect>& NuvraEffect::registered() {
  static plat::Ref<NuvraEffect> ref;
  return ref;
}

NuvraEffect* NuvraEffect::Instance() {
  plat::World& w = plat::World::current();
  // The remembered id is looked up in the current world; if it gives no NuvraEffect there, a
  // search follows, and creation comes last.
  if (!registered().id().isNone())
    if (auto* found = dynamic_cast<NuvraEffect*>(w.get(registered().id()))) return found;
  if (auto* found = w.findComponent<NuvraEffect>()) {
    registered() = found;
    return found;
  }
  // Registered while still inactive, so that a call to Instance() made during activation finds
  // this manager instead of starting another search.
  plat::SceneObject* obj = w.createInactiveObject("");
  auto* created = obj->add<NuvraEffect>();
  obj->setName(created->typeName());
  registered() = created;
  obj->setActive(true);
  return created;
}

// Neither searches nor creates, unlike Instance(): a manager not yet registered counts as absent.
// hasCurrent() is asked before current() is used.
bool NuvraEffect::IsExist() {
  if (registered().id().isNone() || !plat::World::hasCurrent()) return false;
  return dynamic_cast<NuvraEffect*>(plat::World::current().get(registered().id())) != nullptr;
}

void NuvraEffect::ResetForTests() { registered() = {}; }

void NuvraEffect::onCreate() {
  PersistentSingleton<NuvraEffect>::onCreate();
  effClick = plat::Resources::load<plat::Template>(CLICK_TEMPLATE);
  effDrag = plat::Resources::load<plat::Template>(DRAG_TEMPLATE);
  effBling = plat::Resources::load<plat::Template>(BLING_TEMPLATE);
  effTwinkle = plat::Resources::load<plat::Template>(TWINKLE_TEMPLATE);
  effPraise = plat::Resources::load<plat::Template>(PRAISE_TEMPLATE);
  object().setLocalScale({1, 1, 1});
}

Effect_Bling* NuvraEffect::ShowBling(plat::Vec2 position, float distance, float scale, float delay, float count) {
  Effect_Bling* e = copyOf<Effect_Bling>(effBling, position, BLING_TEMPLATE);
  if (e) e->Play(distance, scale, delay, Module::Core::CalmMotion::Particles(count));
  return e;
}

Effect_Twinkle* NuvraEffect::ShowTwinkle(plat::Vec2 centerPosition, plat::Vec2 activeSize, float twincleScale,
                                         float delay, float cntVal) {
  Effect_Twinkle* e = copyOf<Effect_Twinkle>(effTwinkle, centerPosition, TWINKLE_TEMPLATE);
  if (e) e->Play(activeSize, twincleScale, delay, cntVal);
  return e;
}

Effect_Twinkle* NuvraEffect::ShowTwinkleOnScreen() {
  const plat::Vec2 size = Nuvra::Module::Core::CameraController::DeviceCameraSize();
  plat::Log::info("DeviceCameraSize : (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")");
  if (Module::Core::CalmMotion::On()) {
    // The same "well done" without a flash over the whole screen: a few
    // stars that fade in slowly around the middle.
    return ShowTwinkle({0, 0}, {CALM_TWINKLE_WIDTH, CALM_TWINKLE_HEIGHT}, 1.0f, 0, 0.3f);
  }
  // Counted only on this path, since the calm twinkle above has already returned.
  Module::Core::CalmMotion::CountFlash();
  // A visible size of 10 by 6 gives a field of 9.6 by 5.76.
  return ShowTwinkle({0, 0}, size * SCREEN_TWINKLE_FILL, 1.5f, 0, 0.75f);
}

Effect_Click* NuvraEffect::ShowEffect(plat::Vec2 position) {
  Effect_Click* e = copyOf<Effect_Click>(effClick, position, CLICK_TEMPLATE);
  if (e) e->Play();
  return e;
}

Effect_Praise* NuvraEffect::ShowPraise() {
  plat::Vec2 at{0, 0};
  // Without a main camera the praise appears at the origin.
  if (plat::Camera* cam = plat::Camera::main()) at = cam->object().position().xy();
  Effect_Praise* e = copyOf<Effect_Praise>(effPraise, at, PRAISE_TEMPLATE);
  if (e) e->Play();
  return e;
}

}  // namespace Nuvra
