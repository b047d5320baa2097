#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace plat {
class RigidBody;
}

namespace Bramblecove {

// The catch stage's monkey hopping about the treetop: whenever its body falls
// back to the ground line it takes off again, and it turns round at the sides.
class DodiDozodo_MonkeyHop : public plat::Component {
 public:
  float groundY = 0;
  float jumpSpeed = 7;
  float sideSpeed = 1.5f;
  float minX = -3;
  float maxX = 3;

 protected:
  void onFrame() override;

 private:
  float direction_ = 1;
};

}  // namespace Bramblecove
