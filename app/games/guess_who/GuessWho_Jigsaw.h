#pragma once
#include "app/flow/GameBase.h"
#include "app/effects/IdleHandGuide.h"
#include "app/input/DragEventData.h"
#include "app/kits/drag/JigsawPuzzleGame.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace Bramblecove {

// Jigsaw turn of one animal: the puzzle is the kit's; this stage gives it its
// voices and sparkles and ends a little after the last piece is in.
class GuessWho_Jigsaw : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr float COMPLETE_DELAY = 3.0f;

  // Found on the same object when created.
  plat::Ref<Nuvra::Module::Core::JigsawPuzzleGame> jigsaw;
  // Shows a still child a waiting piece carried to its place (none without it).
  plat::Ref<Nuvra::IdleHandGuide> idleHand;

  void Activate() override;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  plat::Task CComplete();
  void OnPieceSuccess(const Nuvra::Module::Core::DragEventData& data);
  void OnAllPieceSuccess();

  plat::Connections subscriptions_;
  bool finished_ = false;
};

}  // namespace Bramblecove
