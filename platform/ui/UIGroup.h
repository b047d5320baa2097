#pragma once
#include "platform/core/Component.h"

namespace plat {

// Fades a whole subtree of UI: every graphic below draws with its alpha
// multiplied by the alphas of all groups above it. blocksRaycasts false lets
// pointers through the subtree; interactable false turns its widgets off.
class UIGroup : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;

  float getAlpha() const { return alpha; }
  void setAlpha(float a) { alpha = a; }

  // Whether widgets on obj are allowed to act by the groups above them
  // (running groups only; an inactive or disabled group has no say).
  static bool groupsAllowInteraction(const class SceneObject& obj);
};

}  // namespace plat
