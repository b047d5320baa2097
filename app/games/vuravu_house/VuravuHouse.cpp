/*
 * Runs a stage where tapped walkers give up an item that the player drags to a house. Activate
 * starts the walks and the first hint; a tap reaches OnCharacterPressed, which pauses the walker
 * and hands the one shared drag item to the drag game. That game reports back to OnDropSuccess,
 * which checks the item and lets Build advance the step, and to OnDragRelease, which hides the
 * item. Taps, the tutorial and the spacing check all pause walks, so a walk resumes only after a
 * look at the other holds.
 */
#include "app/games/vuravu_house/VuravuHouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/audio/AudioClipActivator.h"
#include "app/audio/AudioController.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/timers/Timer.h"
#include "app/effects/NuvraEffect.h"
#include "app/games/vuravu_house/VuravuTutorial.h"
#include "app/input/DragEventData.h"
#include "app/input/DragItem.h"
#include "app/input/PointerExtensionMethod.h"
#include "app/input/UserInput.h"
#include "app/kits/drag/DragGame.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Bramblecove {

using Nuvra::Module::Core::AudioClipActivator;
using Nuvra::Module::Core::AudioController;
using Nuvra::Module::Core::DragEventData;
using Nuvra::Module::Core::DragGame;
using Nuvra::Module::Core::DragItem;
using Nuvra::Module::Core::NuvraExtensionMethod;
using Nuvra::Module::Core::PointerExtensionMethod;
using Nuvra::Module::Core::Timer;
using Nuvra::Module::Core::UserInput;
using Nuvra::Module::Core::UserInputEventData;

namespace {

constexpr float BLING_DISTANCE = 1.2f;
constexpr float BLING_SCALE = 1.7f;

void PlayOne(const plat::Ref<AudioClipActivator>& activator) {
  if (AudioClipActivator* a = activator.get()) a->PlayClip();
}

void PlayKey(const char* key) {
  if (AudioController* c = AudioController::Instance()) c->PlayClipByKey(key);
}

}  // namespace

// From x = -8 to x = 8 at speed 2 the walk takes 16 / 2 = 8 seconds. The negated test also catches
// a speed that is not a number.
float VuravuHouse::CharacterData::RoamTime() const {
  if (!(speed > 0)) return 0;
  return (roamingEndPosition - roamingStartPosition).length() / speed;
}

bool VuravuHouse::IsPropStongType(EVuravuHousePropType type) {
  return type == EVuravuHousePropType::Hammer || type == EVuravuHousePropType::Dust ||
         type == EVuravuHousePropType::Welding;
}

// The tutorial counts as over once its object is inactive, which OnDropSuccess sees to when an
// item from the tutorial character is dropped.
bool VuravuHouse::IsTutorialRunning() const {
  VuravuTutorial* t = tutorial.get();
  return useTutorial && t && t->object().activeSelf();
}

UserInput* VuravuHouse::TouchAreaOf(int index) const {
  if (index < 0 || index >= static_cast<int>(characters.size())) return nullptr;
  plat::SceneObject* c = characters[static_cast<std::size_t>(index)].get();
  return c ? c->getInChildren<UserInput>(true) : nullptr;
}

void VuravuHouse::onCreate() {
  // A mismatch is only logged. Loops over both lists stop at the shorter one, so a character
  // without data never walks and its taps are ignored.
  if (characterDatas.size() != characters.size())
    plat::Log::error("VuravuHouse: characterDatas (" + std::to_string(characterDatas.size()) +
                     ") is not parallel to characters (" + std::to_string(characters.size()) + ")");
  pauses_.reserve(characters.size());
  waiting_.assign(characters.size(), 0);
  if (VuravuTutorial* t = tutorial.get()) {
    t->object().setActive(useTutorial);
    if (useTutorial) t->ShowClick();
  }
}

void VuravuHouse::onEnable() {
  for (std::size_t i = 0; i < characters.size(); ++i) {
    UserInput* in = TouchAreaOf(static_cast<int>(i));
    if (!in) {
      plat::Log::error("VuravuHouse: character " + std::to_string(i) + " has no touch area");
      continue;
    }
    in->isBlock = true;
    const int index = static_cast<int>(i);
    presses_ += in->onPressed.connect([this, index](const UserInputEventData& d) { OnCharacterPressed(index, d); });
  }
}

