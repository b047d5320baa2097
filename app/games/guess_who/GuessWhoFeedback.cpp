/*
 * Stateless helpers that give the game's turns their sounds and sparkles, with DropPoint turning a
 * drag event into the world point where a sparkle or sign belongs.
 */
#include "app/games/guess_who/GuessWhoFeedback.h"

#include "app/audio/AudioController.h"
#include "app/effects/NuvraEffect.h"
#include "app/input/PointerExtensionMethod.h"

namespace Bramblecove::GuessWhoFeedback {

using Nuvra::Module::Core::AudioController;

void Play(const char* key) {
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(key);
}

void Append(const char* key) {
  if (AudioController* audio = AudioController::Instance()) audio->AppendClipByKey(key);
}

// Writes out only when it returns true, so a caller must not read its point after a false.
bool DropPoint(const Nuvra::Module::Core::DragEventData& data, plat::Vec2& out) {
  if (!data.dragPointer) return false;
  const auto p = Nuvra::Module::Core::PointerExtensionMethod::WrapPointer(data.dragPointer);
  if (!p.hasCamera) return false;
  out = p.worldPosition;
  return true;
}

void Bling(plat::Vec2 at) { Nuvra::NuvraEffect::Instance()->ShowBling(at, 1.2f, 1.7f, 0, 1); }

}  // namespace Bramblecove::GuessWhoFeedback
