#include "app/audio/AudioController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void AudioController::onCreate() {
  Singleton<AudioController>::onCreate();
  if (IsDuplicate()) return;
  std::vector<AudioClipActivator*> found;
  object().getAllInChildren<AudioClipActivator>(found, false);
  audioClips.clear();
  audioClips.reserve(found.size());
  for (AudioClipActivator* a : found) audioClips.emplace_back(a);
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
