#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"
#include "platform/input/PointerInput.h"

namespace Nuvra::Module::Popup {

// The services test screen: starts the start-up popup sequence on entry and
// offers each lobby service to a button. While nobody touches the screen it
// closes each server popup by its exit button after popupSeconds, so an
// unattended run shows the whole sequence; the first real touch ends that.
class ServicesDev : public plat::Component {
 public:
  float popupSeconds = 2.5f;
  bool selfPlay = true;

  void OpenSettings();
  void OpenExitApp();
  void OpenForceUpdate();
  void MoreApps();
  void VideoChannel();
  void Privacy();
  void ParentGateOnly();
  void LegacyMoreApps();

  bool Done() const { return done_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  plat::Task CClosePopups();

  plat::Connection raw_;
  bool done_ = false;
  bool injecting_ = false;
  bool touched_ = false;
};

}  // namespace Nuvra::Module::Popup
