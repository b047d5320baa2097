/*
 * Runs a self-correcting countdown that copies the template, and keeps two lists: the living
 * copies and the times at which they are to be destroyed. Play starts the timer, whose end calls
 * OnGenerate; that restarts the countdown and makes a copy. onFrame carries out the planned
 * destructions, and OnCopyDestroyed takes a copy off the living list however it ended. Presses are
 * handled apart from this, whether or not the countdown runs.
 */
#include "app/kits/spawner/InteractableObjectController.h"

#include <algorithm>

#include "app/util/NuvraExtensionMethod.h"
#include "app/timers/Timer.h"
#include "app/input/PointerExtensionMethod.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneError.h"

namespace Nuvra::Module::Core {

void InteractableObjectController::onCreate() {
  plat::SceneObject* holder = world().createObject("generateTimer", &object());
  Timer* timer = holder->add<Timer>();
  generateTimer = plat::Ref<Timer>(timer);
  timer->timeEndCallback.add(this, &InteractableObjectController::OnGenerate);
  activeObjects.reserve(64);
  expiries_.reserve(64);
  touchScratch_.reserve(16);
}

void InteractableObjectController::onEnable() {
  pressed_ = plat::PointerInput::instance().pressed.connect(this, &InteractableObjectController::OnPressed);
}

void InteractableObjectController::onDisable() {
  pressed_.reset();
}

void InteractableObjectController::Initialize(std::shared_ptr<PositionGetter> getter) {
  positionGetter = std::move(getter);
  isPlaying_ = false;
}

void InteractableObjectController::Play() {
  isPlaying_ = true;
  // The first period is counted from now, not from where an earlier run was due.
  due_ = world().time.time;
  RestartCountdown();
}

void InteractableObjectController::Stop() {
  isPlaying_ = false;
  if (Timer* t = generateTimer.get()) t->StopTimer();
}

void InteractableObjectController::RestartCountdown() {
  Timer* t = generateTimer.get();
  if (!t) return;
  // A deviation larger than the mean must not pull later periods forward.
  const float period = std::max(genTime + plat::Random::range(-deviation, deviation), 0.0f);
  t->maxTime = period;
  t->StartTimer();
  due_ += period;
  t->CurTime = static_cast<float>(due_ - world().time.time);
}

void InteractableObjectController::OnGenerate() {
  // Restarting comes first so that an onObjCreated handler calling Stop has the last word; the
  // other order would start the timer again after it.
  RestartCountdown();
  CreateNewObject(objectTemplate.get());
}

InteractableObject* InteractableObjectController::CreateNewObject(InteractableObject* tmpl) {
  if (!tmpl) {
    plat::Log::error("InteractableObjectController: no template to copy");
    return nullptr;
  }
  plat::SceneObject& source = tmpl->object();
  plat::Placement where;
  where.parent = &object();
  where.position = positionGetter ? positionGetter->GetPosition() : source.position();
  where.rotation = source.rotation();
  plat::SceneObject* copy = nullptr;
  try {
    copy = plat::copyObject(source, where);
  } catch (const plat::SceneError& e) {
    plat::Log::error(std::string("InteractableObjectController: cannot copy the template: ") + e.what());
    return nullptr;
  }
  copy->setActive(true);
  auto* obj = copy->get<InteractableObject>();
  if (!obj) return nullptr;  // the copy's own hooks took it down
  // Listed and connected before onObjCreated, so a handler that destroys all copies also reaches
  // this one, and its death or destruction is still relayed.
  activeObjects.push_back(plat::Ref<InteractableObject>(obj));
  obj->onDie.add(this, [this](InteractableObject* o) { onObjDie.raise(o); });
  obj->onDestroy.add(this, &InteractableObjectController::OnCopyDestroyed);
  onObjCreated.raise(obj);
  // A handler may already have destroyed the copy, which then needs no expiry.
  if (copy->isDestroying()) return obj;
  ScheduleDestroy(obj, world().time.time + lifeTime);
  return obj;
}

void InteractableObjectController::ScheduleDestroy(InteractableObject* obj, double at) {
  plat::ObjectRef ref(&obj->object());
  for (Expiry& e : expiries_)
    if (e.object == ref) {
      e.at = std::min(e.at, at);
      return;
    }
  expiries_.push_back(Expiry{ref, at});
}

// The list is updated before onObjDestroy, so handlers find only the remaining copies in it. The
// expiry entry stays behind until onFrame drops it.
void InteractableObjectController::OnCopyDestroyed(InteractableObject* obj) {
  const plat::Ref<InteractableObject> ref(obj);
  activeObjects.erase(std::remove(activeObjects.begin(), activeObjects.end(), ref), activeObjects.end());
  onObjDestroy.raise(obj);
}

void InteractableObjectController::onFrame() {
  const double now = world().time.time;
  for (std::size_t i = 0; i < expiries_.size();) {
    plat::SceneObject* o = expiries_[i].object.get();
    if (!o || o->isDestroying() || expiries_[i].at <= now) {
      if (o && !o->isDestroying()) world().destroy(o);
      // The last entry fills the gap, as order does not matter here; i stays put so that the moved
      // entry is checked too.
      expiries_[i] = expiries_.back();
      expiries_.pop_back();
      continue;
    }
    ++i;
  }
}

void InteractableObjectController::DestroyAllObjects() {
  // Going from the back, the erase in OnCopyDestroyed shifts no entry still to be visited.
  for (std::size_t i = activeObjects.size(); i-- > 0;)
    if (InteractableObject* o = activeObjects[i].get()) world().destroy(&o->object());
}

void InteractableObjectController::DestroyAllWithFade(float fadeTime) {
  // A negative fade time counts as zero, making the copies due at the next onFrame.
  const double at = world().time.time + std::max(fadeTime, 0.0f);
  for (std::size_t i = activeObjects.size(); i-- > 0;) {
    InteractableObject* o = activeObjects[i].get();
    if (!o) continue;
    NuvraExtensionMethod::FadeChildren(o->object(), 0, fadeTime);
    ScheduleDestroy(o, at);
  }
}

// Reports any InteractableObject under the pointer, not just copies made here. Hits are gathered
// as refs first, and each is looked up again just before its event.
void InteractableObjectController::OnPressed(const PointerActionPtr& pointer) {
  const UIPointer wrapped = PointerExtensionMethod::WrapPointer(pointer);
  touchScratch_.clear();
  for (const plat::RayHit& hit : wrapped.RaycastHits())
    if (hit.collider)
      if (auto* io = hit.collider->object().get<InteractableObject>())
        touchScratch_.push_back(plat::Ref<InteractableObject>(io));
  // Handlers may destroy or disable what they are told about.
  for (const auto& ref : touchScratch_)
    if (InteractableObject* io = ref.get()) onObjTouch.raise(io);
}

}  // namespace Nuvra::Module::Core
