#pragma once
#include <optional>

#include "app/flow/GameBase.h"
#include "app/input/UserInput.h"
#include "app/kits/movement/ConnectTargetToBG.h"
#include "platform/render/Sprite.h"

namespace Bramblecove {

// The walk: each tap gives the characters one second of movement along a
// background wider than the screen; the stage ends at its right edge.
class LesserPanda_Move : public Nuvra::Module::Core::GameBase {
 public:
  using EBGState = Nuvra::Module::Core::ConnectTargetToBG::EBGState;

  plat::ObjectRef charactersParent;
  plat::Ref<plat::Sprite> bg;
  plat::Ref<Nuvra::Module::Core::UserInput> input;

  std::optional<Nuvra::Module::Core::ConnectTargetToBG> bgConnection;
  float energyToMove = 0;
  float moveSpeed = 2;

  static constexpr float ARRIVED_ENERGY = 100;
  static constexpr float COMPLETE_DELAY = 3;

  void Activate() override;
  // One second of movement, like a tap without the bling.
  void Move() { energyToMove = 1; }
  // The arrival: input off, the characters walk on, the stage ends 3 s later.
  void SuccessGame();
  bool Arrived() const { return arrived_; }

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void OnPressed(const Nuvra::Module::Core::UserInputEventData& e);
  bool arrived_ = false;
};

}  // namespace Bramblecove