void VuravuHouse::onDisable() { presses_.reset(); }

void VuravuHouse::Activate() {
  GameBase::Activate();
  // The base runs on each call, the rest only once; a second pass would add the drop handlers
  // again and restart the walks.
  if (started_) return;
  started_ = true;

  PlayOne(letsBuild);
  if (AudioClipActivator* g = guide.get()) g->AppendClip();

  DragGame* game = dragGame.get();
  DragItem* item = dragItem.get();
  if (!game || !item) {
    plat::Log::error("VuravuHouse: no drag game or drag item; nothing can be delivered");
  } else {
    game->RemoveAllItems();
    game->AddItem(item);
    game->itemSuccess.add(this, &VuravuHouse::OnDropSuccess);
    game->itemDeSelected.add(this, &VuravuHouse::OnDragRelease);
    // Hidden means free: OnCharacterPressed hands out the item only while this object is inactive.
    item->object().setActive(false);
  }

  startSequence(CRoamCharacters());

  if (makingHouseData.empty()) {
    plat::Log::error("VuravuHouse: no build steps; the house counts as finished");
    SuccessGame();
    return;
  }
  const EVuravuHousePropType first = makingHouseData.front().type;
  ShowGuide(first);
  ShowHintBubble(first);
}

// Staggers the walks: with roamingDelayTime 1, character 0 sets off at once and character 2 after
// 2 seconds. An empty slot still uses up its delay.
plat::Task VuravuHouse::CRoamCharacters() {
  for (std::size_t i = 0; i < characters.size() && i < characterDatas.size(); ++i) {
    if (plat::SceneObject* c = characters[i].get()) RoamCharacter(*c, characterDatas[i]);
    if (roamingDelayTime > 0) co_await plat::seconds(roamingDelayTime);
  }
}

// Loops one walk forever. MoveBack mirrors the x scale at the end, walks back and mirrors again,
// so a round ends with the scale it began with; ReStart jumps back to the start. Earlier tweens
// are killed first so that two walks don't pull at one object.
void VuravuHouse::RoamCharacter(plat::SceneObject& character, const CharacterData& data) {
  plat::killTweens(&character);
  const float t = data.RoamTime();
  // The callbacks run long after this call, so they hold a reference that may come up empty and
  // copies of the positions.
  const plat::ObjectRef ref(&character);
  const plat::Vec3 start = data.roamingStartPosition, end = data.roamingEndPosition;
  auto mirror = [ref] {
    if (plat::SceneObject* o = ref.get()) {
      plat::Vec3 s = o->localScale();
      s.x = -s.x;
      o->setLocalScale(s);
    }
  };
  character.setPosition(start);
  plat::TweenSequence walk = plat::sequence();
  walk.appendCallback([ref, start] {
    if (plat::SceneObject* o = ref.get()) o->setPosition(start);
  });
  walk.append(plat::moveTo(&character, end, t));
  if (data.moveType == EMoveType::MoveBack) {
    walk.appendCallback(mirror);
    walk.append(plat::moveTo(&character, start, t));
    walk.appendCallback(mirror);
  }
  // The tag ties the walk to its character, which is the key that pauseTweens, playTweens and
  // killTweens are given.
  walk.loops(plat::kLoopForever, plat::LoopType::Restart).tag(&character).link(&character);
}

void VuravuHouse::onFrame() {
  if (started_ && walkerSpacing > 0) KeepWalkersApart();
}

bool VuravuHouse::IsWaitingBehind(const plat::SceneObject& character) const {
  for (std::size_t i = 0; i < characters.size() && i < waiting_.size(); ++i)
    if (characters[i].get() == &character) return waiting_[i] != 0;
  return false;
}

bool VuravuHouse::IsHeldByAPause(const plat::SceneObject& character) const {
  for (const plat::Ref<VuravuRoamPause>& ref : pauses_)
    if (const VuravuRoamPause* p = ref.get(); p && p->character.get() == &character) return true;
  return false;
}

