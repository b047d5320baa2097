#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra {

// A trail of spinning particles behind the finger, in the pointer's screen
// pixels taken directly as positions (meant for a space measured in pixels).
// Once the touch or primary button is released the effect goes 3 s later.
class Effect_Drag : public plat::Component {
 public:
  void SetSprite(const plat::Asset<plat::Picture>& sprite) { _curSprite = sprite; }

  // Run-time state; `_curSprite` may also come from the template.
  plat::Vec2 _beginPos{};
  int _distanceValue = 0;
  float _interval = 0;
  bool _createStatus = false;
  plat::Asset<plat::Picture> _curSprite;

  static constexpr float DESTROY_DELAY = 3.0f;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void CreateParticle(plat::Vec2 pointer, plat::Vec2 delta);
  plat::Task CPause(float seconds);
  plat::Task CDestroyLater();
  plat::Connection released_;
  bool releasedThisFrame_ = false;
  bool destroying_ = false;
};

}  // namespace Nuvra
