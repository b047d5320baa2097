#pragma once
#include <string>
#include <vector>

#include "app/tables/SceneData.h"

namespace Nuvra::Module::Core {

// The scene catalogue and the order of a game's scenes. Class-wide; the
// catalogue is read on first use and kept for the process.
class GameSceneController {
 public:
  static const std::vector<SceneData>& sceneConfigs();
  static EGameType currentGame();
  static const std::vector<std::string>& gameSceneNames();

  // Remembers the game and its scene list; empty when the game has no rows.
  static std::string GetGameFirstSceneName(EGameType game);
  static std::vector<std::string> GetGameSceneNames(EGameType gameType);
  static std::string GetNextGameSceneNameOrEmpty(const std::string& currentGameSceneName);
  // The member name of the lobby row's game type (not its scene name).
  static std::string GetLobbySceneName();
  static void CompleteGame(const std::string& gameSceneName);
  static void GotoLobby();
  // A scene or its data that cannot be used: one error line (why, and that
  // the child goes back), then the lobby. Calls while that way back is
  // already under way only log.
  static void LeaveBrokenScene(const std::string& why);
  // How many times LeaveBrokenScene sent the child back in this process.
  static int BrokenScenesLeft();

  static constexpr float LOBBY_FADE_TIME = 1.0f;
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
