/*
 * Plays the app unattended by looking at the active scene after each frame and queuing the next
 * tap or drag a child would make. afterFrame() first sends pointer steps that are due, then
 * handles scene changes, the stuck limit and the view check, and only when no gesture or fade is
 * running hands over to the step method for that scene. The lobby step walks the list of games
 * through gameIndex_, with inGame_ and leftLobby_ telling a start from a return. Inside a game, a
 * stage player made by the registry does the playing. The run ends through the quit callback,
 * after which finished_ keeps the driver idle.
 */
#include "app/autoplay/AutoplayDriver.h"

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/flow/GameBase.h"
#include "app/flow/GameSceneController.h"
#include "app/parents/PlayBudget.h"
#include "app/util/Util.h"
#include "app/effects/ExitGameButton.h"
#include "app/games/lobby/Bramblecove_Lobby.h"
#include "app/input/CustomUIButton.h"
#include "app/input/UserInput.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/stack/PopupBase.h"
#include "modules/popup/intro/PopupPolicy.h"
#include "platform/core/Log.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Bramblecove::Autoplay {

using Nuvra::Module::Core::EGameType;
using Nuvra::Module::Core::GameBase;
using Nuvra::Module::Core::Util;

namespace {
// Frames a screen is left alone after it appears, so taps land after its fades.
constexpr int kSettleFrames = 6;
// Counts lobby steps in which the play button is enabled, not raw frames: the tap comes on the
// 45th.
constexpr int kLookFrames = 45;

constexpr EGameType kGames[] = {EGameType::Bramblecove_GuessWho, EGameType::Bramblecove_LesserPanda,
                               EGameType::Bramblecove_CrocodileBus, EGameType::Bramblecove_DodiDozodo,
                               EGameType::Bramblecove_VuravuHouse};
// ParseGames() cuts this off by length without comparing it, so each name in kGames has to start
// with it.
constexpr std::string_view kPrefix = "Bramblecove_";
}  // namespace

AutoplayDriver::AutoplayDriver(plat::World& world, Options options, StagePlayerRegistry registry)
    : world_(world), options_(std::move(options)), registry_(std::move(registry)), ctx_(world) {
  order = 1000;  // after every other system's afterFrame
  // A null viewCheck_ is what turns the check off everywhere else.
  if (options_.checkView) viewCheck_ = std::make_unique<ViewCheck>(world_);
  world_.addSystem(this);
}

AutoplayDriver::~AutoplayDriver() { world_.removeSystem(this); }

bool AutoplayDriver::ParseGames(const std::string& name, std::vector<EGameType>& out) {
  // Cleared first, so an unknown name leaves the list empty as well as returning false.
  out.clear();
  if (name == "all") {
    out.assign(std::begin(kGames), std::end(kGames));
    return true;
  }
  // The member name, or the same without the app's prefix.
  for (EGameType g : kGames) {
    std::string member = Nuvra::Module::Core::ToString(g);
    if (name == member || name == std::string_view(member).substr(kPrefix.size())) {
      out.push_back(g);
      return true;
    }
  }
  return false;
}

std::string AutoplayDriver::activeSceneName() const {
  const plat::SceneInfo* s = world_.scene(world_.activeScene());
  return s ? s->name : std::string();
}

std::string AutoplayDriver::runningStageName() const {
  // The unchecked cast relies on stageId_ being either empty or the id of a GameBase, which
  // stepGame() sees to.
  if (auto* stage = static_cast<GameBase*>(world_.get(stageId_))) return stage->object().name();
  return "-";
}

// Restarts the stuck limit, which is measured in game time.
void AutoplayDriver::progress() { lastProgress_ = world_.time.time; }

void AutoplayDriver::finish(int code, const std::string& line) {
  // The first result wins; later calls neither print nor quit.
  if (finished_) return;
  finished_ = true;
  if (options_.print) options_.print(line);
  // View problems turn an otherwise good run into exit code 1, and their count is printed after
  // the result line.
  if (code == 0 && !viewProblems_.empty()) {
    if (options_.print)
      options_.print("autoplay: " + std::to_string(viewProblems_.size()) + " things rested outside the view");
    code = 1;
  }
  if (options_.quit) options_.quit(code);
}

void AutoplayDriver::beforeFrame(plat::World&) {
  // The flag is set in afterFrame() when the game's first scene appears. Reporting at the start of
  // the next frame includes the whole of that first frame in the time, and the count less 1 names
  // it.
  if (!tapReportDue_) return;
  tapReportDue_ = false;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gameStartWall_);
  char line[200];
  std::snprintf(line, sizeof line, "autoplay: tap at frame %llu to the first frame of %s at frame %llu: %lld ms of wall time",
                static_cast<unsigned long long>(gameStartFrame_), lastScene_.c_str(),
                static_cast<unsigned long long>(world_.time.frameCount - 1), static_cast<long long>(ms.count()));
  if (options_.print) options_.print(line);
}

