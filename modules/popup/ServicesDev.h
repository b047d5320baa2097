#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Popup {

// The services test screen: starts the start-up popup sequence on entry and
// offers each lobby service to a button.
class ServicesDev : public plat::Component {
 public:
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
  void onStart() override;
  void onDestroy() override;

 private:
  plat::EventToken token_ = 0;
  bool done_ = false;
};

}  // namespace Nuvra::Module::Popup
