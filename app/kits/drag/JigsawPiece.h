#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace Nuvra::Module::Core {

// One piece of a jigsaw puzzle.
class JigsawPiece : public plat::Component {
 public:
  bool isSuccess = false;
  int pieceIndex = -1;
  plat::Ref<plat::Sprite> borderObj;
};

}  // namespace Nuvra::Module::Core