// Holds back a walker that gets too near the one ahead. With walkerSpacing 2, a walker at x = 0
// heading right, with others at 1.5 and 5, finds a gap of 1.5 and waits; one at -1 is behind it
// and is ignored.
void VuravuHouse::KeepWalkersApart() {
  const std::size_t n = std::min(characters.size(), characterDatas.size());
  if (waiting_.size() < n) return;
  for (std::size_t i = 0; i < n; ++i) {
    plat::SceneObject* me = characters[i].get();
    if (!me) continue;
    const CharacterData& mine = characterDatas[i];
    // Which way it walks now: a walker that turns back walks from its end.
    const bool mirrored = mine.moveType == EMoveType::MoveBack && me->localScale().x < 0;
    // Turns a difference in x into a distance ahead: 1 for walking right, -1 for left. A negative
    // x scale is read as the return leg, so MoveBack characters need a positive x scale to begin
    // with.
    float way = mine.roamingEndPosition.x >= mine.roamingStartPosition.x ? 1.0f : -1.0f;
    if (mirrored) way = -way;
    float gap = -1;
    for (std::size_t j = 0; j < n; ++j) {
      plat::SceneObject* other = characters[j].get();
      if (j == i || !other) continue;
      const CharacterData& theirs = characterDatas[j];
      if (std::fabs(theirs.roamingStartPosition.y - mine.roamingStartPosition.y) > 0.05f) continue;
      const float ahead = (other->position().x - me->position().x) * way;
      if (ahead > 0 && (gap < 0 || ahead < gap)) gap = ahead;
    }
    const bool tooClose = gap >= 0 && gap < walkerSpacing;
    // waiting_ limits pausing and resuming to the frame where the state changes. A gap of -1,
    // nobody ahead, counts as room.
    if (tooClose && !waiting_[i]) {
      waiting_[i] = 1;
      PauseRoaming(*me);
    } else if (!tooClose && waiting_[i]) {
      waiting_[i] = 0;
      // A tap's pause or the tutorial's hold lets go by itself.
      if (!IsHeldByAPause(*me) && tutorialCharacter.get() != me) UnPauseRoaming(*me);
    }
  }
}

void VuravuHouse::PauseRoaming(plat::SceneObject& character) { plat::pauseTweens(&character); }
void VuravuHouse::UnPauseRoaming(plat::SceneObject& character) { plat::playTweens(&character); }

// Pauses at once and resumes by timer. A character has one timer in pauses_ at most, and a repeat
// call gives it the new length, even a shorter one: the 0 passed on drop or release replaces the
// tutorial's 9999 seconds.
void VuravuHouse::PauseCharacter(plat::SceneObject& character, float seconds) {
  PauseRoaming(character);
  for (plat::Ref<VuravuRoamPause>& ref : pauses_) {
    VuravuRoamPause* p = ref.get();
    if (!p || p->character.get() != &character) continue;
    p->maxTime = seconds;
    p->StartTimer();
    return;
  }
  auto* timer = character.add<VuravuRoamPause>();
  timer->character = &character;
  timer->maxTime = seconds;
  plat::Ref<VuravuHouse> self(this);
  plat::Ref<VuravuRoamPause> timerRef(timer);
  // References are held because the stage or the timer may be gone when this runs. The timer
  // leaves pauses_ first, so a later tap gets a new one and IsHeldByAPause stops counting this
  // one.
  timer->timeEndCallback.add([self, timerRef] {
    VuravuRoamPause* p = timerRef.get();
    VuravuHouse* h = self.get();
    if (!p) return;
    plat::SceneObject* c = p->character.get();
    if (h) {
      for (auto it = h->pauses_.begin(); it != h->pauses_.end(); ++it)
        if (*it == timerRef) {
          h->pauses_.erase(it);
          break;
        }
    }
    // Unless it is waiting behind the one ahead, which lets it go once there is room.
    if (c && !(h && h->IsWaitingBehind(*c))) plat::playTweens(c);
    p->setEnabled(false);
    p->world().destroy(p);
  });
  pauses_.emplace_back(timer);
  timer->StartTimer();
}

