#include "app/games/lobby/Bramblecove_Lobby.h"

#include "app/parents/PlayBudget.h"
#include "app/games/lobby/BedtimeScreen.h"

#include <string>

#include "app/audio/AudioController.h"
#include "app/core/BuildSettings.h"
#include "app/parents/CalmMotion.h"
#include "app/flow/CustomSceneManager.h"
#include "app/flow/GameSceneController.h"
#include "app/flow/Loading.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/core/ShellPorts.h"
#include "app/timers/Timer.h"
#include "app/util/Util.h"
#include "app/input/CustomUIButton.h"
#include "app/input/UserInput.h"
#include "modules/popup/lobby/Lobby.h"
#include "modules/popup/keyed/Popup.h"
#include "modules/popup/keyed/PopupController.h"
#include "modules/popup/lobby/NoticeSequence.h"
#include "modules/server/ServerManagerV2.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/http/NetworkSwitch.h"
#include "platform/tween/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace Bramblecove {

using Nuvra::Module::Core::AudioController;
using Nuvra::Module::Core::CustomSceneManager;
using Nuvra::Module::Core::GameSceneController;
using Nuvra::Module::Core::Loading;
using Nuvra::Module::Core::NuvraExtensionMethod;
using Nuvra::Module::Core::ShellPorts;
using Nuvra::Module::Core::Timer;
using Nuvra::Module::Core::Util;
using Nuvra::Module::Server::ServerManagerV2;

bool Bramblecove_Lobby::isFirstSinceAppStart = true;

void Bramblecove_Lobby::ResetForTests() { isFirstSinceAppStart = true; }

std::string Bramblecove_Lobby::TitleSoundKey(EGameType game) {
  switch (game) {
    case EGameType::Bramblecove_GuessWho: return "guess_who_title";
    case EGameType::Bramblecove_LesserPanda: return "lesser_panda_title";
    case EGameType::Bramblecove_CrocodileBus: return "crocodile_bus_title";
    case EGameType::Bramblecove_DodiDozodo: return "banana_title";
    case EGameType::Bramblecove_VuravuHouse: return "vuravu_house_title";
    default: return "";
  }
}

void Bramblecove_Lobby::onCreate() {
  auto wire = [this](const plat::Ref<Button>& b, std::function<void()> fn) {
    if (Button* btn = b.get()) btn->onComplete.add(this, std::move(fn));
  };
  // Services first, then the screen switches.
  wire(settingBtn, [] { Nuvra::Module::Popup::Lobby::OpenSettingUI(); });
  wire(moreAppV2Button, [] { Nuvra::Module::Popup::Lobby::GotoMoreAppV2(); });
  wire(youtubeButton, [] { Nuvra::Module::Popup::Lobby::GotoYoutube(); });
  wire(playBtn, [this] { OpenGameLobbyWithFade(); });
  wire(xBtn, [this] { OpenMainLobbyWithFade(); });
  for (std::size_t i = 0; i < contentInputs.size(); ++i) {
    Nuvra::Module::Core::UserInput* in = contentInputs[i].get();
    if (!in) continue;
    int index = static_cast<int>(i);
    in->onPressed.add(this, [this, index](const auto&) { OnClickedContent(index); });
  }
}

void Bramblecove_Lobby::onEnable() {
  allDone_ = ServerManagerV2::Instance()->AllOrderedResponseDone.connect([this] { GetSetTouchEnability(); });
}

void Bramblecove_Lobby::onDisable() {
  allDone_.reset();
  if (ServerManagerV2::IsExist()) ServerManagerV2::Instance()->LeaveLobby();
  HideWaitingSign();
}

void Bramblecove_Lobby::GetSetTouchEnability() {
  HideWaitingSign();
  // A game already on its way keeps the lobby's controls off.
  if (!_contentStarted) SetTouchEnability(true);
}

bool Bramblecove_Lobby::IsWaitingSignShown() const {
  plat::SceneObject* sign = waitingSign_.get();
  return sign && sign->activeInHierarchy();
}

