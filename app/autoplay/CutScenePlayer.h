#pragma once
#include "app/autoplay/StagePlayer.h"

namespace Bramblecove::Autoplay {

// A cut scene needs no touch: its clip ends the stage by itself.
class CutScenePlayer : public StagePlayer {
 public:
  void step(AutoplayContext&, Nuvra::Module::Core::GameBase&) override {}
};

}  // namespace Bramblecove::Autoplay
