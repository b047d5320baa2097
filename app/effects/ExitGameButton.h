#pragma once
#include "platform/core/Component.h"

namespace Saporina {

// The in-game exit button: pauses the game behind the "game_quit" popup;
// leaving the popup in any way resumes, its first button returns to the lobby.
class ExitGameButton : public plat::Component {
 public:
  static constexpr const char* POPUP_KEY = "game_quit";

  void OnClick();

 protected:
  void onStart() override;
};

}  // namespace Saporina