void Bramblecove_Lobby::ShowWaitingSign() {
  if (waitingSign_.get()) return;
  plat::World& w = world();
  plat::SceneObject* obj = w.createInactiveObject(WAITING_SIGN_NAME);
  obj->setParent(&object(), false);
  auto* canvas = obj->add<plat::Canvas>();
  canvas->renderMode = plat::CanvasRenderMode::ScreenSpaceCamera;
  canvas->worldCamera = plat::Camera::main(w);
  canvas->setSortingLayer("ScreenSpaceOverlay");
  canvas->sortingOrder = 1000;  // under every popup
  obj->add<plat::UIRect>()->setStretch();
  plat::SceneObject* tovik = w.createObject("Frames");
  tovik->setParent(obj, false);
  // A corner, small: the lobby stays in view behind it.
  tovik->add<plat::UIRect>()->setFixed({1, 0}, {150, 170}, {-110, 110});
  auto* img = tovik->add<plat::Image>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  if (waitingFrames_.empty())
    for (int i = 0; i < 8; ++i)
      waitingFrames_.push_back(plat::Resources::load<plat::Picture>("templates/LoadingFrames/" + std::to_string(i)));
  img->setPicture(waitingFrames_[0]);
  obj->setActive(true);
  waitingSign_ = obj;
  waitingSignFrames_ = startSequence(CWaitingSign());
}

plat::Task Bramblecove_Lobby::CWaitingSign() {
  for (std::size_t frame = 1;; frame = (frame + 1) % waitingFrames_.size()) {
    co_await plat::realSeconds(0.15f);
    plat::SceneObject* sign = waitingSign_.get();
    plat::Image* img = sign ? sign->getInChildren<plat::Image>(true) : nullptr;
    if (!img) co_return;
    img->setPicture(waitingFrames_[frame]);
  }
}

void Bramblecove_Lobby::HideWaitingSign() {
  waitingSignFrames_.stop();
  if (plat::SceneObject* sign = waitingSign_.get())
    if (!sign->isDestroying()) world().destroy(sign);
  waitingSign_ = {};
}

float Bramblecove_Lobby::StartGateSeconds() {
  return static_cast<float>(Nuvra::Module::Core::BuildSettings::Get().startGateMs) / 1000.0f;
}

void Bramblecove_Lobby::PlayKey(const std::string& key) {
  if (key.empty()) return;
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(key);
  else plat::Log::error("lobby: no audio controller in the scene for \"" + key + "\"");
}

void Bramblecove_Lobby::onStart() {
  // A game that could not be opened leaves its loading sign behind.
  Loading::RemoveLoadingId(LOADING_ID);
  const bool bedtime = Nuvra::Module::Core::PlayBudget::IsTimeUp();
  Nuvra::Module::Core::PlayBudget::ClearWindDown();
  if (!bedtime) PlayKey("bgm");

  plat::Ref<Bramblecove_Lobby> self(this);
  startSequence(Util::CCheckInternetConnection([self](bool connected) {
    if (self) self->OnInternetChecked(connected);
  }));

  if (isFirstSinceAppStart) {
    isFirstSinceAppStart = false;
    if (!bedtime) PlayKey("title");
    if (plat::SceneObject* title = appTitle.get()) {
      title->setLocalScale({0, 0, 0});
      plat::scaleTo(title, 1.0f, 1.0f).ease(plat::Ease::OutBounce);
      NuvraExtensionMethod::ScaleAnimation(*title);
    }
    OpenMainLobby();
    // The touch gate: the server's start-up popups come first, for a few
    // seconds at most; a waiting sign says the lobby is not ready yet.
    ServerManagerV2* server = ServerManagerV2::Instance();
    if (!server->isPopupOnece) {
      SetTouchEnability(false);
      ShowWaitingSign();
    }
    // The client's InitNotice with the affiliate and notice steps installed.
    Nuvra::Module::Server::NoticeSequence::Start(StartGateSeconds(), true);
  } else {
    OpenGameLobbyWithFade();
    // Popups the server could not deliver in time on an earlier visit.
    if (!ServerManagerV2::Instance()->NoticeShown())
      Nuvra::Module::Server::NoticeSequence::Start(StartGateSeconds(), true);
  }

  StartBusLoop();
  if (bedtime) ShowBedtime();
  // The home-screen report goes out once the connectivity check has answered:
  // an offline visit sends nothing.
}

