#pragma once
#include "app/input/DragEventData.h"
#include "platform/core/Math.h"

// What every turn of the game answers a child with: sound keys and sparkles.
namespace Bramblecove::GuessWhoFeedback {

// Plays or queues a sound key of the scene's audio controller; without one, nothing.
void Play(const char* key);
void Append(const char* key);
// Where the finger of a drag is in the world; false without a pointer or camera.
bool DropPoint(const Nuvra::Module::Core::DragEventData& data, plat::Vec2& out);
// The reward sparkle every themed game shows at a point.
void Bling(plat::Vec2 at);

}  // namespace Bramblecove::GuessWhoFeedback
