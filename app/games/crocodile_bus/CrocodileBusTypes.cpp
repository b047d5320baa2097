/*
 * Describes the crocodile game's stage classes to the type registry, so that scene files can name
 * their components, fields and methods. Each stage is tied to GameBase as its base, and the two
 * catching stages share one helper for their common fields. The strings are the names looked up
 * from outside the code, so renaming a member must leave its string as it is.
 */
#include "app/games/crocodile_bus/CrocodileBusTypes.h"

#include "app/effects/SmoothSlider.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/games/crocodile_bus/CrocodileBus_Bat.h"
#include "app/games/crocodile_bus/CrocodileBus_Fish.h"
#include "app/games/crocodile_bus/CrocodileBus_Meat.h"
#include "app/games/crocodile_bus/CrocodileBus_Teeth.h"
#include "app/games/crocodile_bus/CrocodileBus_Walk.h"
#include "app/input/UserInput.h"
#include "app/kits/spawner/InteractableObjectController.h"
#include "app/kits/teeth/TeethGame.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

namespace {
// Fish and meat differ only in the name of the range field: fishGenRange and meatGenRange both
// bind to a member called genRange. The word template after the dot is required because the
// builder's type depends on Stage.
template <class Stage>
void CatchFields(plat::TypeBuilder<Stage>& t, const char* rangeName) {
  t.template base<Nuvra::Module::Core::GameBase>()
      .field("interactableController", &Stage::interactableController)
      .field("characterMovement", &Stage::characterMovement)
      .field("input", &Stage::input)
      .field(rangeName, &Stage::genRange)
      .field("slider", &Stage::slider)
      .field("wrongSprites", &Stage::wrongSprites)
      .method("SuccessGame", &Stage::SuccessGame);
}
}  // namespace

void RegisterCrocodileBusTypes(plat::TypeRegistry& r) {
  using Nuvra::Module::Core::GameBase;
  r.component<CrocodileBus_Walk>("CrocodileBus_Walk").base<GameBase>().field("crocodile", &CrocodileBus_Walk::crocodile);
  r.component<CrocodileBus_Bat>("CrocodileBus_Bat")
      .base<GameBase>()
      .field("crocodile", &CrocodileBus_Bat::crocodile)
      .field("interactableController", &CrocodileBus_Bat::interactableController)
      .field("batGenPositionParent", &CrocodileBus_Bat::batGenPositionParent)
      .field("slider", &CrocodileBus_Bat::slider)
      .field("partialDarkObj", &CrocodileBus_Bat::partialDarkObj)
      .field("gatherLightSprite", &CrocodileBus_Bat::gatherLightSprite)
      .field("farewellBats", &CrocodileBus_Bat::farewellBats)
      .method("SuccessGame", &CrocodileBus_Bat::SuccessGame);
  // The builder gets a name because CatchFields takes it by non-const reference.
  auto fish = r.component<CrocodileBus_Fish>("CrocodileBus_Fish");
  CatchFields(fish, "fishGenRange");
  auto meat = r.component<CrocodileBus_Meat>("CrocodileBus_Meat");
  CatchFields(meat, "meatGenRange");
  r.component<CrocodileBus_Teeth>("CrocodileBus_Teeth")
      .base<GameBase>()
      .field("teethGame", &CrocodileBus_Teeth::teethGame)
      .field("characters", &CrocodileBus_Teeth::characters);
}

}  // namespace Bramblecove
