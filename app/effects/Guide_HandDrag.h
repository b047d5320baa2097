#pragma once
#include <vector>

#include "app/effects/Guide.h"
#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

// A hand that travels along the children of destinationParent, in child order.
class Guide_HandDrag : public Guide {
 public:
  plat::ObjectRef icon;
  plat::ObjectRef destinationParent;
  float moveTime = 1;
  float moveIntervalTime = 0;
  float loopDelay = 0;
  float moveStartDelay = 0.2f;
  float moveEndDelay = 0.2f;
  // The stops, collected when play begins.
  std::vector<plat::ObjectRef> dest;

  void Drag();
  void DragLoop();

 protected:
  void OnBeginPlay() override;
  void StartLoop() override { DragLoop(); }

 private:
  void CollectStops();
  // The path from the first stop to the last, ending with moveEndDelay.
  void AppendPath(plat::TweenSequence& seq, plat::SceneObject* hand);
};

}  // namespace Nuvra::Module::Core
