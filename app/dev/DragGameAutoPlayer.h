#pragma once
#include "app/kits/drag/DragGame.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace Nuvra::Module::Core {

// Development aid for the dev scenes: plays a drag game through injected
// pointer events alone (press, a few drags, release), one wrong or missed drop
// first, then every item onto its target. It stops for good as soon as a real
// pointer presses, so a person can take over.
class DragGameAutoPlayer : public plat::Component {
 public:
  static constexpr int POINTER_ID = 77;

  plat::Ref<DragGame> game;
  float startDelay = 1.5f;
  // Frames of dragging from the pick-up to the drop point.
  int dragFrames = 12;
  float pauseBetween = 0.5f;
  bool missFirst = true;

  bool Finished() const { return finished_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Task CPlay();
  plat::Task CDrag(plat::Vec2 from, plat::Vec2 to);
  // The next item to carry and where to; false when none is left.
  bool NextMove(plat::Vec2& from, plat::Vec2& to);
  bool Visible(plat::Vec2 p) const;

  plat::Connection press_;
  bool injecting_ = false;
  bool stopped_ = false;
  bool finished_ = false;
};

}  // namespace Nuvra::Module::Core
