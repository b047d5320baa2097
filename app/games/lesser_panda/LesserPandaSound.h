#pragma once
#include <string>

namespace Bramblecove::LesserPandaSound {

// Sound keys through the scene's audio controller; without one a line is
// logged and the game goes on silently.
void Play(const std::string& key);
void Append(const std::string& key);
// Whether the track of the keyed sound still plays or holds a queued line.
bool TrackBusy(const std::string& key);
void Stop(const std::string& key);

}  // namespace Bramblecove::LesserPandaSound