void AutoplayDriver::afterFrame(plat::World&) {
  if (finished_) return;
  // Runs before any step method, so a gesture queued further down starts on the next frame at the
  // earliest.
  ctx_.advance();

  std::string scene = activeSceneName();
  if (scene != lastScene_) {
    lastScene_ = scene;
    ctx_.replay().add(world_.time.frameCount);
    ctx_.replay().add(scene);
    plat::Log::info("Autoplay in scene " + scene);
    // leftLobby_ lets only the first scene after the lobby trigger the tap report; later scenes of
    // the same game do not.
    if (inGame_ && !leftLobby_ && scene != Nuvra::Module::Core::GameSceneController::GetLobbySceneName()) {
      leftLobby_ = true;
      tapReportDue_ = true;
    }
    settleFrames_ = kSettleFrames;
    // The stage and its player belong to the scene just left. Forgetting both makes stepGame()
    // build a new player even when the same scene is visited again.
    stageId_ = {};
    player_.reset();
    if (viewCheck_) viewCheck_->reset();
    progress();
  }
  if (world_.time.time - lastProgress_ > options_.stuckSeconds) {
    finish(1, "autoplay: stuck in " + scene + "/" + runningStageName());
    return;
  }
  const bool fading = Util::IsExist() && Util::Instance()->isFading;
  if (viewCheck_ && !fading && scene != "Intro") {
    viewCheck_->step(scene + "/" + runningStageName(), viewProblems_);
    // viewReported_ remembers how many problems have been printed, so each one is reported once
    // while the full list stays for finish().
    for (; viewReported_ < viewProblems_.size(); ++viewReported_)
      if (options_.print) options_.print("autoplay: outside the view: " + viewProblems_[viewReported_]);
  }
  // Step methods run only with an empty step list, which keeps gestures from overlapping and their
  // steps in frame order.
  if (ctx_.busy()) return;
  if (fading) return;
  // Only frames free of gestures and fades count down, so a fade in the middle pauses the wait.
  if (settleFrames_ > 0) {
    --settleFrames_;
    return;
  }

  if (scene == "Policy") stepPolicy();
  else if (scene == Nuvra::Module::Core::GameSceneController::GetLobbySceneName()) stepLobby();
  else if (scene != "Intro") stepGame();
}

void AutoplayDriver::stepPolicy() {
  auto* policy = world_.findComponent<Nuvra::Module::Popup::PopupPolicy>();
  if (!policy) return;
  // One tap per call: a toggle that is off is tapped and the method returns, and a later call sees
  // its new state and moves on.
  for (plat::Toggle* t : {policy->service.get(), policy->policy.get()})
    if (t && !t->isOn()) {
      ctx_.tap(t->object());
      return;
    }
  plat::Button* ok = policy->btnOk.get();
  // The gesture limit stops repeated presses. With both toggles off at first they use gestures 1
  // and 2, OK is the third, and no more follow.
  if (ok && ok->isInteractable() && ctx_.gestures() < 3) ctx_.tap(ok->object());
}

// A keyed or server popup over the lobby: take its last button (close, no).
bool AutoplayDriver::closeOpenPopup() {
  // A true result means a tap was queued, so the caller has to return without adding another. A
  // server popup whose exit button is missing or disabled falls through to the keyed popup.
  if (auto* server = world_.findComponent<Nuvra::Module::Popup::PopupBase>())
    if (auto* close = server->exitButton.get(); close && close->enabled()) {
      ctx_.tap(close->object());
      return true;
    }
  auto* popup = world_.findComponent<Nuvra::Module::Popup::Popup>();
  if (!popup || popup->buttons.empty()) return false;
  if (auto* b = popup->buttons.back().get()) {
    ctx_.tap(b->object());
    return true;
  }
  return false;
}

