/*
 * Owns the app's playing sounds: one looping music source, a list of free sounds, and named tracks
 * whose sounds queue. A play request builds an object with an engine source, sets it up and files
 * it in the list or in a track; onFrame later removes what has finished and moves the tracks on.
 * Music changes run as sequences that fade over several frames. The volume setters store a channel
 * level for future sounds and apply it to the current ones.
 */
#include "app/audio/SoundManager.h"

#include <cmath>

#include "app/core/ShellPorts.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

namespace {
// A NaN volume would keep a fade from ever reaching its target.
float saneVolume(float v) { return std::isnan(v) ? 0.0f : v; }

// Runs during static initialization for its side effect. The ports call Instance() only when used,
// so installing them needs no world and creates no manager.
[[maybe_unused]] const bool shellSoundPortsInstalled = [] {
  ShellPorts::SetSoundDefaults([](ShellPorts& p) {
    p.pauseAllSounds = [] { SoundManager::Instance()->PauseAllSounds(); };
    p.pauseBGM = [] { SoundManager::Instance()->PauseBGM(); };
    p.resumeAllSounds = [] { SoundManager::Instance()->ResumeAllSounds(); };
    p.resumeBGM = [] { SoundManager::Instance()->ResumeBGM(); };
    p.stopAllSounds = [] { SoundManager::Instance()->StopAllSounds(); };
  });
  return true;
}();
}  // namespace

plat::Ref<SoundManager>& SoundManager::registered() {
  static plat::Ref<SoundManager> ref;
  return ref;
}

// Tries the registered id, then a search of the current world, and creates a manager only when
// both fail.
SoundManager* SoundManager::Instance() {
  plat::World& w = plat::World::current();
  // The id may come from another world: trust it only if it names a manager here.
  if (!registered().id().isNone())
    if (auto* found = dynamic_cast<SoundManager*>(w.get(registered().id()))) return found;
  if (auto* found = w.findComponent<SoundManager>()) {
    registered() = found;
    return found;
  }
  // Created inactive so that the name and the registered reference are in place before setActive
  // switches the manager on.
  plat::SceneObject* obj = w.createInactiveObject("");
  auto* created = obj->add<SoundManager>();
  obj->setName(created->typeName());
  registered() = created;
  obj->setActive(true);
  return created;
}

bool SoundManager::IsExist() {
  if (registered().id().isNone() || !plat::World::hasCurrent()) return false;
  return dynamic_cast<SoundManager*>(plat::World::current().get(registered().id())) != nullptr;
}

void SoundManager::ResetForTests() {
  registered() = {};
  CustomAudioSource::ResetForTests();
}

void SoundManager::onCreate() {
  PersistentSingleton<SoundManager>::onCreate();
  isPlayable = true;
  audioList.reserve(64);
  // The music source is kept out of audioList and audioTracks, so stopping, pausing or changing
  // the volume of sounds leaves it alone.
  CustomAudioSource* bgm = CreateCustomAudioSource(nullptr, 1, "BGM Aud");
  bgm->SetLoop(true);
  if (auto* a = bgm->Aud.get()) a->setBus(plat::AudioBus::Music);
  // The first music then starts at full music volume without a fade.
  bgm->SetVolume(_bgmVolume);
  bgmAud = bgm;
}

CustomAudioSource* SoundManager::CreateCustomAudioSource(AudioClip clip, float volumeMultiplier,
                                                         const std::string& name) {
  plat::SceneObject* obj = world().createObject(name, &object());
  // Added first, because CustomAudioSource looks for its engine source in onCreate and would
  // otherwise add one itself.
  obj->add<plat::AudioSource>();
  auto* aud = obj->add<CustomAudioSource>();
  aud->Initialize(volumeMultiplier);
  aud->SetClip(std::move(clip));
  obj->setName(name.empty() ? std::to_string(aud->Index) : name);
  return aud;
}

