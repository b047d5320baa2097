/*
 * Describes the teeth, cutting, bubble and ingredient components to the scene file registry.
 * Settings and some starting state are listed as fields, and the bubble types also offer calls by
 * name. Registered names leave out the C++ namespaces, so they have to differ from one another
 * without that help.
 */
#include "app/kits/TeethKitTypes.h"

#include "app/kits/bubble/Bubble.h"
#include "app/kits/bubble/BubbleGame.h"
#include "app/kits/teeth/Cutting.h"
#include "app/kits/teeth/DragItemData_Obsolele.h"
#include "app/kits/teeth/IngredientAction.h"
#include "app/kits/teeth/Mover_Teeth.h"
#include "app/kits/teeth/TeethGame.h"
#include "platform/clip/SkeletalFigure.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

void RegisterTeethKitTypes(plat::TypeRegistry& r) {
  // onComplete leads to the member authorComplete, so the key and the C++ name differ.
  r.component<TeethGame>("TeethGame")
      .field("germCount", &TeethGame::germCount)
      .field("germHealth", &TeethGame::germHealth)
      .field("germTemplates", &TeethGame::germTemplates)
      .field("germMoveRange", &TeethGame::germMoveRange)
      .field("hammer", &TeethGame::hammer)
      .field("hammerAnimName", &TeethGame::hammerAnimName)
      .field("onComplete", &TeethGame::authorComplete);
  // The shortest and longest times are separate keys and are not compared here, so a scene has to
  // keep each pair in order.
  r.component<Mover_Teeth>("Mover_Teeth")
      .field("moveBoundary", &Mover_Teeth::moveBoundary)
      .field("moveRadius", &Mover_Teeth::moveRadius)
      .field("minWaitTimeToMove", &Mover_Teeth::minWaitTimeToMove)
      .field("maxWaitTimeToMove", &Mover_Teeth::maxWaitTimeToMove)
      .field("moveTime", &Mover_Teeth::moveTime)
      .field("minIdleTime", &Mover_Teeth::minIdleTime)
      .field("maxIdleTime", &Mover_Teeth::maxIdleTime);
  r.component<Cutting>("Cutting")
      .field("cuttingPointObjects", &Cutting::cuttingPointObjects)
      .field("cuttingPointRadius", &Cutting::cuttingPointRadius)
      .field("completed", &Cutting::authorCompleted);
  // The nested class is registered with a dot where C++ writes two colons. isCut is a field, so a
  // point can start out already cut.
  r.component<Cutting::CuttingPoint>("Cutting.CuttingPoint")
      .field("isCut", &Cutting::CuttingPoint::isCut)
      .field("col", &Cutting::CuttingPoint::col);

  // Here MaxHealth is a plain member, unlike the property of that name on InteractableObject.
  // health has its own key, so a scene can set it apart from the maximum.
  r.component<Saporina::Bubble>("Bubble")
      .field("bubble", &Saporina::Bubble::bubble)
      .field("item", &Saporina::Bubble::item)
      .field("isCorrect", &Saporina::Bubble::isCorrect)
      .field("MaxHealth", &Saporina::Bubble::MaxHealth)
      .field("health", &Saporina::Bubble::health)
      .method("Hit", &Saporina::Bubble::Hit)
      .method("Pop", &Saporina::Bubble::Pop)
      .method("DestroyBubble", &Saporina::Bubble::DestroyBubble);
  r.component<Saporina::BubbleGame>("BubbleGame")
      .field("bubbleTemplate", &Saporina::BubbleGame::bubbleTemplate)
      .field("createBubbleAmountPerSec", &Saporina::BubbleGame::createBubbleAmountPerSec)
      .method("PlayBubbleGame", &Saporina::BubbleGame::PlayBubbleGame)
      .method("StopBubbleGame", &Saporina::BubbleGame::StopBubbleGame);
  // Lists data alone, with no calls by name.
  r.component<Saporina::Hamburger::IngredientAction>("IngredientAction")
      .field("anim", &Saporina::Hamburger::IngredientAction::anim)
      .field("centerPosition", &Saporina::Hamburger::IngredientAction::centerPosition)
      .field("jumpPosition", &Saporina::Hamburger::IngredientAction::jumpPosition)
      .field("burgerEndPosition", &Saporina::Hamburger::IngredientAction::burgerEndPosition);
  // Has no fields, but the entry lets a scene name the type; its odd spelling is part of that
  // name.
  r.component<Saporina::DragItemData_Obsolele>("DragItemData_Obsolele");
}

}  // namespace Nuvra::Module::Core
