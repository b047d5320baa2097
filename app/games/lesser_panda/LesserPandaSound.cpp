#include "app/games/lesser_panda/LesserPandaSound.h"

#include "app/audio/AudioController.h"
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
void Stop(const std::string& key) {
  if (auto* c = Controller(key)) c->StopClipByKey(key);
}

}  // namespace Bramblecove::LesserPandaSound