CustomAudioSource* SoundManager::MakeSound(AudioClip clip, float volumeMultiplier, bool isLoop, float startTime,
                                           const std::string& trackName) {
  // rfind with position 0 is a starts-with test. It must come before the move below, which empties
  // clip.
  const bool speech = clip && clip->name().rfind(kVoicePrefix, 0) == 0;
  CustomAudioSource* aud = CreateCustomAudioSource(std::move(clip), volumeMultiplier, "");
  if (speech)
    if (auto* a = aud->Aud.get()) a->setBus(plat::AudioBus::Speech);
  aud->SetLoop(isLoop);
  aud->SetTime(startTime);
  aud->TrackName = trackName;
  if (!speech && !isLoop && trackName.empty()) ShapeRepeat(aud);
  aud->SetVolume(_soundVolume);
  return aud;
}

// Softens and detunes a clip that starts again and again. Its crowd value decays by a factor of
// e^-seconds since the last start, then grows by 1: at 0.1 s spacing it runs 1, 1.90, 2.72, 3.46.
// The fourth start is thus scaled by sqrt(3 / 3.46), about 0.93, on top of any reduction for a
// start within kEchoSeconds.
void SoundManager::ShapeRepeat(CustomAudioSource* aud) {
  const plat::AudioClip* clip = aud->Clip().get();
  if (!clip) return;
  const double now = world().time.unscaledTime;
  Recent* slot = nullptr;
  Recent* oldest = &recent_[0];
  for (Recent& r : recent_) {
    if (r.clip == clip) slot = &r;
    if (r.lastStart < oldest->lastStart) oldest = &r;
  }
  // A clip not in the table takes over the slot with the earliest start and plays with gain and
  // pitch untouched.
  if (!slot) {
    *oldest = Recent{clip, now, 1.0f};
    return;
  }
  const double since = now - slot->lastStart;
  slot->crowd = slot->crowd * static_cast<float>(std::exp(-since)) + 1.0f;
  slot->lastStart = now;
  float gain = since < kEchoSeconds ? 0.35f : 1.0f;
  if (slot->crowd > 3.0f) gain *= std::sqrt(3.0f / slot->crowd);
  plat::AudioSource* a = aud->Aud.get();
  if (!a) return;
  a->setGain(gain);
  // For a second start this means within about 0.69 s of the first, where e^-0.69 + 1 is 1.5;
  // slower repeats keep their pitch.
  if (slot->crowd > 1.5f) {
    // A fixed walk of small steps (in semitones): the same run sounds the same on replay.
    static constexpr float kSteps[] = {0.0f, 0.7f, -0.5f, 1.2f, -1.0f, 0.4f, -1.4f, 0.9f};
    const float semis = kSteps[repeatStep_++ % (sizeof kSteps / sizeof kSteps[0])];
    // Twelve semitones double the pitch: a step of 1.2 gives 2^0.1, about 1.07.
    a->setPitch(std::exp2(semis / 12.0f));
  }
}

int SoundManager::PlaySound(AudioClip clip, float volumeMultiplier, bool isLoop, float startTime,
                            const std::string& trackName) {
  if (!isPlayable) return -1;
  CustomAudioSource* aud = MakeSound(std::move(clip), volumeMultiplier, isLoop, startTime, trackName);
  PlaySoundSource(aud);
  return aud->Index;
}

int SoundManager::AppendSound(AudioClip clip, float volumeMultiplier, bool isLoop, float startTime,
                              const std::string& trackName) {
  if (!isPlayable) return -1;
  CustomAudioSource* aud = MakeSound(std::move(clip), volumeMultiplier, isLoop, startTime, trackName);
  AppendSoundSource(aud);
  return aud->Index;
}

void SoundManager::PlaySoundSource(CustomAudioSource* aud) {
  if (!aud) return;
  if (aud->TrackName.empty()) {
    audioList.emplace_back(aud);
  } else {
    auto it = audioTracks.find(aud->TrackName);
    if (it == audioTracks.end()) it = audioTracks.emplace(aud->TrackName, AudioTrack{}).first;
    it->second.SetAudio(aud);
  }
  aud->Play();
}

