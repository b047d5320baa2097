#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

// One registration on the back-key stack.
struct BackKeyConfiguration {
  plat::ObjectRef origin;
  std::function<void()> action;
  // The BackKey component that pushed it (none for direct registrations).
  plat::ComponentId owner{};
};

// Maps the back key to the action of the top-most active screen element that
// registered one. Components push themselves on a class-wide stack while
// enabled; a back-key release runs the top eligible entry's action once.
class BackKey : public plat::Component {
 public:
  // What to do on back: code listeners, then the author's wiring.
  plat::Event<> onAction;
  plat::Callbacks action;

  // The stack; its end is the top. Lives for the process.
  static std::vector<BackKeyConfiguration> backKeys;

  static void AddBackKeyFunction(const plat::SceneObject* origin, std::function<void()> function);
  // Removes the top-most entry of origin if origin's own active flag is on,
  // then tells the server popup stack (see SetPopupDropper).
  static void RemoveBackKey(const plat::SceneObject* origin);
  // Runs the action of the top entry whose origin exists and is active in the
  // scene; returns whether one ran. Nothing runs while the app is quitting.
  static bool HandleBackKey();

  // Who is told "drop your top popup if it has this name" when an entry goes:
  // the default dropper unless replaced; empty restores the default.
  static void SetPopupDropper(std::function<void(const std::string& name)> dropper);
  // The server popup stack, which sits above this module, installs itself as
  // the default when it is linked in.
  static void SetDefaultPopupDropper(std::function<void(const std::string& name)> dropper);

  static void ResetForTests();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  void Invoke();
  static void DropPopup(const std::string& name);
  std::uint64_t seenReleases_ = 0;
  static std::uint64_t handledReleases_;
  static std::function<void(const std::string&)> popupDropper_;  // empty: the default
};

}  // namespace Nuvra::Module::Core
