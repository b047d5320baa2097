#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Native {

// What the phone tells the app. Base of every bridge implementation.
// Handlers are removed by the token their add returned.
class NativeEvent : public plat::Component {
 public:
  plat::Event<> introVideoEvent;
  plat::Event<bool> appRunningEvent;
  plat::Event<bool> appLoadingEvent;

  plat::EventToken AddIntroVideoListener(std::function<void()> cb) { return introVideoEvent.add(std::move(cb)); }
  void RemoveIntroVideoListener(plat::EventToken token) { introVideoEvent.remove(token); }
  plat::EventToken AddAppRunningListener(std::function<void(bool)> cb) { return appRunningEvent.add(std::move(cb)); }
  void RemoveAppRunningListener(plat::EventToken token) { appRunningEvent.remove(token); }
  plat::EventToken AddAppLoadingListener(std::function<void(bool)> cb) { return appLoadingEvent.add(std::move(cb)); }
  void RemoveAppLoadingListener(plat::EventToken token) { appLoadingEvent.remove(token); }
};

}  // namespace Nuvra::Module::Native
