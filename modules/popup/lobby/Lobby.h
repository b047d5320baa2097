#pragma once
#include <functional>
#include <string>

#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"

namespace Nuvra::Module::Popup {

class ParentGate;

// The lobby's small services: settings panel, quit and force-update popups,
// more apps, video channel, privacy page and the parent gate. Everything that
// takes the child out of the app waits for the parent gate first.
class Lobby {
 public:
  static constexpr const char* SETTINGS_TEMPLATE = "Settings";
  static constexpr const char* PARENT_GATE_TEMPLATE = "ParentGate";
  static constexpr const char* QUIT_POPUP_KEY = "game_quit";
  static constexpr const char* FORCE_UPDATE_POPUP_KEY = "force_update";

  static plat::Asset<plat::Template> settingUITemplate;
  static plat::Asset<plat::Template> parentGateTemplate;

  static void OpenSettingUI();
  static void OpenExitAppPopup();
  static void OpenForceUpdatePopup();
  static void GotoMoreAppV2();
  static void GotoYoutube();
  static void OpenPrivacy();
  // The parent gate, drawn above everything (server popups included) and
  // taking every touch while open. None when a gate is already open or its
  // template is missing; success and onClosed then never run.
  static ParentGate* CreateParentGate(std::function<void()> success, std::function<void()> onClosed);
  static void GotoMoreApp();
  static void PlayGame(const std::function<void()>& success);

  // The other phone platform's store page (a setting): this prefix, then the numeric id.
  static std::string OtherStorePrefix;
  // How the app is asked to quit (default: the window system's quit event).
  static void SetQuitHandler(std::function<void()> quit);
  static void QuitApp();

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Popup