void AutoplayDriver::stepLobby() {
  auto* lobby = world_.findComponent<Bramblecove_Lobby>();
  if (!lobby) return;
  using Nuvra::Module::Core::GameSceneController;
  // The count is compared with the one taken at the tap, so a change means this start failed. The
  // game is skipped, and anyBroken_ makes the final exit code 1 even if the rest go well.
  if (GameSceneController::BrokenScenesLeft() != brokenAtStart_ && !lobby->IsContentStarted()) {
    // Sent back by a broken scene or broken game data: said, and the next game played.
    brokenAtStart_ = GameSceneController::BrokenScenesLeft();
    inGame_ = false;
    leftLobby_ = false;
    leaving_ = false;
    anyBroken_ = true;
    const std::string line = "autoplay: " + Nuvra::Module::Core::ToString(options_.games[gameIndex_]) +
                             " could not be played: its content is broken (see the error above)";
    ctx_.replay().reset();
    if (++gameIndex_ >= options_.games.size()) {
      finish(1, line);
      return;
    }
    if (options_.print) options_.print(line);
  }
  // inGame_ alone is not enough: it is already true while the lobby is still on screen loading the
  // game.
  if (inGame_ && leftLobby_) {
    // Back from the game: it is over.
    inGame_ = false;
    leftLobby_ = false;
    EGameType g = options_.games[gameIndex_];
    std::uint64_t frames = world_.time.frameCount - gameStartFrame_;
    double seconds = world_.time.time - gameStartTime_;
    // The digest covers what was played since the previous line (the first: since the start).
    // Wall time beside game time: benchmarks take the speed of game frames alone.
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gameStartWall_);
    char line[240];
    // Checked before the leave modes, because a bedtime return also reaches the lobby without the
    // exit having been asked for.
    const bool woundDown = Nuvra::Module::Core::PlayBudget::WindDowns() != windDownsAtStart_;
    if (woundDown) {
      std::snprintf(line, sizeof line, "autoplay: %s wound down for bedtime after %llu frames (%.1f s of game time), replay %s",
                    Nuvra::Module::Core::ToString(g).c_str(), static_cast<unsigned long long>(frames), seconds,
                    ctx_.replay().hex().c_str());
      ctx_.replay().reset();
    } else if (options_.leave != Options::Leave::Finish) {
      // In the leave modes a return counts only if stepLeave() asked for it; otherwise the run
      // fails.
      if (!leaving_) {
        finish(1, "autoplay: " + Nuvra::Module::Core::ToString(g) + " came back to the lobby without being left");
        return;
      }
      std::snprintf(line, sizeof line, "autoplay: left %s for the lobby in %llu frames",
                    Nuvra::Module::Core::ToString(g).c_str(),
                    static_cast<unsigned long long>(world_.time.frameCount - leaveFrame_));
      leaving_ = false;
    } else {
      std::snprintf(line, sizeof line, "autoplay: %s finished in %llu frames (%.1f s of game time), replay %s, %lld ms of wall time",
                    Nuvra::Module::Core::ToString(g).c_str(), static_cast<unsigned long long>(frames), seconds,
                    ctx_.replay().hex().c_str(), static_cast<long long>(wallMs.count()));
      ctx_.replay().reset();
    }
    ++gameIndex_;
    // With the bedtime screen up, the last game's line is only printed and stepBedtime() decides
    // when the run ends.
    if (gameIndex_ >= options_.games.size() && !lobby->IsBedtimeShown()) {
      finish(anyBroken_ ? 1 : 0, line);
      return;
    }
    if (options_.print) options_.print(line);
  }
  if (options_.games.empty()) {
    finish(0, "autoplay: nothing to play");
    return;
  }
  if (lobby->IsBedtimeShown()) {
    stepBedtime();
    return;
  }
  // Guards the indexing below once the list is used up.
  if (gameIndex_ >= options_.games.size()) return;
  if (lobby->IsContentStarted()) {
    // Content has started, so the tap worked. Its frame and times are copied once, which makes the
    // game's duration count from the tap and not from this later frame.
    if (!inGame_) {
      inGame_ = true;
      windDownsAtStart_ = Nuvra::Module::Core::PlayBudget::WindDowns();
      gameStartFrame_ = tapFrame_;
      gameStartWall_ = tapWall_;
      gameStartTime_ = tapTime_;
    }
    return;
  }
  // Waiting on the start-up gate counts as progress only while nothing is shown.
  if (closeOpenPopup()) return;
  if (!lobby->IsGameLobbyShown()) {
    auto* play = lobby->playBtn.get();
    if (!play || !play->enabled()) {
      progress();  // the gate: the server's start-up popups are still running
      return;
    }
    // A child looks at the title for a moment before pressing play.
    if (++lookFrames_ < kLookFrames) return;
    lookFrames_ = 0;
    ctx_.tap(play->object());
    return;
  }
  // Game types 11 to 15 map to lobby inputs 0 to 4, so 13 gives 2. A value below 11 wraps to a
  // huge index and is turned away by the next line.
  std::size_t index = static_cast<std::size_t>(static_cast<int>(options_.games[gameIndex_]) - 11);
  if (index >= lobby->contentInputs.size()) return;
  auto* input = lobby->contentInputs[index].get();
  if (!input || !input->enabled()) return;
  ctx_.tap(input->object());
  // Taken at every tap. If the content has not started by the next free step, the game is tapped
  // again and these values are replaced.
  brokenAtStart_ = Nuvra::Module::Core::GameSceneController::BrokenScenesLeft();
  tapFrame_ = world_.time.frameCount;
  tapWall_ = std::chrono::steady_clock::now();
  tapTime_ = world_.time.time;
}

