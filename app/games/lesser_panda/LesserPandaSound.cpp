/*
 * Thin layer between the panda stages and the audio singletons. Playing, appending and stopping
 * look up the controller at the time of the call, so no pointer is kept between calls.
 */
#include "app/games/lesser_panda/LesserPandaSound.h"

#include "app/audio/AudioController.h"
#include "app/audio/AudioClipActivator.h"
#include "app/audio/SoundManager.h"
#include "platform/core/Log.h"

namespace Bramblecove::LesserPandaSound {

namespace {
Nuvra::Module::Core::AudioController* Controller(const std::string& key) {
  auto* c = Nuvra::Module::Core::AudioController::Instance();
  if (!c) plat::Log::error("no audio controller in this scene for sound key \"" + key + "\"");
  return c;
}
}  // namespace

void Play(const std::string& key) {
  if (auto* c = Controller(key)) c->PlayClipByKey(key);
}
void Append(const std::string& key) {
  if (auto* c = Controller(key)) c->AppendClipByKey(key);
}
// Goes to the instance directly, not through Controller, so asking without a controller logs
// nothing. A missing clip, an empty track name or an absent sound manager all count as not busy.
bool TrackBusy(const std::string& key) {
  auto* c = Nuvra::Module::Core::AudioController::Instance();
  auto* a = c ? c->GetClipByKey(key) : nullptr;
  if (!a || a->clipData.trackName.empty() || !Nuvra::Module::Core::SoundManager::IsExist()) return false;
  auto* t = Nuvra::Module::Core::SoundManager::Instance()->GetTrackByNameOrNull(a->clipData.trackName);
  return t && t->AudioCount() > 0;
}
void Stop(const std::string& key) {
  if (auto* c = Controller(key)) c->StopClipByKey(key);
}

}  // namespace Bramblecove::LesserPandaSound
