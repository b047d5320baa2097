#include "app/autoplay/AutoplayDriver.h"

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/core/GameBase.h"
#include "app/core/GameSceneController.h"
#include "app/core/Util.h"
#include "app/games/lobby/Bramblecove_Lobby.h"
#include "app/input/CustomUIButton.h"
#include "app/input/UserInput.h"
#include "modules/popup/Popup.h"
#include "modules/popup/PopupBase.h"
#include "modules/popup/PopupPolicy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Bramblecove::Autoplay {

using Nuvra::Module::Core::EGameType;
using Nuvra::Module::Core::GameBase;
using Nuvra::Module::Core::Util;

namespace {
// Frames a screen is left alone after it appears, so taps land after its fades.
constexpr int kSettleFrames = 6;
constexpr int kLookFrames = 45;

constexpr EGameType kGames[] = {EGameType::Bramblecove_GuessWho, EGameType::Bramblecove_LesserPanda,
                               EGameType::Bramblecove_CrocodileBus, EGameType::Bramblecove_DodiDozodo,
                               EGameType::Bramblecove_VuravuHouse};
constexpr std::string_view kPrefix = "Bramblecove_";
}  // namespace

AutoplayDriver::AutoplayDriver(plat::World& world, Options options, StagePlayerRegistry registry)
    : world_(world), options_(std::move(options)), registry_(std::move(registry)), ctx_(world) {
  order = 1000;  // after every other system's afterFrame
  world_.addSystem(this);
}

AutoplayDriver::~AutoplayDriver() { world_.removeSystem(this); }

bool AutoplayDriver::ParseGames(const std::string& name, std::vector<EGameType>& out) {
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
  if (auto* stage = static_cast<GameBase*>(world_.get(stageId_))) return stage->object().name();
  return "-";
}

void AutoplayDriver::progress() { lastProgress_ = world_.time.time; }

void AutoplayDriver::finish(int code, const std::string& line) {
  if (finished_) return;
  finished_ = true;
  if (options_.print) options_.print(line);
  if (options_.quit) options_.quit(code);
}

void AutoplayDriver::beforeFrame(plat::World&) {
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
  ctx_.advance();

  std::string scene = activeSceneName();
  if (scene != lastScene_) {
    lastScene_ = scene;
    plat::Log::info("Autoplay in scene " + scene);
    if (inGame_ && !leftLobby_ && scene != Nuvra::Module::Core::GameSceneController::GetLobbySceneName()) {
      leftLobby_ = true;
      tapReportDue_ = true;
    }
    settleFrames_ = kSettleFrames;
    stageId_ = {};
    player_.reset();
    progress();
  }
  if (world_.time.time - lastProgress_ > options_.stuckSeconds) {
    finish(1, "autoplay: stuck in " + scene + "/" + runningStageName());
    return;
  }
  if (ctx_.busy()) return;
  if (Util::IsExist() && Util::Instance()->isFading) return;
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
  for (plat::Toggle* t : {policy->service.get(), policy->policy.get()})
    if (t && !t->isOn()) {
      ctx_.tap(t->object());
      return;
    }
  plat::Button* ok = policy->btnOk.get();
  if (ok && ok->isInteractable() && ctx_.gestures() < 3) ctx_.tap(ok->object());
}

// A keyed or server popup over the lobby: take its last button (close, no).
bool AutoplayDriver::closeOpenPopup() {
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
  if (inGame_ && leftLobby_) {
    // Back from the game: it is over.
    inGame_ = false;
    leftLobby_ = false;
    EGameType g = options_.games[gameIndex_];
    std::uint64_t frames = world_.time.frameCount - gameStartFrame_;
    double seconds = world_.time.time - gameStartTime_;
    // Wall time beside game time: benchmarks take the speed of game frames alone.
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gameStartWall_);
    char line[200];
    std::snprintf(line, sizeof line, "autoplay: %s finished in %llu frames (%.1f s of game time, %lld ms of wall time)",
                  Nuvra::Module::Core::ToString(g).c_str(),
                  static_cast<unsigned long long>(frames), seconds, static_cast<long long>(wallMs.count()));
    ++gameIndex_;
    if (gameIndex_ >= options_.games.size()) {
      finish(0, line);
      return;
    }
    if (options_.print) options_.print(line);
  }
  if (options_.games.empty()) {
    finish(0, "autoplay: nothing to play");
    return;
  }
  if (lobby->IsContentStarted()) {
    if (!inGame_) {
      inGame_ = true;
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
  std::size_t index = static_cast<std::size_t>(static_cast<int>(options_.games[gameIndex_]) - 11);
  if (index >= lobby->contentInputs.size()) return;
  auto* input = lobby->contentInputs[index].get();
  if (!input || !input->enabled()) return;
  ctx_.tap(input->object());
  tapFrame_ = world_.time.frameCount;
  tapWall_ = std::chrono::steady_clock::now();
  tapTime_ = world_.time.time;
}

void AutoplayDriver::stepGame() {
  // The running stage: the first one not complete in the scene's own order (a
  // walk of its tree), not in the order of the world's slots, which a second
  // visit of the scene hands out differently.
  GameBase* running = nullptr;
  std::vector<plat::SceneObject*> pending = world_.rootObjects(world_.activeScene());
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty() && !running) {
    plat::SceneObject* o = pending.back();
    pending.pop_back();
    if (!o || o->isDestroying() || !o->activeInHierarchy()) continue;
    for (plat::Component* c : o->components())
      if (auto* s = dynamic_cast<GameBase*>(c); s && c->isActiveAndEnabled() && !s->IsComplete()) {
        running = s;
        break;
      }
    for (std::size_t i = o->childCount(); i-- > 0;) pending.push_back(o->child(i));
  }
  if (!running) return;
  if (running->id() != stageId_) {
    if (stageId_ != plat::ComponentId{}) progress();
    stageId_ = running->id();
    player_ = registry_.make(*running);
    if (!player_) plat::Log::info("autoplay: no player for stage " + running->object().name() + "; waiting");
    if (player_) player_->begin(ctx_, *running);
  }
  if (player_) player_->step(ctx_, *running);
}

}  // namespace Bramblecove::Autoplay
