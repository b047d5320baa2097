#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayContext.h"
#include "app/autoplay/StagePlayer.h"
#include "app/autoplay/ViewCheck.h"
#include "app/core/EPackageName.h"
#include "platform/core/Ids.h"
#include "platform/core/World.h"

namespace Bramblecove::Autoplay {

// Plays the app from the intro through the consent screen and the lobby into
// the chosen games and back, through pointer events alone. A world system
// stepped after each frame's components; it reads the scene to find what a
// child would tap.
class AutoplayDriver : public plat::WorldSystem {
 public:
  struct Options {
    // The games to play in order (EGameType members 11..15).
    std::vector<Nuvra::Module::Core::EGameType> games;
    // Seconds of game time without a completed stage before giving up.
    float stuckSeconds = 180;
    // Where the one-line results go (stdout in the app).
    std::function<void(const std::string&)> print;
    // Ends the run with an exit code.
    std::function<void(int)> quit;
    // How each game is left: played to its end, or left from its first stage
    // through the exit button (or the back key) and the quit confirmation.
    enum class Leave { Finish, ExitButton, BackKey };
    Leave leave = Leave::Finish;
    // When the day's play time runs out and the bedtime screen shows: quit
    // (after a few seconds of it) or leave the app running on it.
    bool quitAtBedtime = true;
    // Reports what a child must see or touch resting outside the view on
    // this screen (see ViewCheck); any report makes the run end with 1.
    bool checkView = false;
  };

  AutoplayDriver(plat::World& world, Options options, StagePlayerRegistry registry);
  ~AutoplayDriver() override;

  void afterFrame(plat::World& world) override;
  // Reports the tap-to-game time once the game's first frame has been drawn.
  void beforeFrame(plat::World& world) override;

  // "Bramblecove_GuessWho" or "GuessWho" → that game, "all" → the five in order;
  // false for an unknown name.
  static bool ParseGames(const std::string& name, std::vector<Nuvra::Module::Core::EGameType>& out);
  bool finished() const { return finished_; }

 private:
  void progress();
  void finish(int code, const std::string& line);
  void stepPolicy();
  void stepLobby();
  void stepGame();
  // --leave: from the first stage, once it has been played a little.
  bool stepLeave(Nuvra::Module::Core::GameBase& running);
  bool closeOpenPopup();
  // The bedtime screen covers the lobby: the rest of the games are not played.
  void stepBedtime();
  std::string activeSceneName() const;
  std::string runningStageName() const;

  plat::World& world_;
  Options options_;
  StagePlayerRegistry registry_;
  AutoplayContext ctx_;
  std::size_t gameIndex_ = 0;
  bool inGame_ = false;    // a game was started from the lobby
  bool leftLobby_ = false;  // and its scenes have been reached
  int brokenAtStart_ = 0;   // broken scenes left when the game was tapped
  bool anyBroken_ = false;  // a game could not be played to its end
  std::uint64_t tapFrame_ = 0;
  double tapTime_ = 0;
  bool finished_ = false;
  std::string lastScene_;
  double lastProgress_ = 0;
  double gameStartTime_ = 0;
  std::uint64_t gameStartFrame_ = 0;
  std::chrono::steady_clock::time_point gameStartWall_, tapWall_;
  bool tapReportDue_ = false;
  int settleFrames_ = 0;
  int lookFrames_ = 0;
  plat::ComponentId stageId_{};
  std::uint64_t stageGestures_ = 0;  // gestures made when the running stage began
  bool leaving_ = false;             // the exit was asked for
  std::uint64_t leaveFrame_ = 0;
  std::unique_ptr<StagePlayer> player_;
  int windDownsAtStart_ = 0;
  double bedtimeSince_ = -1;
  std::unique_ptr<ViewCheck> viewCheck_;
  std::vector<std::string> viewProblems_;
  std::size_t viewReported_ = 0;
};

}  // namespace Bramblecove::Autoplay
