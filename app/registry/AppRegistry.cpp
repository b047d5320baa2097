/*
 * Gathers the type registrations of the engine, the shared app parts and the games into one call,
 * and the autoplay stage players into another. Both functions only pass a registry along a fixed
 * list of calls, and each module adds its own entries. The lobby and the five games appear in both
 * lists, so a game added to one usually needs its line in the other.
 */
#include "app/registry/AppRegistry.h"

#include "app/audio/AudioTriggerTypes.h"
#include "app/camera/CameraController.h"
#include "app/flow/CoreTypes.h"
#include "app/effects/EffectTypes.h"
#include "app/effects/WidgetTypes.h"
#include "app/games/crocodile_bus/CrocodileBusTypes.h"
#include "app/games/dodi_dozodo/DodiDozodoTypes.h"
#include "app/games/guess_who/GuessWhoTypes.h"
#include "app/games/lesser_panda/LesserPandaTypes.h"
#include "app/games/lobby/LobbyTypes.h"
#include "app/games/vuravu_house/VuravuHouseTypes.h"
#include "app/input/InputTypes.h"
#include "app/kits/drag/DragGameTypes.h"
#include "app/kits/KitsMotionTypes.h"
#include "app/kits/TeethKitTypes.h"
#include "modules/popup/IntroTypes.h"
#include "modules/popup/KeyedPopupTypes.h"
#include "modules/popup/ServerPopupTypes.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/clip/ClipTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TemplateInstance.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace Bramblecove {

// Fills the caller's registry in place. The order of the calls matters, because a list may refer
// by name to types registered before it; a new line belongs after those it builds on. The audio
// clip kind is the one registration here that does not go through r.
void RegisterAllTypes(plat::TypeRegistry& r) {
  // Engine first: later lists refer to its types by name.
  plat::registerAudioClipKind();
  plat::registerRenderTypes(r);
  plat::registerUiTypes(r);
  plat::registerClipTypes(r);
  plat::registerPhysicsTypes(r);
  plat::TemplateInstance::registerType(r);
  // The app's own types start here and can refer to the engine types above.
  Nuvra::Module::Core::RegisterCoreTypes(r);
  Nuvra::Module::Core::CameraController::RegisterTypes(r);
  Nuvra::Module::Core::RegisterInputTypes(r);
  Nuvra::Module::Core::RegisterAudioTriggerTypes(r);
  Nuvra::RegisterEffectTypes(r);
  Nuvra::Module::Popup::RegisterKeyedPopupTypes(r);  // the score popup derives from Popup
  Saporina::RegisterWidgetTypes(r);
  Nuvra::Module::Core::RegisterDragGameTypes(r);
  Nuvra::Module::Core::RegisterKitsMotionTypes(r);
  Nuvra::Module::Core::RegisterTeethKitTypes(r);
  Nuvra::Module::Popup::RegisterServerPopupTypes(r);
  Nuvra::Module::Popup::RegisterIntroTypes(r);
  // The lobby comes after the shared kits and popups and just ahead of the games, as it does among
  // the stage players.
  RegisterLobbyTypes(r);
  // Games, one line each.
  RegisterVuravuHouseTypes(r);
  RegisterLesserPandaTypes(r);
  RegisterCrocodileBusTypes(r);
  RegisterGuessWhoTypes(r);
  RegisterDodiDozodoTypes(r);
}

// Builds a new registry on each call and returns it by value, so the caller owns the result and
// changes to it do not reach later callers.
Autoplay::StagePlayerRegistry AllStagePlayers() {
  Autoplay::StagePlayerRegistry players;
  Autoplay::RegisterLobbyStagePlayers(players);
  // Games, one line each.
  Autoplay::RegisterVuravuHouseStagePlayers(players);
  Autoplay::RegisterLesserPandaStagePlayers(players);
  Autoplay::RegisterCrocodileBusStagePlayers(players);
  Autoplay::RegisterGuessWhoStagePlayers(players);
  Autoplay::RegisterDodiDozodoStagePlayers(players);
  return players;
}

}  // namespace Bramblecove
