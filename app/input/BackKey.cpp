#include "app/input/BackKey.h"

#include <algorithm>

#include "app/core/GameManager.h"
#include "platform/core/World.h"
#include "platform/input/PointerInput.h"

namespace Nuvra::Module::Core {

std::vector<BackKeyConfiguration> BackKey::backKeys;
std::uint64_t BackKey::handledReleases_ = 0;

namespace {
using Dropper = std::function<void(const std::string&)>;
Dropper& defaultDropper() {
  static Dropper dropper;
  return dropper;
}
}  // namespace

std::function<void(const std::string&)> BackKey::popupDropper_;

void BackKey::SetDefaultPopupDropper(std::function<void(const std::string&)> dropper) {
  defaultDropper() = std::move(dropper);
}

void BackKey::DropPopup(const std::string& name) {
  const Dropper& drop = popupDropper_ ? popupDropper_ : defaultDropper();
  if (drop) drop(name);
}

void BackKey::AddBackKeyFunction(const plat::SceneObject* origin, std::function<void()> function) {
  backKeys.push_back(BackKeyConfiguration{plat::ObjectRef(origin), std::move(function), {}});
}

void BackKey::RemoveBackKey(const plat::SceneObject* origin) {
  if (!origin) return;
  const plat::ObjectRef ref(origin);
  for (auto it = backKeys.rbegin(); it != backKeys.rend(); ++it) {
    // An object being switched off has its own flag off already: its entry stays.
    if (!(it->origin == ref) || !origin->activeSelf()) continue;
    backKeys.erase(std::next(it).base());
    DropPopup(origin->name());
    return;
  }
}

bool BackKey::HandleBackKey() {
  if (backKeys.empty() || GameManager::ApplicationQuit) return false;
  for (std::size_t i = backKeys.size(); i-- > 0;) {
    const plat::SceneObject* origin = backKeys[i].origin.get();
    if (!origin || !origin->activeInHierarchy() || origin->isDestroying()) continue;
    // The action may change the stack: run a copy.
    const std::function<void()> action = backKeys[i].action;
    if (action) action();
    return true;
  }
  return false;
}

void BackKey::SetPopupDropper(std::function<void(const std::string&)> dropper) {
  popupDropper_ = std::move(dropper);
}

void BackKey::ResetForTests() {
  backKeys.clear();
  handledReleases_ = 0;
  popupDropper_ = nullptr;
}

void BackKey::Invoke() {
  const plat::Ref<BackKey> self(this);
  onAction.raise();
  if (self) action.invoke();
}

void BackKey::onEnable() {
  seenReleases_ = plat::PointerInput::instance().backReleaseCount();
  // One entry per component: an entry kept while it was switched off is
  // replaced rather than duplicated.
  const plat::ComponentId me = id();
  std::erase_if(backKeys, [me](const BackKeyConfiguration& c) { return c.owner == me; });
  const plat::Ref<BackKey> self(this);
  backKeys.push_back(BackKeyConfiguration{plat::ObjectRef(&object()),
                                          [self] {
                                            if (BackKey* k = self.get()) k->Invoke();
                                          },
                                          me});
}

void BackKey::onDisable() { RemoveBackKey(&object()); }

void BackKey::onDestroy() {
  // The engine runs onDisable of a dying object with its own flag reading off,
  // so the entry of an object destroyed while switched on goes here.
  if (!object().activeSelf()) return;
  const plat::ComponentId me = id();
  for (auto it = backKeys.rbegin(); it != backKeys.rend(); ++it) {
    if (it->owner != me) continue;
    backKeys.erase(std::next(it).base());
    DropPopup(object().name());
    return;
  }
}

void BackKey::onFrame() {
  const std::uint64_t releases = plat::PointerInput::instance().backReleaseCount();
  if (releases == seenReleases_) return;
  seenReleases_ = releases;
  // Every enabled BackKey sees the release; only the first one this frame acts.
  if (releases == handledReleases_) return;
  handledReleases_ = releases;
  HandleBackKey();
}

}  // namespace Nuvra::Module::Core
