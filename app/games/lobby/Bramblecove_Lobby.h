#pragma once
#include <string>
#include <vector>

#include "app/core/EPackageName.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ids.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {
class CustomUIButton;
class UserInput;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

class BedtimeScreen;

// The lobby: a main screen and a game screen switched with fades, the title
// jingle, the bus loop, and the start of a game behind its title card. It
// also connects the lobby to the services, the server's start-up popups and
// the back key.
class Bramblecove_Lobby : public plat::Component {
 public:
  using Button = Nuvra::Module::Core::CustomUIButton;
  using EGameType = Nuvra::Module::Core::EGameType;

  plat::ObjectRef mainLobby;
  plat::ObjectRef gameLobby;
  plat::Ref<Button> playBtn, xBtn;
  plat::Ref<Button> settingBtn, moreAppV2Button, youtubeButton;
  std::vector<plat::Ref<Nuvra::Module::Core::UserInput>> contentInputs;
  plat::ObjectRef appTitle;
  std::vector<plat::ObjectRef> contentHUDs;
  plat::ObjectRef bus;
  float fadeLobbyTime = 0.5f;
  float fadeGameTime = 1.0f;

  static constexpr float TITLE_CARD_TIME = 2.8f;
  static constexpr float BUS_LOOP_TIME = 7.0f;
  static constexpr float BUS_FIRST_TIME = 0.1f;
  static constexpr const char* LOADING_ID = "loading_game";
  static constexpr const char* NO_INTERNET_LOG = "There is no internet reachability";

  // True when the process starts; cleared by the first lobby start.
  static bool isFirstSinceAppStart;

  void OpenMainLobby();
  void OpenMainLobbyWithFade();
  void OpenGameLobbyWithFade();
  void PlayContent(EGameType gameName);
  void SetTouchEnability(bool enabled);
  void OnClickedContent(int index);
  // The server's start-up popups are done (or were given up on): touch comes back.
  void GetSetTouchEnability();
  // The small sign shown while the first visit waits on the server.
  bool IsWaitingSignShown() const;
  static constexpr const char* WAITING_SIGN_NAME = "Waiting Sign";
  void OnClickedBackKey();
  // The day's play time is spent: the bedtime screen covers the games.
  void ShowBedtime();
  bool IsBedtimeShown() const;

  static std::string TitleSoundKey(EGameType game);
  // Whether the game screen is the one shown.
  bool IsGameLobbyShown() const;
  bool IsContentStarted() const { return _contentStarted; }

  static void ResetForTests();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  void PlayKey(const std::string& key);
  void OnInternetChecked(bool connected);
  void StartBusLoop();
  void OnBusLoop();
  void OnContentLoaded(EGameType game);
  plat::Task CStartContent();
  static float StartGateSeconds();
  void ShowWaitingSign();
  void HideWaitingSign();
  plat::Task CWaitingSign();

  plat::Connection allDone_;
  plat::Connection busLoop_;
  plat::Vec3 busStart_{};
  bool _contentStarted = false;
  plat::ObjectRef darkObj_;
  plat::Ref<BedtimeScreen> bedtime_;
  plat::ObjectRef waitingSign_;
  plat::SequenceRef waitingSignFrames_;
  std::vector<plat::Asset<plat::Picture>> waitingFrames_;
};

}  // namespace Bramblecove
