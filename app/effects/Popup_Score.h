#pragma once
#include <string>
#include <vector>

#include "modules/popup/keyed/Popup.h"
#include "platform/core/SceneObject.h"

namespace plat {
class Text;
}

namespace Nuvra::Module::Core {

// The end-of-song score popup: a padded score and up to three stars.
class Popup_Score : public Nuvra::Module::Popup::Popup {
 public:
  std::vector<plat::ObjectRef> stars;
  plat::Ref<plat::Text> scoreText;
  std::string scoreFormat = "000";
  plat::ObjectRef panel;

  void SetScore(int score);
  // Stars 0 .. starCount-1 shown, the others hidden.
  void SetStar(int starCount);

 protected:
  void onEnable() override;
};

}  // namespace Nuvra::Module::Core
