#pragma once
#include <string>
#include <vector>

#include "app/core/SceneData.h"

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

  static constexpr float LOBBY_FADE_TIME = 1.0f;
  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
