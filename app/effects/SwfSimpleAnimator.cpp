/*
 * Gathers the animations below the object, then switches by stopping the current one and playing
 * the one found by name. Play gathers for itself if it comes before onCreate; onCreate then
 * gathers again and picks the current animation anew.
 */
#include "app/effects/SwfSimpleAnimator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void SwfSimpleAnimator::Collect() {
  collected_ = true;
  std::vector<SwfSimpleAnimation*> found;
  object().getAllInChildren<SwfSimpleAnimation>(found, true);
  animations.clear();
  animations.reserve(found.size());
  curAnim_ = {};
  for (SwfSimpleAnimation* a : found) {
    animations.emplace_back(a);
    // Only the object's own flag is tested, so an inactive parent does not matter here.
    if (!curAnim_ && a->object().activeSelf()) curAnim_ = a;
  }
}

void SwfSimpleAnimator::onCreate() { Collect(); }

SwfSimpleAnimation* SwfSimpleAnimator::GetAnim(const std::string& animName) const {
  // Animations destroyed since the gathering are skipped; the first match wins.
  for (const auto& ref : animations)
    if (SwfSimpleAnimation* a = ref.get())
      if (a->animName == animName) return a;
  return nullptr;
}

void SwfSimpleAnimator::Play(const std::string& animName) {
  // Games may drive an animator whose object has not been activated yet.
  if (!collected_) Collect();
  if (SwfSimpleAnimation* cur = curAnim_.get()) cur->Stop();
  SwfSimpleAnimation* next = GetAnim(animName);
  curAnim_ = next;
  if (!next) {
    plat::Log::error("SwfSimpleAnimator: 애니메이션이 없습니다: \"" + animName + "\" (" +
                     object().path() + ")");
    return;
  }
  next->Play();
}

}  // namespace Nuvra::Module::Core