void AutoplayDriver::stepBedtime() {
  // Keeps the stuck limit from firing however long this screen stays up.
  progress();
  // A negative time means the screen has not been seen yet, so the notice is printed once.
  if (bedtimeSince_ < 0) {
    bedtimeSince_ = world_.time.unscaledTime;
    std::string rest;
    for (std::size_t i = gameIndex_; i < options_.games.size(); ++i)
      rest += (rest.empty() ? "" : ", ") + Nuvra::Module::Core::ToString(options_.games[i]);
    if (options_.print)
      options_.print("autoplay: the bedtime screen is shown after " + std::to_string(world_.time.frameCount) +
                     " frames; not played: " + (rest.empty() ? std::string("none") : rest));
  }
  // A few seconds of the screen, so a recording or a screenshot shows it.
  constexpr double kBedtimeLook = 4.0;
  if (options_.quitAtBedtime && world_.time.unscaledTime - bedtimeSince_ >= kBedtimeLook) {
    finished_ = true;
    if (options_.quit) options_.quit(0);
  }
}

void AutoplayDriver::stepGame() {
  // The running stage: the first one not complete in the scene's own order (a
  // walk of its tree), not in the order of the world's slots, which a second
  // visit of the scene hands out differently.
  GameBase* running = nullptr;
  std::vector<plat::SceneObject*> pending = world_.rootObjects(world_.activeScene());
  // pending is a stack read from its back, so roots go in reversed. With roots A (children A1, A2)
  // and B the visit order is A, A1, A2, B.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty() && !running) {
    plat::SceneObject* o = pending.back();
    pending.pop_back();
    // Skipping an object here skips its whole subtree, since its children are never pushed.
    if (!o || o->isDestroying() || !o->activeInHierarchy()) continue;
    for (plat::Component* c : o->components())
      if (auto* s = dynamic_cast<GameBase*>(c); s && c->isActiveAndEnabled() && !s->IsComplete()) {
        running = s;
        break;
      }
    for (std::size_t i = o->childCount(); i-- > 0;) pending.push_back(o->child(i));
  }
  // Once the exit is asked for, the stage is no longer played; each free step looks for the
  // confirmation until the scene changes.
  if (options_.leave != Options::Leave::Finish && leaving_) {
    // The quit confirmation: its first button goes back to the lobby.
    if (auto* popup = world_.findComponent<Nuvra::Module::Popup::Popup>())
      if (!popup->buttons.empty())
        if (auto* yes = popup->buttons.front().get(); yes && yes->enabled()) ctx_.tap(yes->object());
    return;
  }
  if (!running) return;
  // Leaving is considered only for a stage already taken up below, because stageGestures_ is set
  // there.
  if (options_.leave != Options::Leave::Finish && running->id() == stageId_ && stepLeave(*running)) return;
  if (running->id() != stageId_) {
    // Moving on from an earlier stage is progress. For the first stage of a scene, the scene
    // change has already restarted the limit.
    if (stageId_ != plat::ComponentId{}) progress();
    stageGestures_ = ctx_.gestures();
    stageId_ = running->id();
    player_ = registry_.make(*running);
    // Logged once per stage. Without a player nothing touches the stage, so unless it completes by
    // itself the stuck limit ends the run.
    if (!player_) plat::Log::info("autoplay: no player for stage " + running->object().name() + "; waiting");
    if (player_) player_->begin(ctx_, *running);
  }
  if (player_) player_->step(ctx_, *running);
}

}  // namespace Bramblecove::Autoplay

namespace Bramblecove::Autoplay {

// False lets the stage player go on; true means this step is used up, either by asking for the
// exit or by ending the run.
bool AutoplayDriver::stepLeave(GameBase&) {
  // A few taps and drags into the first stage first, as a child would try it.
  constexpr std::uint64_t kGesturesBeforeLeaving = 3;
  if (ctx_.gestures() - stageGestures_ < kGesturesBeforeLeaving) return false;
  auto* exit = world_.findComponent<Saporina::ExitGameButton>();
  if (!exit || !exit->isActiveAndEnabled()) {
    finish(1, "autoplay: no exit button in " + activeSceneName());
    return true;
  }
  // Set before the exit is triggered: stepGame() then waits for the confirmation, and stepLobby()
  // accepts the return.
  leaving_ = true;
  leaveFrame_ = world_.time.frameCount;
  progress();
  // The back key goes straight to the input and is not queued or hashed, unlike the tap on the
  // exit button.
  if (options_.leave == Options::Leave::BackKey) plat::PointerInput::instance().pressBack();
  else ctx_.tap(exit->object());
  return true;
}

}  // namespace Bramblecove::Autoplay
