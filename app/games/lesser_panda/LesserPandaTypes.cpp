/*
 * Ties the names used in scene files to the members of the three panda stages and their
 * hiding-place record. The strings are the contract with the scenes: a C++ member may be renamed
 * freely, but a changed string no longer matches scenes written with the old one.
 */
#include "app/games/lesser_panda/LesserPandaTypes.h"

#include "app/games/lesser_panda/LesserPanda_Find.h"
#include "app/games/lesser_panda/LesserPanda_Fish.h"
#include "app/games/lesser_panda/LesserPanda_Move.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

void RegisterLesserPandaTypes(plat::TypeRegistry& r) {
  using Nuvra::Module::Core::GameBase;
  // Described ahead of LesserPanda_Find, whose hideData is a list of these. The panda member is
  // left out because the stage assigns it itself after shuffling.
  r.record<HideData>("HideData")
      .field("hidePosition", &HideData::hidePosition)
      .field("hintPosition", &HideData::hintPosition)
      .field("appearPosition", &HideData::appearPosition)
      .field("movePosition", &HideData::movePosition)
      .field("hideOrder", &HideData::hideOrder)
      .field("appearOrder", &HideData::appearOrder);
  // The public appearCount and moveAvailablePandas are run-time state and so are not listed.
  r.component<LesserPanda_Find>("LesserPanda_Find")
      .base<GameBase>()
      .field("hideData", &LesserPanda_Find::hideData)
      .field("character", &LesserPanda_Find::character)
      .field("bossPanda", &LesserPanda_Find::bossPanda)
      .field("pandas", &LesserPanda_Find::pandas)
      .field("slider", &LesserPanda_Find::slider)
      .method("SuccessGame", &LesserPanda_Find::SuccessGame);
  r.component<LesserPanda_Move>("LesserPanda_Move")
      .base<GameBase>()
      .field("charactersParent", &LesserPanda_Move::charactersParent)
      .field("bg", &LesserPanda_Move::bg)
      .field("input", &LesserPanda_Move::input)
      .method("Move", &LesserPanda_Move::Move)
      .method("SuccessGame", &LesserPanda_Move::SuccessGame);
  // The list holds no gamePlayTime; the stage copies that value into the timer's maxTime on
  // creation. SuccessGame is offered by name besides being the timer's callback, so it has to bear
  // being called twice.
  r.component<LesserPanda_Fish>("LesserPanda_Fish")
      .base<GameBase>()
      .field("interactableController", &LesserPanda_Fish::interactableController)
      .field("fishGenRange", &LesserPanda_Fish::fishGenRange)
      .field("charactersParent", &LesserPanda_Fish::charactersParent)
      .field("charactersStopPosition", &LesserPanda_Fish::charactersStopPosition)
      .field("tovik", &LesserPanda_Fish::tovik)
      .field("brell", &LesserPanda_Fish::brell)
      .field("tovikPosition", &LesserPanda_Fish::tovikPosition)
      .field("brellPosition", &LesserPanda_Fish::brellPosition)
      .field("bossPanda", &LesserPanda_Fish::bossPanda)
      .field("pandas", &LesserPanda_Fish::pandas)
      .field("characters", &LesserPanda_Fish::characters)
      .field("waterEffectTemplate", &LesserPanda_Fish::waterEffectTemplate)
      .field("wrongSprites", &LesserPanda_Fish::wrongSprites)
      .field("gameTimer", &LesserPanda_Fish::gameTimer)
      .field("timerUI", &LesserPanda_Fish::timerUI)
      .field("fishCountText", &LesserPanda_Fish::fishCountText)
      .method("SuccessGame", &LesserPanda_Fish::SuccessGame);
}

}  // namespace Bramblecove
