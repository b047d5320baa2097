/*
 * Binds the development components to text names, so that scene data can refer to them, fill their
 * fields and call their methods. Each component call opens one type, and the field and method
 * calls chained to it belong to that type. The names are plain strings apart from the C++ members:
 * renaming a member breaks the build here, while changing a string breaks the scenes that use it.
 */
#include "app/dev/DevTypes.h"

#include "app/dev/BubbleGameDemo.h"
#include "app/dev/DragGameAutoPlayer.h"
#include "app/dev/InteractableObjectDemo.h"
#include "app/dev/InteractionDev.h"
#include "app/dev/RhythmGameDemo.h"
#include "app/dev/ServicesDev.h"
#include "app/effects/SmoothSlider.h"
#include "app/input/DragController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

// The using lines shorten three different namespaces; InteractionDev needs none because it lives
// in this one.
void RegisterDevTypes(plat::TypeRegistry& r) {
  using Nuvra::Module::Core::DragGameAutoPlayer;
  using Nuvra::Module::Core::InteractableObjectDemo;
  using Nuvra::Module::Core::RhythmGameDemo;
  using Nuvra::Module::Popup::ServicesDev;
  using Saporina::BubbleGameDemo;
  // Only settings are listed; the flags for injecting, stopped and finished are private run state
  // and start from their defaults.
  r.component<DragGameAutoPlayer>("DragGameAutoPlayer")
      .field("game", &DragGameAutoPlayer::game)
      .field("startDelay", &DragGameAutoPlayer::startDelay)
      .field("dragFrames", &DragGameAutoPlayer::dragFrames)
      .field("pauseBetween", &DragGameAutoPlayer::pauseBetween)
      .field("missFirst", &DragGameAutoPlayer::missFirst);
  // Both chart sources are exposed, and a non-empty chartName wins over chart. The two methods
  // take the lane index as an argument, unlike the other methods registered here.
  r.component<RhythmGameDemo>("RhythmGameDemo")
      .field("game", &RhythmGameDemo::game)
      .field("chartName", &RhythmGameDemo::chartName)
      .field("chart", &RhythmGameDemo::chart)
      .field("bpm", &RhythmGameDemo::bpm)
      .field("sync", &RhythmGameDemo::sync)
      .field("laneLights", &RhythmGameDemo::laneLights)
      .field("doneSign", &RhythmGameDemo::doneSign)
      .method("OnPressedLine", &RhythmGameDemo::OnPressedLine)
      .method("OnReleasedLine", &RhythmGameDemo::OnReleasedLine);
  // The caught count is public but left out, since it is a result of play and not a setting.
  r.component<InteractableObjectDemo>("InteractableObjectDemo")
      .field("controller", &InteractableObjectDemo::controller)
      .field("spawnArea", &InteractableObjectDemo::spawnArea)
      .field("goal", &InteractableObjectDemo::goal)
      .field("doneSign", &InteractableObjectDemo::doneSign);
  // An empty items list is allowed: bubbles then get their health but no picture.
  r.component<BubbleGameDemo>("BubbleGameDemo")
      .field("game", &BubbleGameDemo::game)
      .field("width", &BubbleGameDemo::width)
      .field("minPosY", &BubbleGameDemo::minPosY)
      .field("maxPosY", &BubbleGameDemo::maxPosY)
      .field("movePosition", &BubbleGameDemo::movePosition)
      .field("moveSpeed", &BubbleGameDemo::moveSpeed)
      .field("speedDeviation", &BubbleGameDemo::speedDeviation)
      .field("bubbleHealth", &BubbleGameDemo::bubbleHealth)
      .field("goal", &BubbleGameDemo::goal)
      .field("items", &BubbleGameDemo::items)
      .field("doneSign", &BubbleGameDemo::doneSign);
  // The order of scriptButtons matters, as the self-play taps them from first to last.
  r.component<InteractionDev>("InteractionDev")
      .field("drag", &InteractionDev::drag)
      .field("bar", &InteractionDev::bar)
      .field("signSpot", &InteractionDev::signSpot)
      .field("scriptButtons", &InteractionDev::scriptButtons)
      .field("idleSeconds", &InteractionDev::idleSeconds)
      .field("selfPlay", &InteractionDev::selfPlay)
      .method("ShowBling", &InteractionDev::ShowBling)
      .method("ShowTwinkle", &InteractionDev::ShowTwinkle)
      .method("ShowSign", &InteractionDev::ShowSign)
      .method("OpenQuitPopup", &InteractionDev::OpenQuitPopup)
      .method("OpenParentGate", &InteractionDev::OpenParentGate);
  // No object references are needed here: the methods go to static Lobby functions.
  r.component<ServicesDev>("ServicesDev")
      .field("popupSeconds", &ServicesDev::popupSeconds)
      .field("selfPlay", &ServicesDev::selfPlay)
      .method("OpenSettings", &ServicesDev::OpenSettings)
      .method("OpenExitApp", &ServicesDev::OpenExitApp)
      .method("OpenForceUpdate", &ServicesDev::OpenForceUpdate)
      .method("MoreApps", &ServicesDev::MoreApps)
      .method("VideoChannel", &ServicesDev::VideoChannel)
      .method("Privacy", &ServicesDev::Privacy)
      .method("ParentGateOnly", &ServicesDev::ParentGateOnly)
      .method("LegacyMoreApps", &ServicesDev::LegacyMoreApps);
}

}  // namespace Bramblecove
