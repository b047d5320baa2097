#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/AudioClip.h"
#include "app/audio/AudioTrack.h"
#include "app/audio/CustomAudioSource.h"
#include "app/core/Singleton.h"
#include "platform/core/Sequence.h"

namespace Nuvra::Module::Core {

// All music and sound of the app: one looping music channel with fades, free
// one-shot or looping sounds, and named tracks that play in turn. Every sound
// is its own short-lived object under the manager's object; a finished one is
// destroyed by the next frame's housekeeping.
class SoundManager : public PersistentSingleton<SoundManager> {
 public:
  static constexpr float DEFAULT_FADE_VOLUME_TIME = 0.5f;
  // Clips under this folder are speech: the music ducks while they play.
  static constexpr const char* kVoicePrefix = "Sound/Voice/";

  // Found or created in the current world. Stands in front of the base's
  // lookup so tests can forget an instance that belonged to an earlier world.
  static SoundManager* Instance();
  static bool IsExist();
  // Forgets the instance and restarts the sound indices at 0.
  static void ResetForTests();

  // While false every play request is refused.
  bool isPlayable = false;
  std::vector<plat::Ref<CustomAudioSource>> audioList;
  std::map<std::string, AudioTrack, std::less<>> audioTracks;
  plat::Ref<CustomAudioSource> bgmAud;
  float tempBgmVolume = 0;
  float tempSoundVolume = 0;

  float BgmVolume() const { return _bgmVolume; }
  float SoundVolume() const { return _soundVolume; }
  bool IsMuteBgm() const { return _isMuteBgm; }
  bool IsMuteSound() const { return _isMuteSound; }

  // Returns the sound's Index, or -1 when not playable.
  int PlaySound(AudioClip clip, float volumeMultiplier, bool isLoop, float startTime, const std::string& trackName);
  int AppendSound(AudioClip clip, float volumeMultiplier, bool isLoop, float startTime, const std::string& trackName);
  void PlaySoundSource(CustomAudioSource* aud);
  void AppendSoundSource(CustomAudioSource* aud);
  AudioTrack* GetTrackByNameOrNull(std::string_view trackName);

  void PlayBGM(AudioClip clip);
  // Fades the music out; it goes on playing silently.
  void StopBGM();
  void PauseBGM();
  void ResumeBGM();

  // Music is left alone by these.
  void StopAllSounds();
  void StopSoundByIndex(int sndId);
  void PauseAllSounds();
  void ResumeAllSounds();

  void SetBGMVolume(float volume);
  void SetSoundVolume(float volume);
  void MuteBGM();
  void UnMuteBGM();
  void MuteSound();
  void UnMuteSound();

  CustomAudioSource* CreateCustomAudioSource(AudioClip clip, float volumeMultiplier, const std::string& name);
  // Moves the volume from start to target over duration seconds of scaled frame time.
  plat::Task CFade(plat::Ref<CustomAudioSource> audio, float startVolume, float targetVolume, float duration);

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  CustomAudioSource* MakeSound(AudioClip clip, float volumeMultiplier, bool isLoop, float startTime,
                               const std::string& trackName);
  plat::Task CPlayBGM(AudioClip clip);
  template <class F>
  void ForEachSound(F f);

  // Sounds that repeat: the same effect started again within kEchoSeconds
  // plays quieter (two at once would only be louder and could clip), one that
  // keeps coming is turned down as it crowds and steps through small pitch
  // changes so it does not drill.
  struct Recent {
    const plat::AudioClip* clip = nullptr;
    double lastStart = -1e9;
    float crowd = 0;  // starts in about the last second
  };
  static constexpr double kEchoSeconds = 0.1;
  void ShapeRepeat(CustomAudioSource* aud);
  std::array<Recent, 16> recent_{};
  std::uint32_t repeatStep_ = 0;

  float _bgmVolume = 0.7f;
  float _soundVolume = 0.7f;
  bool _isMuteBgm = false;
  bool _isMuteSound = false;

  static plat::Ref<SoundManager>& registered();
};

}  // namespace Nuvra::Module::Core
