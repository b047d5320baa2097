/*
 * Chooses one clip out of lists, at random and optionally by voice language, and hands it on as a
 * shared handle. Both picker components and the plain bundle end in PickRandomClip, which draws
 * anew on each request and takes its caller's name for the error line.
 */
#include "app/audio/AudioClipPicker.h"

#include <string>

#include "app/audio/SoundExtensionMethod.h"
#include "app/parents/ParentSettings.h"
#include "app/util/NuvraExtensionMethod.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Core {

AudioClip PickRandomClip(const std::vector<AudioClipAsset>& clips, const char* who) {
  // Tested first because a random choice needs at least one entry.
  if (clips.empty()) {
    plat::Log::error(std::string(who) + ": 고를 클립이 없습니다 (empty clip list)");
    return nullptr;
  }
  return NuvraExtensionMethod::SelectRandom(clips).shared();
}

AudioClip PickClipByLanguage(const std::vector<AudioClipAsset>& korean, const std::vector<AudioClipAsset>& english,
                             const char* who) {
  // Voices follow the parents' voice choice, which may differ from the text's language.
  if (ParentSettings::VoiceLanguage() == ELanguage::English && !english.empty()) return PickRandomClip(english, who);
  // English voices with an empty English list land here too, so the Korean list decides whether
  // there is any sound.
  return PickRandomClip(korean, who);
}

AudioClip PickAudioClipRandom::GetAudioClip() { return PickRandomClip(clips, "PickAudioClipRandom"); }

AudioClip PickAudioClipRandomByLanguage::GetAudioClip() {
  return PickClipByLanguage(korClips, engClips, "PickAudioClipRandomByLanguage");
}

AudioClip AudioBundle::GetAudioClip() const { return PickClipByLanguage(defaultClips, engClips, "AudioBundle"); }

void AudioBundle::Play() const { SoundExtensionMethod::PlaySound(GetAudioClip()); }

}  // namespace Nuvra::Module::Core
