/*
 * Registers the lobby screen, the bedtime screen and the cut scene with the type registry, tying
 * each string name to a C++ member so that scene data can set the fields and call the methods by
 * name.
 */
#include "app/games/lobby/LobbyTypes.h"

#include "app/games/lobby/BedtimeScreen.h"
#include "platform/ui/Image.h"
#include "app/games/lobby/Bramblecove_Lobby.h"
#include "app/games/lobby/CutScene.h"
#include "app/input/CustomUIButton.h"
#include "app/input/UserInput.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

// The compiler checks the member pointers but not the strings. Renaming a C++ member is harmless
// while its string stays the same; changing a string breaks scene data that still uses the old
// one.
void RegisterLobbyTypes(plat::TypeRegistry& r) {
  r.component<Bramblecove_Lobby>("Bramblecove_Lobby")
      .field("mainLobby", &Bramblecove_Lobby::mainLobby)
      .field("gameLobby", &Bramblecove_Lobby::gameLobby)
      .field("playBtn", &Bramblecove_Lobby::playBtn)
      .field("xBtn", &Bramblecove_Lobby::xBtn)
      .field("settingBtn", &Bramblecove_Lobby::settingBtn)
      .field("moreAppV2Button", &Bramblecove_Lobby::moreAppV2Button)
      .field("youtubeButton", &Bramblecove_Lobby::youtubeButton)
      .field("contentInputs", &Bramblecove_Lobby::contentInputs)
      .field("appTitle", &Bramblecove_Lobby::appTitle)
      .field("contentHUDs", &Bramblecove_Lobby::contentHUDs)
      .field("bus", &Bramblecove_Lobby::bus)
      .field("fadeLobbyTime", &Bramblecove_Lobby::fadeLobbyTime)
      .field("fadeGameTime", &Bramblecove_Lobby::fadeGameTime)
      .method("OnClickedBackKey", &Bramblecove_Lobby::OnClickedBackKey)
      .method("OpenMainLobbyWithFade", &Bramblecove_Lobby::OpenMainLobbyWithFade)
      .method("OpenGameLobbyWithFade", &Bramblecove_Lobby::OpenGameLobbyWithFade)
      .method("OnClickedContent", &Bramblecove_Lobby::OnClickedContent);
  // OnClickParent is listed beside the fields so that it can be reached by name as well.
  r.component<BedtimeScreen>("BedtimeScreen")
      .field("tovik", &BedtimeScreen::tovik)
      .field("sleepySprite", &BedtimeScreen::sleepySprite)
      .field("yawnSprite", &BedtimeScreen::yawnSprite)
      .field("parentBtn", &BedtimeScreen::parentBtn)
      .field("lullaby", &BedtimeScreen::lullaby)
      .method("OnClickParent", &BedtimeScreen::OnClickParent);
  // Only loopMode and Finish are listed here; GameBase is named as the base, unlike for the two
  // components above.
  r.component<CutScene>("CutScene")
      .base<Nuvra::Module::Core::GameBase>()
      .field("loopMode", &CutScene::loopMode)
      .method("Finish", &CutScene::Finish);
}

}  // namespace Bramblecove
