/*
 * Runs a rhythm stage in three phases. Activate() shows the tutorial, and OnPressedTutorialInput()
 * ends it, sets up the song, loads the chart and starts the rhythm kit. During the song, presses
 * go to the kit by lane, and its judgements come back through OnNoteStateChanged as effects, text
 * and a growing successCount. When the kit reports the end, SuccessGame() follows after a pause,
 * turns successCount and totalNoteCount into a score and stars, and leaves completion to the
 * popup's button.
 */
#include "app/games/dodi_dozodo/DodiDozodo_RhythmGame.h"

#include <cstdio>

#include "app/audio/AudioController.h"
#include "app/audio/SoundManager.h"
#include "app/core/GameManager.h"
#include "app/flow/GameSceneController.h"
#include "app/timers/Timer.h"
#include "app/effects/NuvraEffect.h"
#include "app/effects/Popup_Score.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneError.h"
#include "platform/tween/Tweens.h"

namespace Bramblecove {

using namespace Nuvra::Module::Core;

namespace {
// Indexed by the lane number that OnPressedCharacter receives, so the order here must match the
// lanes.
constexpr const char* kLaneSounds[4] = {"oskit", "tovik", "brell", "monkey"};
constexpr float kEffectTime = 0.5f;

// Only the alpha channel is tweened, so the black in the target colour never reaches the sprite.
plat::Tween FadeSprite(plat::Sprite* s, float alpha, float duration) {
  return plat::tweenColor(
      s, [](const plat::Sprite& x) { return x.color; }, [](plat::Sprite& x, plat::Color c) { x.color = c; },
      plat::Color{0, 0, 0, alpha}, duration, plat::kAxisW);
}
}  // namespace

int DodiDozodo_RhythmGame::Score(int success, int total) {
  // A chart that was never loaded leaves the total at 0; this avoids dividing by it.
  if (total <= 0) return 0;
  // Single precision on purpose: 29 of 100 reads 29 here, 28 in double.
  const float ratio = static_cast<float>(success) / static_cast<float>(total);
  // volatile makes the product a stored float, so no extra precision survives into the cast. The
  // cast cuts off the fraction: 2 of 3 gives 66, not 67.
  const volatile float percent = ratio * 100.0f;
  return static_cast<int>(percent);
}

// Both limits belong to the higher rank: 29 gives one star, 30 and 89 give two, 90 gives three.
// Even a score of 0 earns one.
int DodiDozodo_RhythmGame::Stars(int score) {
  if (score >= 90) return 3;
  if (score < 30) return 1;
  return 2;
}

void DodiDozodo_RhythmGame::Play(const std::string& key) {
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(key);
}

void DodiDozodo_RhythmGame::onCreate() {
  // Scene files cannot name an audio source: without one the stage brings its
  // own, and the rhythm kit plays and pauses the song through it.
  if (!aud) aud = object().add<plat::AudioSource>();
  if (RhythmGame* g = game.get())
    if (!g->music) g->music = aud;
  plat::Sprite* txt = txtRender.get();
  if (!txt) return;
  Timer* t = txt->object().get<Timer>();
  if (!t) t = txt->object().add<Timer>();
  t->maxTime = txtShowTime;
  t->ResetTimer();
  plat::Ref<plat::Sprite> render = txtRender;
  // The callback holds a reference to the sprite and not to the stage, and does nothing once the
  // sprite is gone. ShowJudgementText starts the timer for each text.
  t->timeEndCallback.add([render] {
    if (plat::Sprite* s = render.get()) s->object().setActive(false);
  });
  txtTimer_ = t;
}

void DodiDozodo_RhythmGame::onEnable() {
  RhythmGame* g = game.get();
  if (!g) return;
  subscriptions_ +=
      g->noteStateChanged.connect([this](plat::SceneObject* note, ESuccessType s) { OnNoteStateChanged(note, s); });
  subscriptions_ += g->gameComplete.connect([this] { OnGameComplete(); });
}

void DodiDozodo_RhythmGame::onDisable() {
  subscriptions_.reset();
}

void DodiDozodo_RhythmGame::Activate() {
  GameBase::Activate();
  Play("lets_dance");
  if (AudioController* audio = AudioController::Instance()) audio->AppendClipByKey("touch_note");
  isTutorial = true;
  plat::SceneObject* hand = tutorialHand.get();
  if (hand) hand->setActive(false);
  plat::ObjectRef handRef = tutorialHand;
  auto seq = plat::sequence();
  if (plat::SceneObject* bananas = tutorialBananas.get())
    seq.append(plat::moveYTo(bananas, -2.5f, 1).relative());
  // The hand appears only after the bananas have slid into place, or straight away when there are
  // none. The tag lets an early tap cancel the whole sequence.
  seq.appendCallback([handRef] {
       if (plat::SceneObject* h = handRef.get()) h->setActive(true);
     })
      .tag(TUTORIAL_TAG);
  for (auto& o : tutorialObjects)
    if (plat::SceneObject* obj = o.get()) obj->setActive(true);
}

void DodiDozodo_RhythmGame::OnPressedTutorialInput() {
  // A second press must not load the chart and start the song again.
  if (!isTutorial) return;
  if (plat::SceneObject* hand = tutorialHand.get())
    if (Nuvra::NuvraEffect* fx = Nuvra::NuvraEffect::Instance()) fx->ShowBling(hand->position().xy(), 1.2f, 1.7f, 0, 1);
  // Killed before the tutorial is put away; otherwise a tap during the slide would leave the
  // callback pending, and the hand would pop up in the middle of the dance.
  plat::killTweens(TUTORIAL_TAG);
  isTutorial = false;
  for (auto& o : tutorialObjects)
    if (plat::SceneObject* obj = o.get()) obj->setActive(false);

  SoundManager* sm = SoundManager::Instance();
  if (sm) sm->StopBGM();
  AudioController* audio = AudioController::Instance();
  AudioClipActivator* song = audio ? audio->GetClipByKey("mangotwist") : nullptr;
  if (plat::AudioSource* source = aud.get()) {
    // The song stands in for the background music, so it follows the music
    // settings and ducks under the friends' voices like the music does.
    if (sm) source->setVolume(sm->IsMuteBgm() ? 0.0f : sm->BgmVolume());
    source->setBus(plat::AudioBus::Music);
    if (song) source->setClip(song->GetClip());
    else plat::Log::error("DodiDozodo_RhythmGame: no sound \"mangotwist\"; the dance plays without music");
  }
  RhythmGame* g = game.get();
  if (!g) {
    plat::Log::error("DodiDozodo_RhythmGame: no rhythm game");
    return;
  }
  g->LoadChaebo(xmlChaeboFileName, targetBpm, sync);
  if (g->rhythmGameBase().notes.empty()) {
    // Nothing to dance to: a song without a note to tap is no game.
    Nuvra::Module::Core::GameSceneController::LeaveBrokenScene("DodiDozodo_RhythmGame: the chart \"" +
                                                               xmlChaeboFileName + "\" has no notes to dance to");
    return;
  }
  g->Play();
  songStarted_ = true;
  // Notes the child misses stay in this total, so they lower the score. It remains 0 if one of the
  // early returns above was taken.
  totalNoteCount = static_cast<int>(g->rhythmGameBase().notes.size());
}

void DodiDozodo_RhythmGame::OnPressedCharacter(int lineIndex) {
  if (RhythmGame* g = game.get()) g->ClickLine(lineIndex);
  // Only four lanes have a voice. FadeLane makes its own range check, against the number of lane
  // images.
  if (lineIndex >= 0 && lineIndex < 4) Play(kLaneSounds[lineIndex]);
  FadeLane(lineIndex, 1);
}

void DodiDozodo_RhythmGame::OnReleasedCharacter(int lineIndex) { FadeLane(lineIndex, 0); }

void DodiDozodo_RhythmGame::FadeLane(int lineIndex, float alpha) {
  if (lineIndex < 0 || lineIndex >= static_cast<int>(lineBackImgs.size())) return;
  plat::Sprite* img = lineBackImgs[static_cast<std::size_t>(lineIndex)].get();
  if (!img) return;
  // A quick release can come while the press is still fading in. Without this, two tweens would
  // pull the same alpha towards 1 and 0; the tag below is what makes the running one findable.
  plat::killTweens(img);
  FadeSprite(img, alpha, LANE_FADE_TIME).tag(img);
}

void DodiDozodo_RhythmGame::ShowEffect(const plat::ObjectRef& tmpl, plat::Vec3 at) {
  plat::SceneObject* source = tmpl.get();
  if (!source) return;
  plat::Placement where;
  where.parent = &object();
  where.position = at;
  plat::SceneObject* copy = nullptr;
  // A failed copy costs only this one effect: it is logged and the dance goes on.
  try {
    copy = plat::copyObject(*source, where);
  } catch (const plat::SceneError& e) {
    plat::Log::error(std::string("DodiDozodo_RhythmGame: cannot copy an effect: ") + e.what());
    return;
  }
  // The template may be kept inactive in the scene, so the copy is switched on explicitly.
  copy->setActive(true);
  // The effect's own short life: it swells a little and goes.
  plat::Vec3 s = copy->localScale();
  plat::scaleTo(copy, s * 1.4f, kEffectTime).link(copy);
  // The fade lasts exactly as long as the copy lives, so it is invisible by the time it is
  // destroyed.
  if (auto* sprite = copy->get<plat::Sprite>()) FadeSprite(sprite, 0, kEffectTime).link(copy);
  plat::ObjectRef ref(copy);
  plat::delayedCall(kEffectTime, [ref] {
    if (plat::SceneObject* o = ref.get()) plat::World::current().destroy(o);
  }).link(copy);
}

void DodiDozodo_RhythmGame::ShowJudgementText(const plat::Asset<plat::Picture>& picture) {
  plat::Sprite* txt = txtRender.get();
  if (!txt) return;
  if (Timer* t = txtTimer_.get()) t->StartTimer();
  txt->setPicture(picture);
  txt->object().setActive(true);
  if (plat::SceneObject* parent = txt->object().parent()) {
    plat::killTweens(parent);
    // The shared pop-in (0.7 → 1 over 0.3 s, out-back), tagged so the next text can cut it short.
    parent->setLocalScale({0.7f, 0.7f, 1});
    plat::scaleTo(parent, plat::Vec3(1, 1, 1), 0.3f).ease(plat::Ease::OutBack).tag(parent);
  }
}

void DodiDozodo_RhythmGame::OnNoteStateChanged(plat::SceneObject* note, ESuccessType state) {
  // Without a note object the effect appears at the stage's own position.
  const plat::Vec3 at = note ? note->position() : object().position();
  switch (state) {
    case ESuccessType::Perfect: ShowEffect(perfectEffectTemplate, at); break;
    case ESuccessType::Good: ShowEffect(goodEffectTemplate, at); break;
    case ESuccessType::Miss:
      if (showMisses) ShowEffect(missEffectTemplate, at);
      break;
    case ESuccessType::None: break;
  }
  const bool korean = GameManager::Language() == ELanguage::Korean;
  auto pick = [korean](const plat::Asset<plat::Picture>& english, const plat::Asset<plat::Picture>& kor) {
    // The Korean picture needs both the language and an assigned picture; if either is lacking,
    // the English one is shown.
    return korean && kor ? kor : english;
  };
  if (state == ESuccessType::Perfect) ShowJudgementText(pick(perfectTxtSpr, perfectTxtSprKorean));
  else if (state == ESuccessType::Good) ShowJudgementText(pick(niceTxtSpr, niceTxtSprKorean));
  // Perfect and good count alike and differ only in what is shown. With 20 perfect and 9 good out
  // of 40 notes the score is 72, which gives two stars.
  if (state == ESuccessType::Perfect || state == ESuccessType::Good) ++successCount;
}

void DodiDozodo_RhythmGame::OnGameComplete() {
  // A repeated end signal must not schedule a second score.
  if (ended_) return;
  ended_ = true;
  plat::Ref<DodiDozodo_RhythmGame> self(this);
  plat::delayedCall(SCORE_DELAY, [self] {
    if (self) self->SuccessGame();
  }).link(&object());
}

void DodiDozodo_RhythmGame::SuccessGame() {
  // This method can also be called by name from a scene, so it needs its own guard besides the one
  // in OnGameComplete.
  if (scoreShown_) return;
  scoreShown_ = true;
  Play("score");
  const int score = Score(successCount, totalNoteCount);
  const int stars = Stars(score);
  lastScore_ = score;
  if (totalNoteCount <= 0) plat::Log::error("DodiDozodo_RhythmGame: the chart had no notes; the score is 0");
  char line[128];
  std::snprintf(line, sizeof line, "DodiDozodo_RhythmGame: score %d (%d of %d notes), %d star%s", score, successCount,
                totalNoteCount, stars, stars == 1 ? "" : "s");
  plat::Log::info(line);
  Popup_Score* popup = scoreUI.get();
  if (!popup) {
    // Nothing to press: the dance would never end.
    plat::Log::error("DodiDozodo_RhythmGame: no score popup; the stage ends without it");
    Complete();
    return;
  }
  // An active popup under an inactive parent would stay hidden, and with it the button that ends
  // the stage.
  if (plat::SceneObject* parent = popup->object().parent()) parent->setActive(true);
  plat::Ref<DodiDozodo_RhythmGame> self(this);
  popup->SetButtonAction(0, [self] {
    // The button may be pressed more than once, but the stage completes only once; a press after
    // the stage is gone does nothing.
    if (self && !self->IsComplete()) self->Complete();
  });
  popup->object().setActive(true);
  popup->SetScore(score);
  popup->SetStar(stars);
}

}  // namespace Bramblecove
