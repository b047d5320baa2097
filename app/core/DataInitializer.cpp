/*
 * Applies the start-up settings to the world, the game manager and the shell ports.
 */
#include "app/core/DataInitializer.h"

#include "app/core/GameManager.h"
#include "app/core/ShellPorts.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

bool DataInitializer::initialized = false;

void DataInitializer::onCreate() {
  if (initialized) return;
  initialized = true;
  world().time.targetFrameRate = targetFrame;
  // Raises onLanguageChanged as well, so texts enabled earlier are refreshed.
  GameManager::Instance()->LoadPreviousLanguage();
  ShellPorts::get().setTweenCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
}

}  // namespace Nuvra::Module::Core
