#include "app/audio/AudioController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void AudioController::onCreate() {
  // A duplicate is destroyed at once inside the base's onCreate: decide first,
  // touch nothing of this afterwards.
  const bool duplicate = Instance() != nullptr && Instance() != this;
  Singleton<AudioController>::onCreate();
  if (duplicate) return;
  // Children are switched on after their parent's hooks ran, so "active" is
  // read from the own flags up to this object.
  std::vector<AudioClipActivator*> found;
  object().getAllInChildren<AudioClipActivator>(found, true);
  audioClips.clear();
  audioClips.reserve(found.size());
  for (AudioClipActivator* a : found) {
    bool active = true;
    for (const plat::SceneObject* o = &a->object(); o && o != &object(); o = o->parent()) active = active && o->activeSelf();
    if (active) audioClips.emplace_back(a);
  }
}

AudioClipActivator* AudioController::GetClipByKey(std::string_view activatorKey) const {
  for (const auto& ref : audioClips)
    if (AudioClipActivator* a = ref.get())
      if (a->activatorKey == activatorKey) return a;
  return nullptr;
}

AudioClipActivator* AudioController::Require(const std::string& key) const {
  AudioClipActivator* a = GetClipByKey(key);
  if (!a) plat::Log::error("AudioController: 키에 해당하는 사운드가 없습니다: \"" + std::string(key) + "\"");
  return a;
}

void AudioController::PlayClipByKey(const std::string& key) {
  if (AudioClipActivator* a = Require(key)) a->PlayClip();
}

void AudioController::AppendClipByKey(const std::string& key) {
  if (AudioClipActivator* a = Require(key)) a->AppendClip();
}

void AudioController::StopClipByKey(const std::string& key) {
  if (AudioClipActivator* a = Require(key)) a->StopClip();
}

}  // namespace Nuvra::Module::Core