void Bramblecove_Lobby::OnInternetChecked(bool connected) {
  if (!connected && !plat::NetworkSwitch::on()) {
    // A parent turned the network off: offline play is the choice, not a fault to report.
    if (ServerManagerV2::IsExist()) ServerManagerV2::Instance()->SkipThisVisit();
    plat::Log::info("network is off: playing offline");
    return;
  }
  if (!connected) {
    plat::Log::info(NO_INTERNET_LOG);
    // The games need no network: the popup only tells, and its button closes
    // it, unless the build must not run offline.
    if (ServerManagerV2::IsExist()) ServerManagerV2::Instance()->SkipThisVisit();
    try {
      auto* popup = Nuvra::Module::Popup::PopupController::Instance()->GetPopupByKey("internet_disconnected");
      if (Nuvra::Module::Core::BuildSettings::Get().offlineQuits)
        popup->SetButtonAction(0, [] { Nuvra::Module::Popup::Lobby::QuitApp(); });
    } catch (const std::exception& e) {
      plat::Log::error(std::string("the offline popup could not be shown: ") + e.what());
    }
  }
  plat::Log::info(std::string("internet connected : ") + (connected ? "True" : "False"));
  if (connected && ServerManagerV2::IsExist()) {
    ServerManagerV2::Instance()->VisitOnline();
    ServerManagerV2::Instance()->LogShowRequest(1, 0, 0, 0, "", [](std::shared_ptr<Nuvra::Module::Server::LogResponse>) {});
  }
}

void Bramblecove_Lobby::StartBusLoop() {
  plat::SceneObject* b = bus.get();
  Timer* timer = b ? b->get<Timer>() : nullptr;
  if (!timer) {
    plat::Log::error("lobby: the bus has no Timer; it stays where it is");
    return;
  }
  busStart_ = b->position();
  timer->maxTime = BUS_LOOP_TIME;
  busLoop_ = timer->timeEndCallback.connect([this] { OnBusLoop(); });
  timer->StartTimer();
  timer->CurTime = BUS_FIRST_TIME;
}

void Bramblecove_Lobby::OnBusLoop() {
  plat::SceneObject* b = bus.get();
  if (!b) return;
  if (!IsBedtimeShown()) PlayKey("bus");  // the night is quiet
  if (Timer* timer = b->get<Timer>()) timer->StartTimer();
  b->setPosition(busStart_);
}

bool Bramblecove_Lobby::IsGameLobbyShown() const {
  plat::SceneObject* g = gameLobby.get();
  return g && g->activeSelf();
}

void Bramblecove_Lobby::ShowBedtime() {
  if (bedtime_) return;
  // No popup of the server over the bedtime screen, and nothing to start under it.
  ServerManagerV2::Instance()->LeaveLobby();
  HideWaitingSign();
  BedtimeScreen* screen = BedtimeScreen::Show(&object());
  if (!screen) return;
  bedtime_ = screen;
  SetTouchEnability(false);
  // The screen replaces the games: both lobby screens are put away under it.
  for (plat::ObjectRef* screenRef : {&mainLobby, &gameLobby})
    if (plat::SceneObject* o = screenRef->get()) o->setActive(false);
  screen->onLifted.add(this, [this] {
    bedtime_ = {};
    // Back to the games themselves.
    if (plat::SceneObject* o = gameLobby.get()) o->setActive(true);
    SetTouchEnability(true);
    PlayKey("bgm");
  });
}

bool Bramblecove_Lobby::IsBedtimeShown() const { return bedtime_.get() != nullptr; }

void Bramblecove_Lobby::SetTouchEnability(bool enabled) {
  // The games stay put away while the bedtime screen is up.
  if (bedtime_.get()) enabled = false;
  for (const plat::Ref<Button>* b : {&settingBtn, &playBtn, &moreAppV2Button, &youtubeButton, &xBtn})
    if (Button* btn = b->get()) btn->setEnabled(enabled);
  for (auto& in : contentInputs)
    if (auto* i = in.get()) i->setEnabled(enabled);
}

