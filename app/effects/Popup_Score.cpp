#include "app/effects/Popup_Score.h"

#include "app/util/NuvraExtensionMethod.h"
#include "app/effects/ScoreTextUI.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Core {

void Popup_Score::onEnable() {
  Popup::onEnable();
  // The panel pops in, from the first frame the popup is drawn in; the dim
  // behind it covers the whole screen throughout.
  plat::SceneObject* pop = panel ? panel.get() : &object();
  NuvraExtensionMethod::ScaleAnimation(*pop);
}

void Popup_Score::SetScore(int score) {
  if (scoreText) scoreText->setText(ScoreTextUI::FormatNumber(score, scoreFormat));
}

void Popup_Score::SetStar(int starCount) {
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (plat::SceneObject* s = stars[i].get()) s->setActive(static_cast<int>(i) < starCount);
}

}  // namespace Nuvra::Module::Core
