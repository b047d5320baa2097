#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/input/PointerInput.h"

namespace Nuvra::Module::Core {
class DragController;
}
namespace Saporina {
class SmoothSlider;
}

namespace Bramblecove {

// The interaction test screen: drops of dragged items bling and fill the bar,
// buttons show a twinkle, a wrong sign, the quit popup and the parent gate.
// When nobody touches the screen for idleSeconds it plays itself through the
// pointer source, and stops for good at the first real touch.
class InteractionDev : public plat::Component {
 public:
  plat::Ref<Nuvra::Module::Core::DragController> drag;
  plat::Ref<Saporina::SmoothSlider> bar;
  plat::ObjectRef signSpot;
  // The buttons the self-play taps, in order; a popup or gate they open is
  // answered before the next.
  std::vector<plat::ObjectRef> scriptButtons;
  float idleSeconds = 2;
  bool selfPlay = true;

  void ShowBling();
  void ShowTwinkle();
  void ShowSign();
  void OpenQuitPopup();
  void OpenParentGate();

  bool SelfPlaying() const { return selfPlaying_; }
  bool SelfPlayDone() const { return selfPlayDone_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  plat::Task CSelfPlay();
  plat::Task CDrag(plat::SceneObject* item, plat::Vec2 to);
  void Tap(const plat::SceneObject& element);
  void Press(const plat::SceneObject& element);
  void Release(const plat::SceneObject& element);
  void OnDrop(plat::Vec2 where);
  plat::Connection raw_;
  plat::Connection drop_;
  bool injecting_ = false;
  bool touched_ = false;
  bool selfPlaying_ = false;
  bool selfPlayDone_ = false;
};

}  // namespace Bramblecove