void Bramblecove_Lobby::OpenMainLobby() {
  SetTouchEnability(true);
  if (auto* m = mainLobby.get()) m->setActive(!IsBedtimeShown());
  if (auto* g = gameLobby.get()) g->setActive(false);
  Util::Instance()->FadeIn(Util::DEFAULT_FADE_TIME);
}

void Bramblecove_Lobby::OpenMainLobbyWithFade() {
  SetTouchEnability(false);
  plat::Ref<Bramblecove_Lobby> self(this);
  Util::Instance()->FadeOut(fadeLobbyTime, [self] {
    if (self) self->OpenMainLobby();
  });
}

void Bramblecove_Lobby::OpenGameLobbyWithFade() {
  SetTouchEnability(false);
  plat::Ref<Bramblecove_Lobby> self(this);
  Util::Instance()->FadeOut(fadeLobbyTime, [self] {
    Bramblecove_Lobby* l = self.get();
    if (!l) return;
    l->SetTouchEnability(true);
    if (auto* m = l->mainLobby.get()) m->setActive(false);
    if (auto* g = l->gameLobby.get()) g->setActive(!l->IsBedtimeShown());
    Util::Instance()->FadeIn(Util::DEFAULT_FADE_TIME);
  });
}

void Bramblecove_Lobby::OnClickedContent(int index) {
  PlayKey("play_btn");
  PlayContent(static_cast<EGameType>(11 + index));
}

void Bramblecove_Lobby::PlayContent(EGameType gameName) {
  int value = static_cast<int>(gameName);
  if (value < 11 || value > 15) {
    // The title card is looked up by this value: refuse instead of reading past the list.
    plat::Log::error("lobby: no game " + std::to_string(value) + " to start");
    return;
  }
  if (_contentStarted) return;  // one game per lobby visit
  std::string first = GameSceneController::GetGameFirstSceneName(gameName);
  if (first.empty()) {
    plat::Log::error("lobby: the scene catalogue has no scene for game " + std::to_string(value));
    return;
  }
  _contentStarted = true;
  // From here on no server popup may open: it would land over the game.
  ServerManagerV2::Instance()->LeaveLobby();
  HideWaitingSign();
  Loading::AddLoadingId(LOADING_ID);
  SetTouchEnability(false);
  plat::Ref<Bramblecove_Lobby> self(this);
  CustomSceneManager::Instance()->LoadScene(first, [self, gameName] {
    if (self) self->OnContentLoaded(gameName);
  });
}

void Bramblecove_Lobby::OnContentLoaded(EGameType game) {
  Loading::RemoveLoadingId(LOADING_ID);
  PlayKey(TitleSoundKey(game));
  std::size_t index = static_cast<std::size_t>(static_cast<int>(game) - 11);
  if (index < contentHUDs.size()) {
    if (plat::SceneObject* hud = contentHUDs[index].get()) {
      hud->setActive(true);
      NuvraExtensionMethod::ScaleAnimation(*hud);
    }
  }
  if (plat::Image* dark = Util::CreateDarkObj("WorldUI", 1, 0.7f)) {
    dark->object().setParent(&object());
    darkObj_ = &dark->object();
  }
  startSequence(CStartContent());
}

plat::Task Bramblecove_Lobby::CStartContent() {
  co_await plat::seconds(TITLE_CARD_TIME);
  Util::Instance()->FadeOut(fadeGameTime);
  co_await plat::seconds(Nuvra::Module::Core::CalmMotion::Transition(fadeGameTime));
  auto& ports = ShellPorts::get();
  ports.stopAllSounds();
  CustomSceneManager::Instance()->activeCurrentScene = true;
  Util::Instance()->FadeIn(fadeGameTime);
  ports.killAllTweens();
}

void Bramblecove_Lobby::OnClickedBackKey() {
  // Back from the game screen is the way to the first screen, like its close
  // button; only the first screen asks to leave the app. While the screens
  // switch (controls off) the key waits for the next screen.
  if (IsGameLobbyShown()) {
    Button* x = xBtn.get();
    if (!x || x->enabled()) OpenMainLobbyWithFade();
    return;
  }
  Nuvra::Module::Popup::Lobby::OpenExitAppPopup();
}

}  // namespace Bramblecove
