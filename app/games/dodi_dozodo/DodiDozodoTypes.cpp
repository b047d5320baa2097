/*
 * Binds the names used in scene data to this game's components, their fields and the methods that
 * can be called by name. Each string is a contract with the scenes: a C++ member can be renamed
 * freely while its string stays, but a changed string no longer matches the scenes that use it.
 * Members left out here are constants or state that the components manage for themselves while
 * running.
 */
#include "app/games/dodi_dozodo/DodiDozodoTypes.h"

#include "app/audio/AudioController.h"
#include "app/timers/Timer.h"
#include "app/effects/Popup_Score.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/games/dodi_dozodo/DodiDozodo_Catch.h"
#include "app/games/dodi_dozodo/DodiDozodo_MonkeyHop.h"
#include "app/games/dodi_dozodo/DodiDozodo_RhythmGame.h"
#include "app/games/dodi_dozodo/DodiDozodo_Touch.h"
#include "app/input/UserInput.h"
#include "app/input/UserInput_Continuous.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/clip/ClipController.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

void RegisterDodiDozodoTypes(plat::TypeRegistry& r) {
  using Nuvra::Module::Core::GameBase;
  // The base link ties the stage to GameBase, as it does for the other two stages, so it can be
  // handled as a stage and not just as a component.
  r.component<DodiDozodo_Touch>("DodiDozodo_Touch")
      .base<GameBase>()
      .field("input", &DodiDozodo_Touch::input)
      .field("jumpCharacters", &DodiDozodo_Touch::jumpCharacters)
      .field("monkeyPositionParent", &DodiDozodo_Touch::monkeyPositionParent)
      .field("hintMonkey", &DodiDozodo_Touch::hintMonkey)
      .field("endMonkey", &DodiDozodo_Touch::endMonkey)
      .field("character", &DodiDozodo_Touch::character)
      .field("monkeyEndMovePosition", &DodiDozodo_Touch::monkeyEndMovePosition)
      .field("endMonkeyEatClip", &DodiDozodo_Touch::endMonkeyEatClip)
      .field("clearBanana", &DodiDozodo_Touch::clearBanana)
      .field("banana", &DodiDozodo_Touch::banana)
      .field("tutorialObjects", &DodiDozodo_Touch::tutorialObjects)
      .method("SuccessGame", &DodiDozodo_Touch::SuccessGame);
  // Of the throwing rules only throwSpeed can be set from data; the banana ratio, the shot
  // interval and the number of catches needed are compile-time constants. monkeyRigidbody is
  // absent because Activate() looks it up from monkey.
  r.component<DodiDozodo_Catch>("DodiDozodo_Catch")
      .base<GameBase>()
      .field("throwSpeed", &DodiDozodo_Catch::throwSpeed)
      .field("interactableController", &DodiDozodo_Catch::interactableController)
      .field("correctObject", &DodiDozodo_Catch::correctObject)
      .field("wrongObjects", &DodiDozodo_Catch::wrongObjects)
      .field("slider", &DodiDozodo_Catch::slider)
      .field("monkey", &DodiDozodo_Catch::monkey)
      .field("characters", &DodiDozodo_Catch::characters)
      .field("tutorialObjects", &DodiDozodo_Catch::tutorialObjects)
      .field("tutorialInput", &DodiDozodo_Catch::tutorialInput)
      .method("SuccessGame", &DodiDozodo_Catch::SuccessGame);
  using R = DodiDozodo_RhythmGame;
  // The two character methods take a lane index, so whatever calls them by name has to supply an
  // int; the other two take nothing. xmlChaeboFileName is not bound here, so a scene can change
  // targetBpm and sync but not the chart through this table.
  r.component<R>("DodiDozodo_RhythmGame")
      .base<GameBase>()
      .field("game", &R::game)
      .field("lineBackImgs", &R::lineBackImgs)
      .field("perfectTxtSpr", &R::perfectTxtSpr)
      .field("niceTxtSpr", &R::niceTxtSpr)
      .field("perfectTxtSprKorean", &R::perfectTxtSprKorean)
      .field("niceTxtSprKorean", &R::niceTxtSprKorean)
      .field("txtRender", &R::txtRender)
      .field("perfectEffectTemplate", &R::perfectEffectTemplate)
      .field("goodEffectTemplate", &R::goodEffectTemplate)
      .field("missEffectTemplate", &R::missEffectTemplate)
      .field("scoreUI", &R::scoreUI)
      .field("aud", &R::aud)
      .field("tutorialObjects", &R::tutorialObjects)
      .field("tutorialBananas", &R::tutorialBananas)
      .field("tutorialHand", &R::tutorialHand)
      .field("targetBpm", &R::targetBpm)
      .field("sync", &R::sync)
      .field("showMisses", &R::showMisses)
      .method("SuccessGame", &R::SuccessGame)
      .method("OnPressedTutorialInput", &R::OnPressedTutorialInput)
      .method("OnPressedCharacter", &R::OnPressedCharacter)
      .method("OnReleasedCharacter", &R::OnReleasedCharacter);
  // No base is named because this one is a plain component and not a stage. The direction of
  // travel stays private, so a scene sets the bounds and speeds but not which way the first hop
  // goes.
  r.component<DodiDozodo_MonkeyHop>("DodiDozodo_MonkeyHop")
      .field("groundY", &DodiDozodo_MonkeyHop::groundY)
      .field("jumpSpeed", &DodiDozodo_MonkeyHop::jumpSpeed)
      .field("sideSpeed", &DodiDozodo_MonkeyHop::sideSpeed)
      .field("minX", &DodiDozodo_MonkeyHop::minX)
      .field("maxX", &DodiDozodo_MonkeyHop::maxX);
}

}  // namespace Bramblecove
