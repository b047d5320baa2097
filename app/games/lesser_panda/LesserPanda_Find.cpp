/*
 * Plays hide and seek with two endless loops, one sending out peeking pandas and one snoring,
 * while taps take pandas out of the game. On creation the pandas are shuffled and paired with
 * hiding places. moveAvailablePandas is the pool the peek loop draws from: a panda leaves it when
 * its peek starts and comes back when the peek is over, unless it has been found. found_ makes a
 * panda count once, and the last one found starts the closing sequence, which also stops the
 * loops.
 */
#include "app/games/lesser_panda/LesserPanda_Find.h"

#include <algorithm>
#include <string>

#include "app/audio/AudioClipActivator.h"
#include "app/audio/AudioController.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/effects/NuvraEffect.h"
#include "app/games/lesser_panda/LesserPandaSound.h"
#include "app/input/UserInput.h"
#include "platform/clip/ClipController.h"
#include "platform/clip/FrameClip.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SortingGroup.h"
#include "platform/tween/Tweens.h"

namespace Bramblecove {

using Nuvra::Module::Core::NuvraExtensionMethod;
using Nuvra::Module::Core::UserInput;
using Nuvra::Module::Core::UserInputEventData;

namespace {

void SetGroupOrder(plat::SceneObject& obj, int order) {
  if (auto* g = obj.get<plat::SortingGroup>()) g->sortingOrder = order;
}

bool Contains(const std::vector<plat::Ref<LesserPanda_Find::Animator>>& list, const LesserPanda_Find::Animator* a) {
  for (const auto& r : list)
    if (r.get() == a) return true;
  return false;
}

}  // namespace

// Shuffling comes before the pairing, so the small pandas change places from game to game. The big
// panda takes place 0 and pandas[i - 1] takes place i: with 5 pandas there are 6 places, and place
// 3 goes to pandas[2].
void LesserPanda_Find::onCreate() {
  NuvraExtensionMethod::Shuffle(pandas);
  const std::size_t count = pandas.size() + 1;
  if (hideData.size() != count)
    plat::Log::error("LesserPanda_Find " + object().path() + ": " + std::to_string(hideData.size()) +
                     " hiding places for " + std::to_string(count) + " pandas; pandas without one stay where they are");
  found_.reserve(count);
  moveAvailablePandas.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Animator* panda = i == 0 ? bossPanda.get() : pandas[i - 1].get();
    if (!panda) continue;
    if (i < hideData.size()) {
      HideData& d = hideData[i];
      d.panda = panda;
      panda->object().setPosition(d.hidePosition);
      SetGroupOrder(panda->object(), d.hideOrder);
    }
    UserInput* in = panda->object().get<UserInput>();
    if (!in) {
      plat::Log::error("LesserPanda_Find: panda " + panda->object().path() + " has no touch area");
      continue;
    }
    // The handler keeps a Ref and tests it, since the panda may be destroyed before a tap comes.
    plat::Ref<Animator> which(panda);
    in->onPressed.add(this, [this, which](const UserInputEventData&) {
      if (which) OnPandaPressed(which.get());
    });
  }
}

void LesserPanda_Find::onDisable() {
  peekLoop_ = {};
  snoreLoop_ = {};
}

void LesserPanda_Find::Activate() {
  GameBase::Activate();
  if (Animator* c = character.get()) c->Play("sleep");
  // Built afresh without the found ones, as AppearPanda can be called before the stage is
  // activated.
  moveAvailablePandas.clear();
  if (bossPanda && !IsFound(bossPanda.get())) moveAvailablePandas.push_back(bossPanda);
  for (const auto& p : pandas)
    if (p && !IsFound(p.get())) moveAvailablePandas.push_back(p);
  peekLoop_ = startSequence(CPeekLoop());
  snoreLoop_ = startSequence(CSnoreLoop());
  LesserPandaSound::Play("lets_find_panda");
}

// A peek starts every 1.5 s but keeps its panda out of the pool for 0.8 + 1.2 + 0.8 + 1.0 = 3.8 s,
// so up to three pandas can be out of the draw together. With few pandas left the pool runs empty
// between peeks.
plat::Task LesserPanda_Find::CPeekLoop() {
  for (;;) {
    // Pandas destroyed meanwhile drop out of the draw.
    moveAvailablePandas.erase(std::remove_if(moveAvailablePandas.begin(), moveAvailablePandas.end(),
                                             [](const plat::Ref<Animator>& r) { return !r; }),
                              moveAvailablePandas.end());
    // Waiting a frame hands control back; a bare continue would spin here forever, since nothing
    // could refill the pool.
    if (moveAvailablePandas.empty()) {
      co_await plat::nextFrame();
      continue;
    }
    plat::Ref<Animator> panda = NuvraExtensionMethod::SelectRandom(moveAvailablePandas);
    StartPeek(panda.get());
    co_await plat::seconds(PEEK_INTERVAL);
  }
}

void LesserPanda_Find::StartPeek(Animator* panda) {
  const HideData* d = DataOf(panda);
  // Removed before the check for a place, so a panda without one is drawn once and then never
  // again.
  RemoveAvailable(panda);
  if (!d) return;  // nowhere to peek from: it waits where it is
  plat::SceneObject* obj = &panda->object();
  plat::Ref<LesserPanda_Find> self(this);
  plat::Ref<Animator> which(panda);
  plat::sequence()
      .append(plat::moveTo(obj, d->hintPosition, PEEK_MOVE_TIME))
      .appendInterval(PEEK_STAY_TIME)
      .append(plat::moveTo(obj, d->hidePosition, PEEK_MOVE_TIME))
      .appendInterval(PEEK_REST_TIME)
      .appendCallback([self, which] {
        // The pool may have been rebuilt during the peek; a second entry would double this panda's
        // chance in the draw.
        if (self && which && !self->IsFound(which.get()) && !Contains(self->moveAvailablePandas, which.get()))
          self->moveAvailablePandas.push_back(which);
      })
      .tag(obj);
}

