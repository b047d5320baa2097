/*
 * Keeps a sorted list of enabled inputs and walks a copy of it for each press or release. A
 * pointer is first checked against the UI, then mapped to the world, then offered to each input in
 * turn until a blocking one has taken it.
 */
#include "app/input/UserInputController.h"

#include <algorithm>

#include "app/input/PointerExtensionMethod.h"
#include "app/input/UserInput.h"

namespace Nuvra::Module::Core {

void UserInputController::onCreate() {
  PersistentSingleton::onCreate();
  inputs.reserve(64);
  scratch_.reserve(64);
  auto& source = plat::PointerInput::instance();
  pressed_ = source.pressed.connect([this](const plat::PointerPtr& p) { OnPressed(p); });
  released_ = source.released.connect([this](const plat::PointerPtr& p) { OnReleased(p); });
}

void UserInputController::AddUserInput(UserInput* input) {
  if (!input) return;
  // Dead references go first because the sort below dereferences both sides. Sorting happens on
  // adding, so a sorting group changed later counts from the next add.
  std::erase_if(inputs, [](const plat::Ref<UserInput>& r) { return !r; });
  inputs.emplace_back(input);
  std::sort(inputs.begin(), inputs.end(), [](const plat::Ref<UserInput>& a, const plat::Ref<UserInput>& b) {
    return a->CompareTo(*b) < 0;
  });
}

void UserInputController::RemoveUserInput(UserInput* input) {
  const plat::Ref<UserInput> ref(input);
  std::erase_if(inputs, [&](const plat::Ref<UserInput>& r) { return r == ref || !r; });
}

template <class Call>
void UserInputController::Deliver(const PointerActionPtr& pointer, Call call) {
  // The null test has to come first, since IsOverUI throws on a null pointer.
  if (!pointer || PointerExtensionMethod::IsOverUI(pointer)) return;
  const UIPointer wrapped = PointerExtensionMethod::WrapPointer(pointer);
  if (!wrapped.hasCamera) return;
  const plat::Vec3 world{wrapped.worldPosition.x, wrapped.worldPosition.y, 0};

  // A handler may send another event: only the outermost pass uses the scratch list.
  std::vector<plat::Ref<UserInput>> nested;
  std::vector<plat::Ref<UserInput>>& pass = delivering_ == 0 ? scratch_ : nested;
  // Handlers may enable or disable inputs, which changes the live list, so the loop walks a copy.
  // A nested pass needs its own, or it would replace the one the outer loop is reading.
  pass.assign(inputs.begin(), inputs.end());
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(delivering_);

  plat::Ref<UserInputController> self(this);
  for (const plat::Ref<UserInput>& ref : pass) {
    UserInput* input = ref.get();
    if (!input || !input->CheckIsPointInBounds(world)) continue;
    // Read before the call, because the handler may destroy the input.
    const bool block = input->isBlock;
    call(*input);
    if (block || !self) break;
  }
  if (self && &pass == &scratch_) scratch_.clear();
}

void UserInputController::OnPressed(const PointerActionPtr& pointer) {
  Deliver(pointer, [&pointer](UserInput& in) { in.Press(pointer); });
}

// Tested afresh at the pointer's present position, so the receivers can differ from those of the
// press.
void UserInputController::OnReleased(const PointerActionPtr& pointer) {
  Deliver(pointer, [&pointer](UserInput& in) { in.Release(pointer); });
}

}  // namespace Nuvra::Module::Core
