/*
 * Fills the type registry with the shell's enumerations, components and records, so that scene
 * files can name them, set their fields and wire their methods. Enumerations come first, and a
 * record or base type comes ahead of the component that uses it; keep to that order when adding a
 * type. A member left out here cannot be reached by name, even if it is public in C++.
 */
#include "app/flow/CoreTypes.h"

#include "app/tables/ChangeByLanguage.h"
#include "app/flow/CustomSceneManager.h"
#include "app/flow/DataInitializer.h"
#include "app/core/EPackageName.h"
#include "app/flow/GameController.h"
#include "app/core/GameManager.h"
#include "app/flow/LoadingSpriteChanger.h"
#include "app/timers/ScaleAnimation.h"
#include "app/parents/AssistTuning.h"
#include "app/timers/Shake.h"
#include "app/timers/Timer.h"
#include "app/timers/TimerEventTrigger.h"
#include "app/timers/TimerUI.h"
#include "app/util/Util.h"
#include "app/util/KeepInView.h"
#include "app/util/VisualBounds.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Module::Core {

void RegisterCoreTypes(plat::TypeRegistry& r) {
  // The text on the left is what a file holds and the value on the right is what the field
  // receives, so "English" becomes ELanguage::English.
  r.enumeration<ELanguage>("ELanguage", {{"Korean", ELanguage::Korean}, {"English", ELanguage::English}});
  // These three take their names from shared tables, so an entry added to a table is registered
  // without a change here.
  r.enumeration(kPackageNames);
  r.enumeration(kGameTypeNames);
  r.enumeration(kSceneTypeNames);
  r.enumeration<TimerEventTrigger::ETimerTriggerType>("ETimerTriggerType",
                                                      {{"TimeLeft", TimerEventTrigger::ETimerTriggerType::TimeLeft}});

  // These four are bound by type name alone: a scene can hold them but has no fields to set on
  // them.
  r.component<DataInitializer>("DataInitializer");
  r.component<GameManager>("GameManager");
  r.component<CustomSceneManager>("CustomSceneManager");
  r.component<Util>("Util");

  // No fields are bound, just the three methods that authors can wire to callbacks.
  r.component<GameBase>("GameBase")
      .method("Activate", &GameBase::Activate)
      .method("DeActivate", &GameBase::DeActivate)
      .method("Complete", &GameBase::Complete);
  r.component<GameController>("GameController")
      .field("firstGame", &GameController::firstGame)
      .field("games", &GameController::games);

  // The file name and the member name differ for timeEndCallback, which fills authorTimeEnd.
  // Renaming the string would cut off scenes that already use it.
  r.component<Timer>("Timer")
      .field("maxTime", &Timer::maxTime)
      .field("timeEndCallback", &Timer::authorTimeEnd)
      .method("StartTimer", &Timer::StartTimer)
      .method("StopTimer", &Timer::StopTimer)
      .method("PauseTimer", &Timer::PauseTimer)
      .method("ResumeTimer", &Timer::ResumeTimer)
      .method("ResetTimer", &Timer::ResetTimer)
      .method("Complete", &Timer::Complete);
  // Registered ahead of TimerEventTrigger, whose entry field is built from this record. As with
  // the timer, the name callback stands for the member authorCallback.
  r.record<TimerEventTrigger::TimerEntry>("TimerEntry")
      .field("timeLeft", &TimerEventTrigger::TimerEntry::timeLeft)
      .field("callback", &TimerEventTrigger::TimerEntry::authorCallback);
  r.component<TimerEventTrigger>("TimerEventTrigger").field("entry", &TimerEventTrigger::entry);
  r.component<TimerUI>("TimerUI").field("timerText", &TimerUI::timerText).field("timer", &TimerUI::timer);

  r.component<Shake>("Shake")
      .field("shakeAmount", &Shake::shakeAmount)
      .method("ShakeObj", &Shake::ShakeObj)
      .method("ShakeObjAtCurrentPosition", &Shake::ShakeObjAtCurrentPosition);
  r.component<ScaleAnimation>("ScaleAnimation")
      .field("playOnAwake", &ScaleAnimation::playOnAwake)
      .field("targetScale", &ScaleAnimation::targetScale)
      .field("animTime", &ScaleAnimation::animTime)
      .method("Play", &ScaleAnimation::Play)
      .method("Pause", &ScaleAnimation::Pause)
      .method("Resume", &ScaleAnimation::Resume)
      .method("Stop", &ScaleAnimation::Stop);
  r.component<KeepInView>("KeepInView").field("offStage", &KeepInView::offStage);
  // The record comes ahead of AssistTuning, which holds its values. One of its members is itself
  // called field, so that string is a plain member name like the others.
  r.record<AssistValue>("AssistValue")
      .field("target", &AssistValue::target)
      .field("component", &AssistValue::component)
      .field("field", &AssistValue::field)
      .field("easier", &AssistValue::easier)
      .field("easiest", &AssistValue::easiest);
  r.component<AssistTuning>("AssistTuning").field("values", &AssistTuning::values);
  r.component<VisualBounds>("VisualBounds")
      .field("offset", &VisualBounds::offset)
      .field("scale", &VisualBounds::scale)
      .field("showGizmo", &VisualBounds::showGizmo)
      .field("borderColor", &VisualBounds::borderColor);

  r.component<ChangeByLanguage>("ChangeByLanguage").field("key", &ChangeByLanguage::key);
  // Adds no fields of its own; key comes from the ChangeByLanguage base registered just above.
  r.component<TextByLanguage>("TextByLanguage").base<ChangeByLanguage>();
  // Besides the inherited key, this one takes a separate sprite for each of the two languages
  // registered at the top.
  r.component<UpdateSpriteByLanguage>("UpdateSpriteByLanguage")
      .base<ChangeByLanguage>()
      .field("korSprite", &UpdateSpriteByLanguage::korSprite)
      .field("engSprite", &UpdateSpriteByLanguage::engSprite);

  r.component<LoadingSpriteChanger>("LoadingSpriteChanger")
      .field("loadingPanel", &LoadingSpriteChanger::loadingPanel)
      .field("sprites", &LoadingSpriteChanger::sprites)
      .field("tovik", &LoadingSpriteChanger::tovik)
      .field("bg", &LoadingSpriteChanger::bg)
      .field("spriteChangeTime", &LoadingSpriteChanger::spriteChangeTime)
      .field("bgAlpha", &LoadingSpriteChanger::bgAlpha);
}

}  // namespace Nuvra::Module::Core