void SoundManager::AppendSoundSource(CustomAudioSource* aud) {
  if (!aud) return;
  auto it = audioTracks.find(aud->TrackName);
  // A track emptied this frame (StopAllSounds) is still registered; queueing
  // behind nothing would drop the sound unplayed at the next tick.
  if (it != audioTracks.end() && it->second.AudioCount() > 0) {
    it->second.AddAudio(aud);
    return;
  }
  if (it == audioTracks.end()) it = audioTracks.emplace(aud->TrackName, AudioTrack{}).first;
  it->second.SetAudio(aud);
  aud->Play();
}

AudioTrack* SoundManager::GetTrackByNameOrNull(std::string_view trackName) {
  // The pointer is good only until onFrame erases the emptied track, so it should not be stored.
  auto it = audioTracks.find(trackName);
  return it == audioTracks.end() ? nullptr : &it->second;
}

void SoundManager::onFrame() {
  // Walks backwards so that an erase shifts only entries already visited. Paused and looping
  // sounds stay even when silent.
  for (std::size_t i = audioList.size(); i-- > 0;) {
    CustomAudioSource* aud = audioList[i].get();
    if (!aud) {
      audioList.erase(audioList.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (!aud->IsPause && !aud->IsPlaying() && !aud->Loop()) {
      CustomAudioSource::DestroyObject(aud);
      audioList.erase(audioList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  const float dt = world().time.deltaTime;
  for (auto it = audioTracks.begin(); it != audioTracks.end();) {
    // A track emptied by Tick survives this frame and is erased in the next one.
    if (it->second.AudioCount() > 0) {
      it->second.Tick(dt);
      ++it;
    } else {
      it = audioTracks.erase(it);
    }
  }
}

void SoundManager::PlayBGM(AudioClip clip) {
  if (!isPlayable) return;
  startSequence(CPlayBGM(std::move(clip)));
}

// Takes the clip by value because the sequence outlives the call. Existing music fades out, the
// clip is swapped, and the new one fades in. For a first music Volume already equals _bgmVolume,
// so that fade has speed 0 and ends on its first pass.
plat::Task SoundManager::CPlayBGM(AudioClip clip) {
  if (CustomAudioSource* bgm = bgmAud.get(); bgm && bgm->Clip())
    co_await CFade(bgmAud, bgm->Volume, 0, DEFAULT_FADE_VOLUME_TIME);
  // Fetched again, because the source may have been destroyed during the fade.
  CustomAudioSource* bgm = bgmAud.get();
  if (!bgm) co_return;
  bgm->SetClip(std::move(clip));
  bgm->Play();
  co_await CFade(bgmAud, bgm->Volume, _bgmVolume, DEFAULT_FADE_VOLUME_TIME);
}

plat::Task SoundManager::CFade(plat::Ref<CustomAudioSource> audio, float startVolume, float targetVolume,
                               float duration) {
  // Written as a negation so that NaN also takes this branch.
  if (!(duration > 0)) {
    // Nothing to spread over: land on the target (and never divide by zero).
    if (CustomAudioSource* aud = audio.get()) aud->SetVolume(targetVolume);
    co_return;
  }
  float current = startVolume;
  const float speed = (targetVolume - startVolume) / duration;
  for (;;) {
    CustomAudioSource* aud = audio.get();
    if (!aud) co_return;
    const float previous = current;
    current += speed * world().time.deltaTime;
    aud->SetVolume(current);
    // The product turns zero or negative once the target is reached or passed. Fading to 0 with
    // previous 0.1 and current -0.05 gives -0.005, so the volume lands on exactly 0.
    if ((targetVolume - previous) * (targetVolume - current) <= 0) {
      aud->SetVolume(targetVolume);
      co_return;
    }
    co_await plat::nextFrame();
  }
}

void SoundManager::StopBGM() {
  // Only the volume goes down; the source keeps its clip, so a later PlayBGM starts its fade-out
  // from the volume reached.
  if (CustomAudioSource* bgm = bgmAud.get()) startSequence(CFade(bgmAud, bgm->Volume, 0, DEFAULT_FADE_VOLUME_TIME));
}

void SoundManager::PauseBGM() {
  if (CustomAudioSource* bgm = bgmAud.get()) bgm->Pause();
}

void SoundManager::ResumeBGM() {
  if (CustomAudioSource* bgm = bgmAud.get()) bgm->UnPause();
}

// Covers waiting track entries as well as playing ones, but not the music. f must not add or
// remove sounds, since the loops hold iterators into the containers.
template <class F>
void SoundManager::ForEachSound(F f) {
  for (auto& ref : audioList)
    if (CustomAudioSource* aud = ref.get()) f(*aud);
  for (auto& [name, track] : audioTracks)
    for (auto& ref : track.audios)
      if (CustomAudioSource* aud = ref.get()) f(*aud);
}

void SoundManager::StopAllSounds() {
  for (auto& ref : audioList) CustomAudioSource::DestroyObject(ref.get());
  audioList.clear();
  for (auto& [name, track] : audioTracks) track.RemoveAllAudio();
}

void SoundManager::StopSoundByIndex(int sndId) {
  for (auto it = audioList.begin(); it != audioList.end(); ++it) {
    CustomAudioSource* aud = it->get();
    if (aud && aud->Index == sndId) {
      CustomAudioSource::DestroyObject(aud);
      // The return must follow the erase, which invalidates the iterator.
      audioList.erase(it);
      return;
    }
  }
}

void SoundManager::PauseAllSounds() {
  ForEachSound([](CustomAudioSource& aud) { aud.Pause(); });
}

void SoundManager::ResumeAllSounds() {
  ForEachSound([](CustomAudioSource& aud) { aud.UnPause(); });
}

void SoundManager::SetBGMVolume(float volume) {
  volume = saneVolume(volume);
  // A positive volume set while muted ends the mute, and the saved volume is then no longer
  // restored.
  if (_isMuteBgm && volume > 0) _isMuteBgm = false;
  _bgmVolume = volume;
  if (CustomAudioSource* bgm = bgmAud.get()) bgm->SetVolume(volume);
}

void SoundManager::SetSoundVolume(float volume) {
  volume = saneVolume(volume);
  if (_isMuteSound && volume > 0) _isMuteSound = false;
  _soundVolume = volume;
  ForEachSound([volume](CustomAudioSource& aud) { aud.SetVolume(volume); });
}

// Mute and unmute only act on a change of state: a second mute would save the
// muted 0, and an unmute without a mute would restore a volume never saved.
void SoundManager::MuteBGM() {
  if (_isMuteBgm) return;
  // Saved before SetBGMVolume(0) overwrites _bgmVolume: from 0.8, the saved value is 0.8 and the
  // channel 0.
  tempBgmVolume = _bgmVolume;
  SetBGMVolume(0);
  _isMuteBgm = true;
}

void SoundManager::UnMuteBGM() {
  if (!_isMuteBgm) return;
  // Cleared here because a saved volume of 0 would not clear it in SetBGMVolume.
  _isMuteBgm = false;
  SetBGMVolume(tempBgmVolume);
}

void SoundManager::MuteSound() {
  if (_isMuteSound) return;
  tempSoundVolume = _soundVolume;
  // Sounds created while muted also start at 0, because MakeSound applies _soundVolume.
  SetSoundVolume(0);
  _isMuteSound = true;
}

void SoundManager::UnMuteSound() {
  if (!_isMuteSound) return;
  _isMuteSound = false;
  // Reaches the sounds started during the mute too, since they are in the list or a track like the
  // others.
  SetSoundVolume(tempSoundVolume);
}

}  // namespace Nuvra::Module::Core
