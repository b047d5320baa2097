/*
 * Keeps the scene table and the running game's scene list in one process-wide Catalogue and picks
 * the next scene to load from them. GetGameFirstSceneName has to run first, because it fills the
 * list that CompleteGame steps through; with an empty list a completed scene leads to the lobby.
 * Scene changes load first and activate in a callback, after the old scene's sounds and tweens are
 * stopped.
 */
#include "app/flow/GameSceneController.h"

#include <exception>

#include "app/flow/CustomSceneManager.h"
#include "app/core/GameManager.h"
#include "app/core/ShellPorts.h"
#include "app/util/Util.h"
#include "app/tables/XmlManager.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Core {
namespace {

struct Catalogue {
  bool tried = false;
  std::exception_ptr failure;
  std::vector<SceneData> sceneConfigs;
  EGameType currentGame = EGameType::NotSet;
  std::vector<std::string> gameSceneNames;
  bool leavingBrokenScene = false;  // the lobby is on its way after a broken scene
  int brokenScenesLeft = 0;
};

// Gives the shared state without reading the table, so LeaveBrokenScene can log and count even
// when that read has failed.
Catalogue& state() {
  static Catalogue c;
  return c;
}

// Read once; a broken table fails every user, never half a catalogue.
Catalogue& catalogue() {
  Catalogue& c = state();
  if (!c.tried) {
    // Set before the read, so a failed read is not tried again; the stored exception is rethrown
    // on each later call.
    c.tried = true;
    try {
      XmlManager::ReadXmlToList("sceneConfigurations", c.sceneConfigs);
    } catch (...) {
      // Drops rows that were added before the read threw.
      c.sceneConfigs.clear();
      c.failure = std::current_exception();
    }
  }
  if (c.failure) std::rethrow_exception(c.failure);
  return c;
}

}  // namespace

const std::vector<SceneData>& GameSceneController::sceneConfigs() { return catalogue().sceneConfigs; }
EGameType GameSceneController::currentGame() { return catalogue().currentGame; }
const std::vector<std::string>& GameSceneController::gameSceneNames() { return catalogue().gameSceneNames; }

std::string GameSceneController::GetGameFirstSceneName(EGameType game) {
  Catalogue& c = catalogue();
  // The game and its list are replaced even when no row matches, so the previous game's scenes
  // cannot be continued by mistake.
  c.currentGame = game;
  c.gameSceneNames = GetGameSceneNames(game);
  if (c.gameSceneNames.empty()) {
    plat::Log::error("the scene catalogue has no scenes for " + ToString(game));
    return {};
  }
  return c.gameSceneNames.front();
}

std::vector<std::string> GameSceneController::GetGameSceneNames(EGameType gameType) {
  std::vector<std::string> names;
  for (const auto& row : catalogue().sceneConfigs)
    if (row.gameType == gameType) names.push_back(row.SceneName);
  return names;
}

// With scenes A, B, C, the name A gives B, while C or an unlisted name gives an empty string,
// which CompleteGame takes as the end of the game. Writing the bound as i + 1 keeps an empty list
// from underflowing size() - 1.
std::string GameSceneController::GetNextGameSceneNameOrEmpty(const std::string& current) {
  const auto& names = catalogue().gameSceneNames;
  for (std::size_t i = 0; i + 1 < names.size(); ++i)
    if (names[i] == current) return names[i + 1];
  return {};
}

std::string GameSceneController::GetLobbySceneName() {
  for (const auto& row : catalogue().sceneConfigs)
    if (row.packageName == GameManager::PACKAGE_NAME && row.sceneType == ESceneType::Lobby) return ToString(row.gameType);
  plat::Log::error("the scene catalogue has no lobby row for " + ToString(GameManager::PACKAGE_NAME));
  return {};
}

void GameSceneController::CompleteGame(const std::string& gameSceneName) {
  const std::string next = GetNextGameSceneNameOrEmpty(gameSceneName);
  if (next.empty()) {
    GotoLobby();
    return;
  }
  CustomSceneManager::Instance()->LoadScene(next, [] {
    auto& ports = ShellPorts::get();
    ports.stopAllSounds();
    ports.killAllTweens();
    CustomSceneManager::Instance()->ActivateCurrentLoadedScene();
  });
}

void GameSceneController::GotoLobby() {
  const std::string lobby = GetLobbySceneName();
  if (lobby.empty()) return;
  CustomSceneManager::Instance()->LoadScene(lobby, [] {
    ShellPorts::get().setTouchInputEnabled(false);
    Util::Instance()->FadeOut(LOBBY_FADE_TIME, [] {
      auto& ports = ShellPorts::get();
      ports.setTouchInputEnabled(true);
      ports.killAllTweens();
      ports.stopAllSounds();
      // The way back ends here, so a scene that breaks after this can start a new one.
      state().leavingBrokenScene = false;
      CustomSceneManager::Instance()->ActivateCurrentLoadedScene();
      Util::Instance()->FadeIn(LOBBY_FADE_TIME, {});
    });
  }, true);
}

void GameSceneController::LeaveBrokenScene(const std::string& why) {
  Catalogue& c = state();
  if (c.leavingBrokenScene) {
    plat::Log::error(why);
    return;
  }
  plat::Log::error(why + "; back to the lobby");
  c.leavingBrokenScene = true;
  ++c.brokenScenesLeft;
  // GotoLobby reads the catalogue and so rethrows a failed table read; a std::exception ends here
  // as a log line instead of reaching the caller.
  try {
    GotoLobby();
  } catch (const std::exception& e) {
    plat::Log::error(std::string("the lobby cannot be reached: ") + e.what());
  }
}

int GameSceneController::BrokenScenesLeft() { return state().brokenScenesLeft; }

void GameSceneController::ResetForTests() { state() = Catalogue{}; }

}  // namespace Nuvra::Module::Core
