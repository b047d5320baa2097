/*
 * Describes the house stage to the type registry: two enums first, then the records that use them,
 * then the tutorial hand and the stage itself, each under the string name that scene data refers
 * to.
 */
#include "app/games/vuravu_house/VuravuHouseTypes.h"

#include "app/audio/AudioClipActivator.h"
#include "app/games/vuravu_house/VuravuHouse.h"
#include "app/games/vuravu_house/VuravuTutorial.h"
#include "app/input/DragItem.h"
#include "app/kits/drag/DragGame.h"
#include "platform/scene/TypeRegistry.h"

namespace Bramblecove {

// The names in kPropTypeNames do double duty: ShowGuide compares them with the names of the guide
// objects, so renaming an entry also means renaming its guide.
void RegisterVuravuHouseTypes(plat::TypeRegistry& r) {
  using H = VuravuHouse;
  // Nested names keep these records apart from other games' of the same short name.
  r.enumeration(H::kPropTypeNames);
  r.enumeration<H::EMoveType>("VuravuHouse.EMoveType",
                              {{"MoveBack", H::EMoveType::MoveBack}, {"ReStart", H::EMoveType::ReStart}});
  r.record<H::PropData>("VuravuHouse.PropData").field("type", &H::PropData::type).field("sprite", &H::PropData::sprite);
  // Entries pair with characters by index. tutorialTarget has to be that same character for the
  // tutorial to react to its tap.
  r.record<H::CharacterData>("VuravuHouse.CharacterData")
      .field("moveType", &H::CharacterData::moveType)
      .field("propData", &H::CharacterData::propData)
      .field("roamingStartPosition", &H::CharacterData::roamingStartPosition)
      .field("roamingEndPosition", &H::CharacterData::roamingEndPosition)
      .field("speed", &H::CharacterData::speed)
      .field("tutorialTarget", &H::CharacterData::tutorialTarget);
  // The order of these entries is the build order, and each one takes two deliveries of its type.
  r.record<H::MakingHousePartsData>("VuravuHouse.MakingHousePartsData")
      .field("part", &H::MakingHousePartsData::part)
      .field("type", &H::MakingHousePartsData::type);
  // One entry per type is enough, since the lookup stops at the first match.
  r.record<H::HintBubbleData>("VuravuHouse.HintBubbleData")
      .field("type", &H::HintBubbleData::type)
      .field("bubble", &H::HintBubbleData::bubble);
  r.component<VuravuTutorial>("VuravuTutorial")
      .field("followTarget", &VuravuTutorial::followTarget)
      .field("hand", &VuravuTutorial::hand)
      .field("dragGoal", &VuravuTutorial::dragGoal)
      .field("startPosition", &VuravuTutorial::startPosition)
      .method("ShowClick", &VuravuTutorial::ShowClick)
      .method("ShowDrag", &VuravuTutorial::ShowDrag)
      .method("TweenKill", &VuravuTutorial::TweenKill);
  // Only the fields a scene author sets are listed. Progress such as subStep and isSuccess is left
  // out, so it starts from the defaults in the class.
  r.component<H>("VuravuHouse")
      .base<Nuvra::Module::Core::GameBase>()
      .field("dragGame", &H::dragGame)
      .field("dragItem", &H::dragItem)
      .field("dragItemSize", &H::dragItemSize)
      .field("characters", &H::characters)
      .field("characterDatas", &H::characterDatas)
      .field("makingHouseData", &H::makingHouseData)
      .field("hintBubbles", &H::hintBubbles)
      .field("strongObjects", &H::strongObjects)
      .field("guideObjects", &H::guideObjects)
      .field("tutorial", &H::tutorial)
      .field("useTutorial", &H::useTutorial)
      .field("letsBuild", &H::letsBuild)
      .field("guide", &H::guide)
      .field("needItem", &H::needItem)
      .field("needStrong", &H::needStrong)
      .field("makeStrongSnd", &H::makeStrongSnd)
      .field("roamingDelayTime", &H::roamingDelayTime)
      .field("walkerSpacing", &H::walkerSpacing)
      .method("SuccessGame", &H::SuccessGame);
}

}  // namespace Bramblecove
