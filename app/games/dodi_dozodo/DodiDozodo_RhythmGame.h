#pragma once
#include <string>
#include <vector>

#include "app/flow/GameBase.h"
#include "app/kits/rhythm/RhythmGameBase.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Resources.h"

namespace plat {
class AudioSource;
class Picture;
class Sprite;
}  // namespace plat
namespace Nuvra::Module::Core {
class RhythmGame;
class Popup_Score;
class Timer;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

// The dance: four lanes on the rhythm kit to the song "mangotwist", judged
// notes with effects and texts, and a score popup whose button ends the stage.
class DodiDozodo_RhythmGame : public Nuvra::Module::Core::GameBase {
 public:
  using ESuccessType = Nuvra::Module::Core::RhythmGameBase::ESuccessType;
  static constexpr const char* TUTORIAL_TAG = "tutorial";
  static constexpr float SCORE_DELAY = 4;
  static constexpr float LANE_FADE_TIME = 0.1f;

  plat::Ref<Nuvra::Module::Core::RhythmGame> game;
  std::vector<plat::Ref<plat::Sprite>> lineBackImgs;
  plat::Asset<plat::Picture> perfectTxtSpr;
  plat::Asset<plat::Picture> niceTxtSpr;
  // The same texts in Korean; without them the Korean build shows the two above.
  plat::Asset<plat::Picture> perfectTxtSprKorean;
  plat::Asset<plat::Picture> niceTxtSprKorean;
  plat::Ref<plat::Sprite> txtRender;
  plat::ObjectRef perfectEffectTemplate;
  plat::ObjectRef goodEffectTemplate;
  plat::ObjectRef missEffectTemplate;
  plat::Ref<Nuvra::Module::Core::Popup_Score> scoreUI;
  plat::Ref<plat::AudioSource> aud;
  std::vector<plat::ObjectRef> tutorialObjects;
  plat::ObjectRef tutorialBananas;
  plat::ObjectRef tutorialHand;
  int targetBpm = 140;
  float sync = 0.5f;

  std::string xmlChaeboFileName = "chaebo_mangotwist_lite";
  float txtShowTime = 1.5f;
  int totalNoteCount = 0;
  int successCount = 0;
  bool isTutorial = false;
  // Off (the easiest assist level): a note that passes untapped shows no miss.
  bool showMisses = true;

  // successCount of totalNoteCount as a whole percentage, in single precision
  // and truncated; 0 without notes.
  static int Score(int successCount, int totalNoteCount);
  static int Stars(int score);

  void Activate() override;
  void SuccessGame();
  void OnPressedTutorialInput();
  void OnPressedCharacter(int lineIndex);
  void OnReleasedCharacter(int lineIndex);
  bool ScoreShown() const { return scoreShown_; }
  int LastScore() const { return lastScore_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void OnNoteStateChanged(plat::SceneObject* note, ESuccessType state);
  void OnGameComplete();
  void ShowJudgementText(const plat::Asset<plat::Picture>& picture);
  void ShowEffect(const plat::ObjectRef& tmpl, plat::Vec3 at);
  void FadeLane(int lineIndex, float alpha);
  void Play(const std::string& key);

  plat::Ref<Nuvra::Module::Core::Timer> txtTimer_;
  plat::Connections subscriptions_;
  bool songStarted_ = false;
  bool ended_ = false;
  bool scoreShown_ = false;
  int lastScore_ = -1;
};

}  // namespace Bramblecove
