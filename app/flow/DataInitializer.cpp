/*
 * Reads the tables and then applies the process-wide settings on the first creation; later
 * instances return at once.
 */
#include "app/flow/DataInitializer.h"

#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/core/ShellPorts.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

bool DataInitializer::initialized = false;

void DataInitializer::LoadTables() {
  DataManager::Load();
  (void)GameSceneController::sceneConfigs();
}

void DataInitializer::onCreate() {
  if (initialized) return;
  // Set before the tables are read, so a load that throws is not tried again by a later instance.
  initialized = true;
  LoadTables();
  world().time.targetFrameRate = targetFrame;
  GameManager::Instance()->LoadPreviousLanguage();
  ShellPorts::get().setTweenCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
}

}  // namespace Nuvra::Module::Core