// The clip is fetched once, so the length waited for is that of the clip played: a 2.5 s snore
// repeats after 3.5 s. Without a clip the loop just tries again after the 1 s gap.
plat::Task LesserPanda_Find::CSnoreLoop() {
  for (;;) {
    auto* audio = Nuvra::Module::Core::AudioController::Instance();
    auto* activator = audio ? audio->GetClipByKey("sleep") : nullptr;
    float length = 0;
    if (activator) {
      Nuvra::Module::Core::AudioClip clip = activator->GetClip();
      if (clip) length = clip->length();
      activator->PlayClip(clip);
    }
    co_await plat::seconds(length + SNORE_GAP);
  }
}

void LesserPanda_Find::OnPandaPressed(Animator* panda) {
  if (IsFound(panda)) return;
  const plat::Vec3 p = panda->object().position();
  // The sparkle uses the position read before AppearPanda starts moving the panda away.
  if (auto* fx = Nuvra::NuvraEffect::Instance()) fx->ShowBling({p.x, p.y}, 1.2f, 1.7f, 0, 1);
  AppearPanda(panda);
  if (auto* in = panda->object().get<UserInput>()) in->setEnabled(false);
}

void LesserPanda_Find::AppearPanda(Animator* panda) {
  if (!panda || IsFound(panda)) return;
  plat::SceneObject* obj = &panda->object();
  // A peek may be under way; left running, it would pull the panda back to its hiding place during
  // the jump.
  plat::killTweens(obj);
  RemoveAvailable(panda);
  // Recorded before the moves begin, so another call for this panda returns at the top and cannot
  // count it twice.
  found_.push_back(panda);

  if (const HideData* d = DataOf(panda)) {
    plat::Ref<Animator> which(panda);
    const int order = d->appearOrder;
    plat::sequence()
        .append(plat::jumpTo(obj, d->appearPosition, 1, 1, 0.5f))
        .appendCallback([which] {
          Animator* a = which.get();
          if (!a) return;
          if (auto* hidden = a->GetAnim("hidden"))
            if (auto* player = hidden->Player()) player->rateScale = 1;
          a->Play("jump");
        })
        .append(plat::moveTo(obj, d->movePosition, 1.5f))
        .link(obj);
    // The drawing order changes 0.25 s in, halfway through the 0.5 s jump, so the panda switches
    // layers in the air and not while still in its hiding place.
    plat::delayedCall(0.25f, [which, order] {
      Animator* a = which.get();
      if (!a) return;
      SetGroupOrder(a->object(), order);
      if (auto* clip = a->object().get<plat::FrameClip>()) clip->setSortingOrder(order);
    }).link(obj);
  }

  // The big panda adds one: with 5 small pandas a find fills 1/6 of the bar and the sixth wins. A
  // panda without a hiding place does not move but still counts.
  const int total = static_cast<int>(pandas.size()) + 1;
  if (auto* s = slider.get()) s->AddProgress(1.0f / static_cast<float>(total), 0.3f);
  ++appearCount;
  if (appearCount >= total) SuccessGame();
}

void LesserPanda_Find::SuccessGame() {
  if (won_) return;
  won_ = true;
  plat::Ref<LesserPanda_Find> self(this);
  // Times run from the win: the howl at 2 s, the waking at 3 s and the end at 5 s. The snoring and
  // peeking loops are stopped at the waking, not at the win.
  plat::sequence()
      .insertCallback(2, [self] {
        if (!self) return;
        if (Animator* b = self->bossPanda.get()) b->Play("howl");
        LesserPandaSound::Play("indian");
      })
      .insertCallback(3, [self] {
        if (!self) return;
        if (Animator* c = self->character.get()) c->Play("wake_up");
        self->peekLoop_.stop();
        self->snoreLoop_.stop();
        LesserPandaSound::Play("surprise_tovik");
        LesserPandaSound::Append("surprise_brell");  // after Tovik, not over him
      })
      .insertCallback(5, [self] {
        if (self) self->Complete();
      })
      .link(&object());
}

bool LesserPanda_Find::IsFound(const Animator* panda) const { return Contains(found_, panda); }

// Judged by distance from the hiding place, with 0.05 allowed for rounding. A panda resting after
// its peek therefore reads as not peeking although it is not yet back in the pool.
bool LesserPanda_Find::IsPeeking(const Animator* panda) const {
  const HideData* d = DataOf(panda);
  if (!d || IsFound(panda)) return false;
  const plat::Vec3 p = panda->object().position();
  return (p - d->hidePosition).length() > 0.05f;
}

const HideData* LesserPanda_Find::DataOf(const Animator* panda) const {
  // Null has to be turned away first: a place that got no panda holds an empty Ref, which would
  // match it.
  if (!panda) return nullptr;
  for (const HideData& d : hideData)
    if (d.panda.get() == panda) return &d;
  return nullptr;
}

void LesserPanda_Find::RemoveAvailable(const Animator* panda) {
  moveAvailablePandas.erase(std::remove_if(moveAvailablePandas.begin(), moveAvailablePandas.end(),
                                           [panda](const plat::Ref<Animator>& r) { return r.get() == panda; }),
                            moveAvailablePandas.end());
}

}  // namespace Bramblecove
