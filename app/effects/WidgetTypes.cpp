/*
 * Binds the widget classes to text names, pairing each name with a member pointer so that scene
 * files can set fields and wire methods. The strings are what the files refer to, so a C++ member
 * can be renamed freely while its string must stay.
 */
#include "app/effects/WidgetTypes.h"

#include "app/effects/ExitGameButton.h"
#include "app/effects/IconSlot.h"
#include "app/effects/Popup_Score.h"
#include "app/effects/ScoreTextUI.h"
#include "app/effects/SideIconSlots.h"
#include "app/effects/Sign.h"
#include "app/effects/SmoothSlider.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/DragController.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Saporina {

void RegisterWidgetTypes(plat::TypeRegistry& r) {
  // The name AddProgress leads to the one-argument form, since a wired button passes just the
  // amount and the time is fixed at 0.3 s.
  r.component<SmoothSlider>("SmoothSlider").method("AddProgress", &SmoothSlider::AddProgressForAuthor);
  r.component<ExitGameButton>("ExitGameButton").method("OnClick", &ExitGameButton::OnClick);
  r.component<IconSlot>("IconSlot")
      .field("bg", &IconSlot::bg)
      .field("lockObj", &IconSlot::lockObj)
      .field("slottableObject", &IconSlot::slottableObject)
      .field("nonEmptyBG", &IconSlot::nonEmptyBG);
  // The slots list and the two sorting members are not bound, so they cannot be set by name here.
  r.component<SideIconSlots>("SideIconSlots")
      .field("slotCount", &SideIconSlots::slotCount)
      .field("slotTemplate", &SideIconSlots::slotTemplate)
      .method("CreateSlots", &SideIconSlots::CreateSlots);

  using Nuvra::Module::Core::Popup_Score;
  using Nuvra::Module::Core::ScoreTextUI;
  using Nuvra::Module::Core::Sign;
  // Sign reads these five fields in onStart, so changing them after that has no effect on a
  // running sign.
  r.component<Sign>("Sign")
      .field("fadeTime", &Sign::fadeTime)
      .field("showTime", &Sign::showTime)
      .field("playClip", &Sign::playClip)
      .field("vibrate", &Sign::vibrate)
      .field("wrongClip", &Sign::wrongClip);
  r.component<ScoreTextUI>("ScoreTextUI")
      .field("prefixFormat", &ScoreTextUI::prefixFormat)
      .field("format", &ScoreTextUI::format)
      .field("scoreText", &ScoreTextUI::scoreText)
      .field("score", &ScoreTextUI::score)
      .method("SetScore", &ScoreTextUI::SetScore);
  // Popup is named as the base, so just the members that Popup_Score adds are listed.
  r.component<Popup_Score>("Popup_Score")
      .base<Nuvra::Module::Popup::Popup>()
      .field("stars", &Popup_Score::stars)
      .field("scoreText", &Popup_Score::scoreText)
      .field("scoreFormat", &Popup_Score::scoreFormat)
      .field("panel", &Popup_Score::panel)
      .method("SetScore", &Popup_Score::SetScore)
      .method("SetStar", &Popup_Score::SetStar);
}

}  // namespace Saporina
