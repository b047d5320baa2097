/*
 * Fills a type registry that ties the names used in scene data to C++ types, fields, methods and
 * enumeration values. A chain starts with component, record or enumeration and pairs strings with
 * member pointers, so the string is the contract with the data and the C++ member can be renamed
 * while its string stays. Base types are registered before the types that name them in base, and
 * enumerations and records before the components they serve; keep that order when adding entries.
 * A member without an entry here cannot be reached through these names.
 */
#include "app/effects/EffectTypes.h"

#include "app/effects/Effect_Bling.h"
#include "app/effects/Effect_Click.h"
#include "app/effects/Effect_Drag.h"
#include "app/effects/Effect_Praise.h"
#include "app/effects/Effect_Twinkle.h"
#include "app/effects/Guide_Cut.h"
#include "app/effects/Guide_HandClick.h"
#include "app/effects/Guide_HandDrag.h"
#include "app/effects/Guide_HandRub.h"
#include "app/effects/IdleHandGuide.h"
#include "app/effects/RenderObject.h"
#include "app/effects/SimpleSwfAnimationSwitcher.h"
#include "app/effects/SwfFrameEvents.h"
#include "app/effects/SwfSimpleAnimator.h"
#include "app/effects/SwfTint.h"
#include "app/effects/SwfYoyo.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra {

using namespace Nuvra::Module::Core;

