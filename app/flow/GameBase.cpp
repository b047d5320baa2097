/*
 * Switches a stage's object on and off, and records completion before telling the listeners.
 */
#include "app/flow/GameBase.h"

#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

void GameBase::Activate() { object().setActive(true); }
void GameBase::DeActivate() { object().setActive(false); }

void GameBase::Complete() {
  isComplete_ = true;
  complete.raise();
}

}  // namespace Nuvra::Module::Core