// An accepted tap pauses the walker and plays the sound even when no item is handed over, which
// needs the drag game on, the shared item not already out and a pointer to follow.
void VuravuHouse::OnCharacterPressed(int index, const UserInputEventData& data) {
  if (index < 0 || index >= static_cast<int>(characters.size()) ||
      index >= static_cast<int>(characterDatas.size()))
    return;
  plat::SceneObject* character = characters[static_cast<std::size_t>(index)].get();
  if (!character) return;
  const CharacterData& cd = characterDatas[static_cast<std::size_t>(index)];

  DragItem* item = dragItem.get();
  DragGame* game = dragGame.get();
  // While the drag game is off (the gap before a building step) nothing can be
  // dropped, so nothing is handed over, and no release would ever wake a
  // character held for the tutorial.
  const bool gameOn = item && game && game->isActiveAndEnabled();

  float pause = PRESS_PAUSE_TIME;
  if (gameOn && IsTutorialRunning() && cd.tutorialTarget.get() == character) {
    tutorialCharacter = character;
    tutorial->ShowDrag();
    pause = TUTORIAL_PAUSE_TIME;
  }
  PauseCharacter(*character, pause);

  if (gameOn && !item->object().activeSelf() && data.pointer) {
    const plat::Vec2 at = PointerExtensionMethod::WrapPointer(data.pointer).worldPosition;
    plat::SceneObject& obj = item->object();
    obj.setActive(true);
    obj.setPosition({at.x, at.y, obj.position().z});
    float width = 0;
    if (auto* sprite = obj.get<plat::Sprite>()) {
      sprite->setPicture(cd.propData.sprite);
      if (const plat::Picture* pic = sprite->picture().get()) width = static_cast<float>(pic->width());
    }
    // OnDropSuccess knows what was dropped only from this field, so it is set before the drag
    // begins.
    curDraggingPropType = cd.propData.type;
    if (width > 0) {
      // Brings pictures to one width, counting 100 pixels as one unit: with dragItemSize 1.5, a
      // picture 300 pixels wide is scaled by 1.5 / 3 = 0.5.
      const float s = dragItemSize / (width / 100.0f);
      obj.setLocalScale({s, s, 1});
    }
    game->SelectItem(item, data.pointer);
  }
  PlayKey("drag");
}

void VuravuHouse::OnDropSuccess(const DragEventData& data) {
  if (IsTutorialRunning() && tutorialCharacter) {
    tutorial->object().setActive(false);
    if (plat::SceneObject* c = tutorialCharacter.get()) PauseCharacter(*c, 0);
    tutorialCharacter = {};
  }
  if (isSuccess || makeStep_ >= static_cast<int>(makingHouseData.size())) return;

  const EVuravuHousePropType target = makingHouseData[static_cast<std::size_t>(makeStep_)].type;
  const EVuravuHousePropType dropped = curDraggingPropType;
  if (dropped != target) {
    PlayNeedSound(target);
    return;
  }
  plat::Vec2 at{};
  if (data.dragPointer) at = PointerExtensionMethod::WrapPointer(data.dragPointer).worldPosition;
  else if (plat::Collider* c = data.dragObj.get()) at = c->object().position().xy();
  if (Nuvra::NuvraEffect* fx = Nuvra::NuvraEffect::Instance()) fx->ShowBling(at, BLING_DISTANCE, BLING_SCALE, 0, 1);

  // Build may move makeStep_ past the last entry, so isSuccess has to be tested before the next
  // step is read.
  Build(dropped);
  if (isSuccess) {
    HideHintBubble();
    return;
  }
  const EVuravuHousePropType next = makingHouseData[static_cast<std::size_t>(makeStep_)].type;
  // After the first of two deliveries, next still equals target and the hint simply stays. Only a
  // finished tool step followed by a material, such as Hammer then Brick, goes on to the gap
  // below; Brick then Hammer shows its hint at once.
  if (!IsPropStongType(target) || IsPropStongType(next)) {
    ShowHintBubble(next);
    ShowGuide(next);
    return;
  }
  // The last tool of a sturdiness step: a breath before the next material.
  HideHintBubble();
  HideGuides();
  if (DragGame* game = dragGame.get()) game->setEnabled(false);
  waitingNextStep_ = true;
  startSequence(CShowNextAfterGap());
}

plat::Task VuravuHouse::CShowNextAfterGap() {
  co_await plat::seconds(STRONG_TO_BUILD_GAP);
  waitingNextStep_ = false;
  // SuccessGame is also registered for calls by name, so the stage may have ended during the wait.
  if (isSuccess || makeStep_ >= static_cast<int>(makingHouseData.size())) co_return;
  const EVuravuHousePropType next = makingHouseData[static_cast<std::size_t>(makeStep_)].type;
  ShowHintBubble(next);
  ShowGuide(next);
  if (DragGame* game = dragGame.get()) game->setEnabled(true);
}