void RegisterEffectTypes(plat::TypeRegistry& r) {
  // Only the two assets get names. Play takes distance, scale, delay and count and has no entry,
  // so a burst is started from code, not by a method name.
  r.component<Effect_Bling>("Effect_Bling").field("blingSprite", &Effect_Bling::blingSprite).field("audClip", &Effect_Bling::audClip);
  r.component<Effect_Twinkle>("Effect_Twinkle")
      .field("twinkleSprite", &Effect_Twinkle::twinkleSprite)
      .field("audClip", &Effect_Twinkle::audClip);
  // Play takes no arguments here, so it can be bound by name. The order of effectSprites is the
  // order of the frames: entry 0 is set when the sprite is made, and the later entries replace it
  // in turn.
  r.component<Effect_Click>("Effect_Click")
      .field("effectSprites", &Effect_Click::effectSprites)
      .field("effAudClip", &Effect_Click::effAudClip)
      .method("Play", &Effect_Click::Play);
  // All four assets can be needed in one session, because the picture follows the game language
  // and the clip the voice language: a Korean ribbon with an English voice uses korSprite and
  // engClip.
  r.component<Effect_Praise>("Effect_Praise")
      .field("korSprite", &Effect_Praise::korSprite)
      .field("engSprite", &Effect_Praise::engSprite)
      .field("korClip", &Effect_Praise::korClip)
      .field("engClip", &Effect_Praise::engClip);
  // The leading underscore is part of the data name. The other public members, such as _beginPos
  // and _createStatus, are run-time state and stay out of the registry.
  r.component<Effect_Drag>("Effect_Drag").field("_curSprite", &Effect_Drag::_curSprite);

  // StartLoop is pure virtual, so Guide itself cannot be created. Its entry holds the two start
  // settings that the four guides below refer to through base<Guide>() instead of listing them
  // again.
  r.component<Guide>("Guide").field("loopOnAwake", &Guide::loopOnAwake).field("awakeDelay", &Guide::awakeDelay);
  r.component<Guide_HandClick>("Guide_HandClick")
      .base<Guide>()
      .field("icon", &Guide_HandClick::icon)
      .field("animTime", &Guide_HandClick::animTime)
      .field("animScale", &Guide_HandClick::animScale)
      .field("loopDelay", &Guide_HandClick::loopDelay)
      .method("Click", &Guide_HandClick::Click)
      .method("ClickLoop", &Guide_HandClick::ClickLoop);
  r.component<Guide_HandDrag>("Guide_HandDrag")
      .base<Guide>()
      .field("icon", &Guide_HandDrag::icon)
      .field("destinationParent", &Guide_HandDrag::destinationParent)
      .field("moveTime", &Guide_HandDrag::moveTime)
      .field("moveIntervalTime", &Guide_HandDrag::moveIntervalTime)
      .field("loopDelay", &Guide_HandDrag::loopDelay)
      .field("moveStartDelay", &Guide_HandDrag::moveStartDelay)
      .field("moveEndDelay", &Guide_HandDrag::moveEndDelay)
      .method("Drag", &Guide_HandDrag::Drag)
      .method("DragLoop", &Guide_HandDrag::DragLoop);
  r.component<Guide_HandRub>("Guide_HandRub")
      .base<Guide>()
      .field("icon", &Guide_HandRub::icon)
      .field("dest1", &Guide_HandRub::dest1)
      .field("dest2", &Guide_HandRub::dest2)
      .field("animTime", &Guide_HandRub::animTime)
      .field("loopDelay", &Guide_HandRub::loopDelay)
      .method("Rub", &Guide_HandRub::Rub)
      .method("RubLoop", &Guide_HandRub::RubLoop);
  // Play and PlayLoop share moveTime, moveStartDelay and moveEndDelay; loopDelay is read by
  // PlayLoop alone, as the rest between two passes.
  r.component<Guide_Cut>("Guide_Cut")
      .base<Guide>()
      .field("icon", &Guide_Cut::icon)
      .field("mask", &Guide_Cut::mask)
      .field("moveTime", &Guide_Cut::moveTime)
      .field("loopDelay", &Guide_Cut::loopDelay)
      .field("moveStartDelay", &Guide_Cut::moveStartDelay)
      .field("moveEndDelay", &Guide_Cut::moveEndDelay)
      .method("Play", &Guide_Cut::Play)
      .method("PlayLoop", &Guide_Cut::PlayLoop);

  // The registered name is EHandGesture although the C++ type is EGesture, so a search for one
  // will not find the other.
  r.enumeration<IdleHandGuide::EGesture>("EHandGesture", {{"Tap", IdleHandGuide::EGesture::Tap},
                                                                     {"Steer", IdleHandGuide::EGesture::Steer},
                                                                     {"Drag", IdleHandGuide::EGesture::Drag}});
  r.component<IdleHandGuide>("IdleHandGuide")
      .field("hand", &IdleHandGuide::hand)
      .field("target", &IdleHandGuide::target)
      .field("targetParent", &IdleHandGuide::targetParent)
      .field("dragTo", &IdleHandGuide::dragTo)
      .field("dragTime", &IdleHandGuide::dragTime)
      .field("offset", &IdleHandGuide::offset)
      .field("fingertip", &IdleHandGuide::fingertip)
      .field("gesture", &IdleHandGuide::gesture)
      .field("steerDistance", &IdleHandGuide::steerDistance)
      .field("idleTime", &IdleHandGuide::idleTime)
      .field("againTime", &IdleHandGuide::againTime)
      .field("tapTime", &IdleHandGuide::tapTime);

  r.component<SwfSimpleAnimation>("SwfSimpleAnimation")
      .field("animName", &SwfSimpleAnimation::animName)
      .method("Play", &SwfSimpleAnimation::Play)
      .method("Stop", &SwfSimpleAnimation::Stop);
  r.component<SwfSimpleAnimator>("SwfSimpleAnimator").method("Play", &SwfSimpleAnimator::Play);
  // Carries onFrameReached for the three event components below. They add a single frame, a list
  // of frames, or, for SwfEndEvent, nothing of their own.
  r.component<SwfFrameEventBase>("SwfFrameEventBase").field("onFrameReached", &SwfFrameEventBase::onFrameReached);
  r.component<SwfFrameEvent>("SwfFrameEvent").base<SwfFrameEventBase>().field("frame", &SwfFrameEvent::frame);
  r.component<SwfFrameListEvent>("SwfFrameListEvent").base<SwfFrameEventBase>().field("frames", &SwfFrameListEvent::frames);
  r.component<SwfEndEvent>("SwfEndEvent").base<SwfFrameEventBase>();
  r.component<SwfTint>("SwfTint").field("colorList", &SwfTint::colorList);
  // Registered without fields or methods: the name alone lets the component be attached.
  r.component<SwfYoyo>("SwfYoyo");

  r.enumeration<Saporina::EResourceType>("EResourceType",
                                         {{"Swf", Saporina::EResourceType::Swf}, {"Sprite", Saporina::EResourceType::Sprite}});
  // A record and not a component: it describes a value that sits inside other data, not something
  // attached to an object.
  r.record<Saporina::SimpleSwfAnimationContainer>("SimpleSwfAnimationContainer")
      .field("name", &Saporina::SimpleSwfAnimationContainer::name)
      .field("type", &Saporina::SimpleSwfAnimationContainer::type)
      .field("obj", &Saporina::SimpleSwfAnimationContainer::obj);
  // Play and Stop are cast to the form taking a const std::string&. For an overloaded name the
  // compiler cannot deduce the template argument from a bare member pointer, so the cast picks
  // which one the data name calls. StopAll is passed without a cast.
  r.component<Saporina::SimpleSwfAnimationSwitcher>("SimpleSwfAnimationSwitcher")
      .field("defaultAnim", &Saporina::SimpleSwfAnimationSwitcher::defaultAnim)
      .field("animations", &Saporina::SimpleSwfAnimationSwitcher::animations)
      .method("Play", static_cast<void (Saporina::SimpleSwfAnimationSwitcher::*)(const std::string&)>(
                          &Saporina::SimpleSwfAnimationSwitcher::Play))
      .method("Stop", static_cast<void (Saporina::SimpleSwfAnimationSwitcher::*)(const std::string&)>(
                          &Saporina::SimpleSwfAnimationSwitcher::Stop))
      .method("StopAll", &Saporina::SimpleSwfAnimationSwitcher::StopAll);

  r.enumeration<ERenderType>("ERenderType", {{"None", ERenderType::None},
                                             {"Sprite", ERenderType::Sprite},
                                             {"Swf", ERenderType::Swf},
                                             {"Skeletal", ERenderType::Skeletal}});
  r.record<RenderAsset>("RenderAsset")
      .field("renderType", &RenderAsset::renderType)
      .field("clipAsset", &RenderAsset::clipAsset)
      .field("sprite", &RenderAsset::sprite);
  // No fields are named here, so the registry offers nothing of this component to fill from data,
  // unlike the RenderAsset record above.
  r.component<RenderObject>("RenderObject");
}

}  // namespace Nuvra
