#pragma once
#include "app/input/UIPointer.h"

namespace Nuvra::Module::Core {

class UserInput;

// What input listeners receive. pointer is null where the event has none.
struct UserInputEventData {
  UserInput* userInput = nullptr;
  PointerActionPtr pointer;
};

}  // namespace Nuvra::Module::Core
