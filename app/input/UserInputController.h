#pragma once
#include <vector>

#include "app/core/Singleton.h"
#include "app/input/UIPointer.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

class UserInput;

// Delivers the input source's presses and releases to the enabled UserInput
// components under the pointer, front-most first. Pointers over UI are
// ignored.
class UserInputController : public PersistentSingleton<UserInputController> {
 public:
  // Enabled inputs in priority order.
  std::vector<plat::Ref<UserInput>> inputs;

  // Appends and re-sorts the whole list (not stable).
  void AddUserInput(UserInput* input);
  void RemoveUserInput(UserInput* input);

  void OnPressed(const PointerActionPtr& pointer);
  void OnReleased(const PointerActionPtr& pointer);

 protected:
  void onCreate() override;

 private:
  template <class Call>
  void Deliver(const PointerActionPtr& pointer, Call call);
  plat::Connection pressed_;
  plat::Connection released_;
  // Reused for the delivery copy so a press allocates nothing once warm.
  std::vector<plat::Ref<UserInput>> scratch_;
  int delivering_ = 0;
};

}  // namespace Nuvra::Module::Core
