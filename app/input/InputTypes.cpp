/*
 * Ties the text names used in scene files to C++ members of the input components, and resets the
 * folder's class-wide state for tests. Each entry pairs a string with a member pointer, so a
 * member can be renamed freely in C++ while its string has to stay as saved scenes spell it. Base
 * types are registered ahead of the types that name them, and TransformData ahead of DragItem,
 * which holds one.
 */
#include "app/input/InputTypes.h"

#include "app/util/NuvraMath.h"
#include "app/input/AutoScaleButton.h"
#include "app/input/BackKey.h"
#include "app/input/ButtonState.h"
#include "app/input/CustomUIButton.h"
#include "app/input/DragController.h"
#include "app/input/DragItem.h"
#include "app/input/RefusedTapFeedback.h"
#include "app/input/UserInput.h"
#include "app/input/UserInput_Continuous.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Picture.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace Nuvra::Module::Core {

void RegisterInputTypes(plat::TypeRegistry& r) {
  r.record<TransformData>("TransformData")
      .field("position", &TransformData::position)
      .field("rotation", &TransformData::rotation)
      .field("scale", &TransformData::scale);

  // The picture for the enabled state has no key here, because the component takes it from its
  // Image when created.
  r.component<RefusedTapFeedback>("RefusedTapFeedback").field("disabledSprite", &RefusedTapFeedback::disabledSprite);
  // The keys onPressed and onReleased lead to the author's callback lists, not to the code events
  // that carry those names in the class.
  r.component<UserInput>("UserInput")
      .field("isBlock", &UserInput::isBlock)
      .field("onPressed", &UserInput::authorPressed)
      .field("onReleased", &UserInput::authorReleased);
  // Lists what the class adds to UserInput. The ignored span has no key, being worked out from
  // actionTime and _enableTime.
  r.component<UserInput_Continuous>("UserInput_Continuous")
      .base<UserInput>()
      .field("actionTime", &UserInput_Continuous::actionTime)
      .field("_enableTime", &UserInput_Continuous::_enableTime)
      .field("onSuccess", &UserInput_Continuous::authorSuccess)
      .field("onActionEnd", &UserInput_Continuous::authorActionEnd);

  r.component<DragController>("DragController")
      .field("draggableItems", &DragController::draggableItems)
      .method("CancelDrag", &DragController::CancelDrag)
      .method("RemoveAllItems", &DragController::RemoveAllItems);
  // DragState is left out: an item starts as Normal and changes state at run time.
  r.component<DragItem>("DragItem")
      .field("changeSortingOrder", &DragItem::changeSortingOrder)
      .field("changeSprite", &DragItem::changeSprite)
      .field("changeTransform", &DragItem::changeTransform)
      .field("dragOrder", &DragItem::dragOrder)
      .field("dragSprite", &DragItem::dragSprite)
      .field("dragTransformData", &DragItem::dragTransformData);

  // The spelling Interactouble is part of the saved key, so correcting it here alone would cut off
  // scenes that use it.
  r.component<CustomUIButton>("CustomUIButton")
      .field("scaleTarget", &CustomUIButton::scaleTarget)
      .field("isBasedScale", &CustomUIButton::isBasedScale)
      .field("once", &CustomUIButton::once)
      .field("Interactouble", &CustomUIButton::Interactouble)
      .field("inactiveSize", &CustomUIButton::inactiveSize)
      .field("activeSize", &CustomUIButton::activeSize)
      .field("pressAllowElapsedMilliSec", &CustomUIButton::pressAllowElapsedMilliSec)
      .field("onPress", &CustomUIButton::authorPress)
      .field("onRelease", &CustomUIButton::authorRelease)
      .field("onComplete", &CustomUIButton::authorComplete);
  // Has no fields of its own, but AutoScaleButton names it as its base.
  r.component<ButtonState>("ButtonState");
  r.component<AutoScaleButton>("AutoScaleButton")
      .base<ButtonState>()
      .field("pressedScaleMultiplier", &AutoScaleButton::pressedScaleMultiplier)
      .field("fadeDuration", &AutoScaleButton::fadeDuration);

  r.component<BackKey>("BackKey").field("action", &BackKey::action);
}

void ResetInputForTests() {
  BackKey::ResetForTests();
  CustomUIButton::ResetForTests();
}

}  // namespace Nuvra::Module::Core
