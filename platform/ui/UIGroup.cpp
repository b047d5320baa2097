/*
 * Climbs from the object itself to the root; a single running group with interactable off refuses
 * the whole subtree.
 */
#include "platform/ui/UIGroup.h"

#include "platform/core/SceneObject.h"

namespace plat {

bool UIGroup::groupsAllowInteraction(const SceneObject& obj) {
  for (const SceneObject* o = &obj; o; o = o->parent())
    if (auto* g = o->get<UIGroup>(); g && g->isActiveAndEnabled() && !g->interactable) return false;
  return true;
}

}  // namespace plat
