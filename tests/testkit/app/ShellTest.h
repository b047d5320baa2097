/*
 * Builds on the Headless fixture: the base creates the world before the constructor resets the
 * shell state, and the destructor resets it again while that world still exists.
 */
#pragma once
// App-level test fixture: a headless world with the app shell's class-wide
// state reset before and after each test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/flow/DataInitializer.h"
#include "app/tables/DataManager.h"
#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/flow/Loading.h"
#include "app/core/ShellPorts.h"
#include "app/util/Util.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/Resources.h"
#include "tests/testkit/Headless.h"

namespace testkit {

// Static state outlives a fixture object, so whatever is not reset here can carry over from one
// test to the next.
inline void resetShellState() {
  using namespace Nuvra::Module::Core;
  ShellPorts::ResetForTests();
  GameManager::ResetForTests();
  DataInitializer::ResetForTests();
  DataManager::ResetForTests();
  GameSceneController::ResetForTests();
  Loading::ResetForTests();
  Util::ResetForTests();
  plat::Resources::resetForTests();
  plat::PointerInput::resetForTests();
}

// The inline body needs BRAMBLE_SOURCE_ROOT defined wherever this header is included.
inline std::filesystem::path sourceDir() { return BRAMBLE_SOURCE_ROOT; }

class ShellTest : public HeadlessTest {
 protected:
  ShellTest() { resetShellState(); }
  ~ShellTest() override { resetShellState(); }
};

}  // namespace testkit
