/*
 * Shortens calls to the sound manager. The short forms fill in defaults (multiplier 1, no loop,
 * start at 0, no track) and end in the five-argument PlaySound or AppendSound, which pass the
 * request to the manager and return its index. SoundManager::Instance() creates a manager when the
 * world has none, so a first sound needs no setup.
 */
#include "app/audio/SoundExtensionMethod.h"

#include "app/audio/SoundManager.h"

namespace Nuvra::Module::Core {

namespace {
const std::string kNoTrack;
// A null name becomes an empty string, that is no track; building a std::string from a null
// pointer is undefined.
std::string name(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

int SoundExtensionMethod::PlaySound(const AudioClip& clip) { return PlaySound(clip, 1, false, 0, kNoTrack); }
int SoundExtensionMethod::PlaySound(const AudioClip& clip, float m) { return PlaySound(clip, m, false, 0, kNoTrack); }
int SoundExtensionMethod::PlaySound(const AudioClip& clip, const std::string& t) { return PlaySound(clip, 1, false, 0, t); }
// Without this overload a const char* would pick the bool form, since pointer to bool is a
// standard conversion and beats the user-defined one to std::string.
int SoundExtensionMethod::PlaySound(const AudioClip& clip, const char* t) { return PlaySound(clip, 1, false, 0, name(t)); }
int SoundExtensionMethod::PlaySound(const AudioClip& clip, bool loop) { return PlaySound(clip, 1, loop, 0, kNoTrack); }
int SoundExtensionMethod::PlaySound(const AudioClip& clip, float m, const std::string& t) {
  return PlaySound(clip, m, false, 0, t);
}
int SoundExtensionMethod::PlaySound(const AudioClip& clip, float m, const char* t) {
  return PlaySound(clip, m, false, 0, name(t));
}
int SoundExtensionMethod::PlaySound(const AudioClip& clip, float m, bool loop) {
  return PlaySound(clip, m, loop, 0, kNoTrack);
}
int SoundExtensionMethod::PlaySound(const AudioClip& clip, float m, bool loop, float start, const std::string& t) {
  return SoundManager::Instance()->PlaySound(clip, m, loop, start, t);
}

// Appending without a name queues under the empty track name, so unnamed appended sounds wait for
// one another instead of overlapping.
int SoundExtensionMethod::AppendSound(const AudioClip& clip) { return AppendSound(clip, 1, false, 0, kNoTrack); }
int SoundExtensionMethod::AppendSound(const AudioClip& clip, float m) { return AppendSound(clip, m, false, 0, kNoTrack); }
int SoundExtensionMethod::AppendSound(const AudioClip& clip, const std::string& t) {
  return AppendSound(clip, 1, false, 0, t);
}
int SoundExtensionMethod::AppendSound(const AudioClip& clip, const char* t) {
  return AppendSound(clip, 1, false, 0, name(t));
}
int SoundExtensionMethod::AppendSound(const AudioClip& clip, bool loop) { return AppendSound(clip, 1, loop, 0, kNoTrack); }
int SoundExtensionMethod::AppendSound(const AudioClip& clip, float m, const std::string& t) {
  return AppendSound(clip, m, false, 0, t);
}
int SoundExtensionMethod::AppendSound(const AudioClip& clip, float m, const char* t) {
  return AppendSound(clip, m, false, 0, name(t));
}
int SoundExtensionMethod::AppendSound(const AudioClip& clip, float m, bool loop) {
  return AppendSound(clip, m, loop, 0, kNoTrack);
}
int SoundExtensionMethod::AppendSound(const AudioClip& clip, float m, bool loop, float start, const std::string& t) {
  return SoundManager::Instance()->AppendSound(clip, m, loop, start, t);
}

// Music takes no multiplier, loop flag or track, and no index comes back.
void SoundExtensionMethod::PlayBGM(const AudioClip& clip) { SoundManager::Instance()->PlayBGM(clip); }

}  // namespace Nuvra::Module::Core
