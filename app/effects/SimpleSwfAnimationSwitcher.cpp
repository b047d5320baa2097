/*
 * Swaps the visible container: Play finds it by name, hides the current one, rewinds a clip, shows
 * the new object and records its index. Stop leaves that index alone, so the last container played
 * still counts as current until the next Play.
 */
#include "app/effects/SimpleSwfAnimationSwitcher.h"

#include "platform/clip/ClipController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"

namespace Saporina {

plat::ClipController* SimpleSwfAnimationContainer::Anim() {
  // While the ref is empty each call searches again, so a component added later is still found.
  if (!anim_)
    if (plat::SceneObject* o = obj.get()) anim_ = o->get<plat::ClipController>();
  return anim_.get();
}

plat::Sprite* SimpleSwfAnimationContainer::Render() {
  if (!render_)
    if (plat::SceneObject* o = obj.get()) render_ = o->get<plat::Sprite>();
  return render_.get();
}

void SimpleSwfAnimationSwitcher::onCreate() {
  if (!defaultAnim.empty()) Play(defaultAnim);
}

SimpleSwfAnimationContainer* SimpleSwfAnimationSwitcher::CurrentClip() const {
  // Also covers -1, the state before the first Play.
  if (current_ < 0 || current_ >= static_cast<int>(animations.size())) return nullptr;
  return const_cast<SimpleSwfAnimationContainer*>(&animations[static_cast<std::size_t>(current_)]);
}

std::string SimpleSwfAnimationSwitcher::CurrentAnim() const {
  const SimpleSwfAnimationContainer* c = CurrentClip();
  return c ? c->name : std::string();
}

SimpleSwfAnimationContainer* SimpleSwfAnimationSwitcher::GetAnimationContainerByName(const std::string& name) {
  // The first match wins when two containers share a name.
  for (auto& c : animations)
    if (c.name == name) return &c;
  return nullptr;
}

bool SimpleSwfAnimationSwitcher::IsAnimationExist(const std::string& name) const {
  for (const auto& c : animations)
    if (c.name == name) return true;
  return false;
}

void SimpleSwfAnimationSwitcher::Play(const std::string& name) {
  if (SimpleSwfAnimationContainer* c = GetAnimationContainerByName(name)) {
    Play(*c);
    return;
  }
  plat::Log::error("SimpleSwfAnimationSwitcher: 애니메이션이 없습니다: \"" + name + "\" (" + object().path() + ")");
}

void SimpleSwfAnimationSwitcher::Play(SimpleSwfAnimationContainer& container) {
  // Hiding comes before showing; in the other order, replaying the current container would leave
  // it hidden.
  if (SimpleSwfAnimationContainer* cur = CurrentClip())
    if (plat::SceneObject* o = cur->obj.get()) o->setActive(false);
  if (container.type == EResourceType::Swf)
    if (plat::ClipController* a = container.Anim()) a->gotoAndPlay(0);
  if (plat::SceneObject* o = container.obj.get()) o->setActive(true);
  // The index comes from the address: the third element gives 2. A container from outside the list
  // gives -1; it is shown, but the next Play will not hide it.
  const auto* base = animations.data();
  const auto* at = &container;
  current_ = (at >= base && at < base + animations.size()) ? static_cast<int>(at - base) : -1;
}

void SimpleSwfAnimationSwitcher::Stop(const std::string& name) {
  if (SimpleSwfAnimationContainer* c = GetAnimationContainerByName(name)) Stop(*c);
}

void SimpleSwfAnimationSwitcher::Stop(SimpleSwfAnimationContainer& container) {
  if (plat::SceneObject* o = container.obj.get()) o->setActive(false);
  // A sprite container has no clip to rewind, so hiding it is enough.
  if (container.type == EResourceType::Swf)
    if (plat::ClipController* a = container.Anim()) a->gotoAndStop(0);
}

void SimpleSwfAnimationSwitcher::StopAll() {
  for (auto& c : animations) Stop(c);
}

}  // namespace Saporina
