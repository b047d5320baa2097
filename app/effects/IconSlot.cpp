/*
 * Filling a slot destroys its lock, swaps in nonEmptyBG and records the object that IsEmpty tests.
 */
#include "app/effects/IconSlot.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace Saporina {

void IconSlot::SetObject(plat::SceneObject* obj) {
  if (plat::SceneObject* lock = lockObj.get()) world().destroy(lock);
  if (bg) bg->setPicture(nonEmptyBG);
  slottableObject = obj;
}

}  // namespace Saporina
