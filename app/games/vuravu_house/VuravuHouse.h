#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "app/flow/GameBase.h"
#include "app/timers/Timer.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Ids.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {
class AudioClipActivator;
class DragGame;
class DragItem;
class UserInput;
struct UserInputEventData;
struct DragEventData;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

class VuravuTutorial;

// The pause timer of one walking character; the stage remembers it rather than
// looking it up on the object, so a timer that ended this frame is never reused.
class VuravuRoamPause : public Nuvra::Module::Core::Timer {
 public:
  plat::ObjectRef character;
};

// Build-the-house stage: characters walk by carrying materials and tools; a
// tap stops one and puts its item under the finger, and dragging the asked-for
// item onto the house builds it up two deliveries a step.
class VuravuHouse : public Nuvra::Module::Core::GameBase {
 public:
  enum class EVuravuHousePropType : std::int32_t {
    Wood = 0,
    Brick = 1,
    BigPipe = 2,
    LongPipe = 3,
    Hammer = 4,
    Dust = 5,
    Welding = 6,
  };
  enum class EMoveType : std::int32_t { MoveBack = 0, ReStart = 1 };
  // Nested names keep these apart from other games' of the same short name.
  static constexpr auto kPropTypeNames = plat::enumNames<EVuravuHousePropType>("VuravuHouse.EVuravuHousePropType", {
      {"Wood", EVuravuHousePropType::Wood},
      {"Brick", EVuravuHousePropType::Brick},
      {"BigPipe", EVuravuHousePropType::BigPipe},
      {"LongPipe", EVuravuHousePropType::LongPipe},
      {"Hammer", EVuravuHousePropType::Hammer},
      {"Dust", EVuravuHousePropType::Dust},
      {"Welding", EVuravuHousePropType::Welding},
  });

  struct PropData {
    EVuravuHousePropType type = EVuravuHousePropType::Wood;
    plat::Asset<plat::Picture> sprite;
  };
  struct CharacterData {
    EMoveType moveType = EMoveType::MoveBack;
    PropData propData;
    plat::Vec3 roamingStartPosition{};
    plat::Vec3 roamingEndPosition{};
    float speed = 1;
    // The character the tutorial hand points at; none on every other entry.
    plat::ObjectRef tutorialTarget;
    // Zero for a speed that is not above zero: the walk is then instant.
    float RoamTime() const;
  };
  struct MakingHousePartsData {
    plat::ObjectRef part;
    EVuravuHousePropType type = EVuravuHousePropType::Wood;
  };
  struct HintBubbleData {
    EVuravuHousePropType type = EVuravuHousePropType::Wood;
    plat::ObjectRef bubble;
  };

  static constexpr int SUB_COUNT_PER_STEP = 2;
  static constexpr float PRESS_PAUSE_TIME = 0.5f;
  static constexpr float TUTORIAL_PAUSE_TIME = 9999.0f;
  static constexpr float STRONG_TO_BUILD_GAP = 1.0f;
  static constexpr float COMPLETE_DELAY = 3.0f;
  static constexpr float BUBBLE_FADE_TIME = 0.5f;

  // --- set by the scene's author
  plat::Ref<Nuvra::Module::Core::DragGame> dragGame;
  plat::Ref<Nuvra::Module::Core::DragItem> dragItem;
  float dragItemSize = 1.5f;
  // Parallel lists: each character object carries a touch area (UserInput).
  std::vector<plat::ObjectRef> characters;
  std::vector<CharacterData> characterDatas;
  std::vector<MakingHousePartsData> makingHouseData;
  std::vector<HintBubbleData> hintBubbles;
  std::vector<plat::ObjectRef> strongObjects;
  std::vector<plat::ObjectRef> guideObjects;
  plat::Ref<VuravuTutorial> tutorial;
  bool useTutorial = false;
  plat::Ref<Nuvra::Module::Core::AudioClipActivator> letsBuild, guide, needItem, needStrong, makeStrongSnd;
  float roamingDelayTime = 1.0f;
  // Walkers on one path (the same start and end rows, the same way) keep at
  // least this far apart, centre to centre: one that comes closer to the one
  // ahead (stopped by a tap, say) waits behind it. Zero: they pass through.
  float walkerSpacing = 0;

  // --- run time
  int subStep = 0;
  int curStrongIndex = 0;
  plat::ObjectRef curHintBubble;
  EVuravuHousePropType curDraggingPropType = EVuravuHousePropType::Wood;
  bool isSuccess = false;
  plat::ObjectRef tutorialCharacter;

  int MakeStep() const { return makeStep_; }
  static bool IsPropStongType(EVuravuHousePropType type);
  static std::string TypeName(EVuravuHousePropType type) { return std::string(kPropTypeNames.nameOf(type)); }

  void Activate() override;
  void RoamCharacter(plat::SceneObject& character, const CharacterData& characterData);
  void PauseRoaming(plat::SceneObject& character);
  void UnPauseRoaming(plat::SceneObject& character);
  // Pauses the character's walk for `seconds`; a later call restarts the wait.
  void PauseCharacter(plat::SceneObject& character, float seconds);
  void SuccessGame();

  // True while drops are refused after the last tool of a step before a building step.
  bool IsWaitingForNextStep() const { return waitingNextStep_; }
  bool IsTutorialRunning() const;
  // True while a walker waits for the one ahead of it to move on.
  bool IsWaitingBehind(const plat::SceneObject& character) const;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void OnCharacterPressed(int index, const Nuvra::Module::Core::UserInputEventData& data);
  void OnDropSuccess(const Nuvra::Module::Core::DragEventData& data);
  void OnDragRelease(const Nuvra::Module::Core::DragEventData& data);
  void Build(EVuravuHousePropType type);
  void ShowHintBubble(EVuravuHousePropType type);
  void HideHintBubble();
  void ShowGuide(EVuravuHousePropType type);
  void HideGuides();
  void PlayNeedSound(EVuravuHousePropType type);
  void ShowNextHint();
  void KeepWalkersApart();
  bool IsHeldByAPause(const plat::SceneObject& character) const;
  plat::Task CRoamCharacters();
  plat::Task CShowNextAfterGap();
  plat::Task CComplete();
  Nuvra::Module::Core::UserInput* TouchAreaOf(int index) const;

  int makeStep_ = 0;
  bool waitingNextStep_ = false;
  bool started_ = false;
  std::vector<plat::Ref<VuravuRoamPause>> pauses_;
  std::vector<char> waiting_;  // per character: held back behind the one ahead
  plat::Connections presses_;
};

}  // namespace Bramblecove
