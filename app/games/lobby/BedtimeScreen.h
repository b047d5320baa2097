#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {
class Image;
}
namespace Nuvra::Module::Core {
class CustomUIButton;
}

namespace Bramblecove {

// The calm screen that covers the lobby's games once the day's play time is
// spent: the night sky over dimmed light, Tovik nodding off and yawning, a
// soft lullaby. It stays until the next day, or until a parent passes the
// gate behind its small button, which lifts the limit for the rest of today.
class BedtimeScreen : public plat::Component {
 public:
  static constexpr const char* TEMPLATE = "Bedtime";
  static constexpr float SLEEPY_SECONDS = 3.5f;
  static constexpr float YAWN_SECONDS = 1.6f;

  plat::Ref<plat::Image> tovik;
  plat::Asset<plat::Picture> sleepySprite;
  plat::Asset<plat::Picture> yawnSprite;
  plat::Ref<Nuvra::Module::Core::CustomUIButton> parentBtn;
  plat::Asset<plat::AudioClip> lullaby;

  // Raised when a parent lifted bedtime (just before the screen goes).
  plat::Event<> onLifted;

  static BedtimeScreen* Show(plat::SceneObject* parent);
  void OnClickParent();
  bool IsYawning() const { return yawning_; }

 protected:
  void onStart() override;
  void onDisable() override;

 private:
  plat::Task CNodOff();
  bool yawning_ = false;
};

}  // namespace Bramblecove