void VuravuHouse::OnDragRelease(const DragEventData&) {
  if (IsTutorialRunning() && tutorialCharacter) {
    if (VuravuTutorial* t = tutorial.get()) t->ShowClick();
    if (plat::SceneObject* c = tutorialCharacter.get()) PauseCharacter(*c, 0);
    tutorialCharacter = {};
  }
  if (DragItem* item = dragItem.get()) item->object().setActive(false);
}

// Counts one delivery; the caller makes sure makeStep_ is in range. The first takes subStep from 0
// to 1 and shows the part at half alpha; the second takes it back to 0, shows the part in full and
// moves on, so three steps need six deliveries.
void VuravuHouse::Build(EVuravuHousePropType type) {
  if (IsPropStongType(type)) {
    PlayOne(makeStrongSnd);
    if (!strongObjects.empty()) {
      // With three objects the index runs 0, 1, 2 and back to 0, so extra tool deliveries stay in
      // range.
      curStrongIndex %= static_cast<int>(strongObjects.size());
      if (plat::SceneObject* s = strongObjects[static_cast<std::size_t>(curStrongIndex)].get()) s->setActive(true);
      curStrongIndex = (curStrongIndex + 1) % static_cast<int>(strongObjects.size());
    }
  }
  subStep = (subStep + 1) % SUB_COUNT_PER_STEP;
  if (plat::SceneObject* part = makingHouseData[static_cast<std::size_t>(makeStep_)].part.get()) {
    part->setActive(true);
    NuvraExtensionMethod::SetChildrenAlpha(*part, subStep == 1 ? 0.5f : 1.0f);
  }
  if (subStep == 0) {
    ++makeStep_;
    if (makeStep_ >= static_cast<int>(makingHouseData.size())) SuccessGame();
  }
}

// The flag makes later calls do nothing, so the delayed Complete() is started once.
void VuravuHouse::SuccessGame() {
  if (isSuccess) return;
  isSuccess = true;
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (UserInput* in = TouchAreaOf(static_cast<int>(i))) in->setEnabled(false);
  HideGuides();
  if (Nuvra::NuvraEffect* fx = Nuvra::NuvraEffect::Instance()) {
    fx->ShowTwinkleOnScreen();
    fx->ShowPraise();
  }
  startSequence(CComplete());
}

plat::Task VuravuHouse::CComplete() {
  co_await plat::seconds(COMPLETE_DELAY);
  Complete();
}

// A bubble that is already up returns before any sound, so repeated calls stay silent. Without a
// bubble for the type the current one stays, and among duplicates the first wins.
void VuravuHouse::ShowHintBubble(EVuravuHousePropType type) {
  plat::SceneObject* bubble = nullptr;
  for (const HintBubbleData& b : hintBubbles)
    if (b.type == type) {
      bubble = b.bubble.get();
      break;
    }
  if (!bubble) {
    plat::Log::error(std::string("VuravuHouse: no hint bubble for ") + TypeName(type));
    return;
  }
  if (plat::SceneObject* cur = curHintBubble.get()) {
    if (cur == bubble) return;
    HideHintBubble();
  }
  PlayKey("balloon");
  PlayNeedSound(type);
  // Alpha drops to 0 before activation, or the bubble could show in full before its fade starts.
  NuvraExtensionMethod::SetChildrenAlpha(*bubble, 0);
  bubble->setActive(true);
  NuvraExtensionMethod::FadeChildren(*bubble, 1, BUBBLE_FADE_TIME);
  curHintBubble = bubble;
}

void VuravuHouse::HideHintBubble() {
  if (plat::SceneObject* cur = curHintBubble.get()) {
    NuvraExtensionMethod::Kill(*cur);
    cur->setActive(false);
  }
  curHintBubble = {};
}

// A guide is matched by object name, which must equal the type's name exactly, such as Hammer;
// guides with other names are switched off.
void VuravuHouse::ShowGuide(EVuravuHousePropType type) {
  const std::string name = TypeName(type);
  for (const plat::ObjectRef& g : guideObjects)
    if (plat::SceneObject* o = g.get()) o->setActive(o->name() == name);
}

void VuravuHouse::HideGuides() {
  for (const plat::ObjectRef& g : guideObjects)
    if (plat::SceneObject* o = g.get()) o->setActive(false);
}

void VuravuHouse::PlayNeedSound(EVuravuHousePropType type) { PlayOne(IsPropStongType(type) ? needStrong : needItem); }

}  // namespace Bramblecove
