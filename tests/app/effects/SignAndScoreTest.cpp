/*
 * Steps a simulated world frame by frame to check three score effects: signs that fade in, jitter
 * and remove themselves, a text that formats a number, and a popup with stars and a score. The
 * sign and popup tests watch objects through plat::ObjectRef, which turns false once its object is
 * destroyed. The number patterns are checked without a world, as plain calls with a table of
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/effects/Popup_Score.h"
#include "app/effects/ScoreTextUI.h"
#include "app/effects/Sign.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/modules/popup/PopupFixture.h"

using namespace Nuvra::Module::Core;

namespace {

class SignTest : public popuptest::AppUiTest {
 protected:
  SignTest() { h.stepFrames(1); }
  int wrongPlays() { return static_cast<int>(audio.playCount("Sound/Sfx/wrong")); }
};

TEST_F(SignTest, TwoSignsOfOneFrameAnimateApartAndEachRemovesItself) {
  Sign* a = Sign::CreateSignObject();
  Sign* b = Sign::CreateSignObject();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->object().setPosition({-2, 1, 0});
  b->object().setPosition({3, -1, 0});
  b->object().setLocalScale({0.7f, 0.7f, 1});
  // Taken while both signs are alive: after they remove themselves the raw pointers may no longer
  // be used, while these refs can still be asked.
  plat::ObjectRef ra(&a->object()), rb(&b->object());
  auto* sa = a->get<plat::Sprite>();
  auto* sb = b->get<plat::Sprite>();
  h.stepFrames(1);
  EXPECT_LT(sa->color.a, 1.0f);
  bool moved = false;
  for (int i = 0; i < 5; ++i) {
    h.stepFrames(1);
    // Gathered over five frames, because a single frame could find the jittering sign back at its
    // starting x.
    moved = moved || a->object().position().x != -2.0f;
    EXPECT_NEAR(a->object().position().x, -2.0f, 0.11f);
    EXPECT_NEAR(b->object().position().x, 3.0f, 0.11f) << "each where its caller put it";
  }
  EXPECT_TRUE(moved) << "it jitters sideways";
  EXPECT_FLOAT_EQ(sa->color.a, 1);
  EXPECT_FLOAT_EQ(sb->color.a, 1);
  EXPECT_EQ(b->object().position().y, -1.0f);
  EXPECT_EQ(wrongPlays(), 2);
  h.stepSeconds(0.4f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
}

TEST_F(SignTest, VibrateAndSoundCanBeSwitchedOff) {
  Sign* still = Sign::CreateSignObject();
  still->vibrate = false;
  still->playClip = false;
  still->object().setPosition({1, 1, 0});
  std::vector<float> xs;
  for (int i = 0; i < 10; ++i) {
    h.stepFrames(1);
    if (plat::ObjectRef(&still->object())) xs.push_back(still->object().position().x);
  }
  // Compared without a tolerance: with vibrate off, nothing may write x at all.
  for (float x : xs) EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(wrongPlays(), 0);
}

TEST(ScoreFormat, ZeroesPadHashesAreOptionalAndLargeNumbersAreWrittenInFull) {
  struct Case {
    const char* pattern;
    int value;
    const char* want;
  };
  // Digits fill the placeholders from the right, so 123 in "00:00" puts 23 after the colon and a
  // padded 01 before it. Digits beyond the pattern go in at its first placeholder: 12 in "0 pts"
  // gives "12 pts". A backslash makes the next 0 literal, so 4 in "\0 00" gives "0 04".
  const Case cases[] = {
      {"000", 7, "007"},     {"000", 75, "075"},   {"000", 100, "100"}, {"000", 1234, "1234"},
      {"0", 0, "0"},         {"", 42, "42"},       {"#", 0, ""},        {"##0", 5, "5"},
      {"00", -3, "-03"},     {"x 00", 5, "x 05"},  {"0 pts", 12, "12 pts"}, {"\\0 00", 4, "0 04"},
      {"00:00", 123, "01:23"}, {"score", 9, "score"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreTextUI::FormatNumber(c.value, c.pattern), c.want) << c.pattern << " " << c.value;
}

class ScoreTest : public popuptest::AppUiTest {};

TEST_F(ScoreTest, ScoreTextWritesPrefixAndNumberWhenShownAndOnEachChange) {
  // Built inactive so that the fields are set before the component is first enabled; the text must
  // then appear without a SetScore call.
  plat::SceneObject* o = world().createInactiveObject("Fish");
  auto* text = o->add<plat::Text>();
  auto* s = o->add<ScoreTextUI>();
  s->scoreText = text;
  s->prefixFormat = "x ";
  s->format = "00";
  s->score = 3;
  o->setActive(true);
  h.stepFrames(1);
  EXPECT_EQ(text->text, "x 03");
  s->SetScore(12);
  EXPECT_EQ(text->text, "x 12");
  // The pattern comes first and the prefix second. The stored 12 is written again at once, now as
  // "012" with the old "x " gone.
  s->SetFormat("000", "");
  EXPECT_EQ(text->text, "012");
}

TEST_F(ScoreTest, ScorePopupPopsInShowsStarsAndScoreAndItsButtonCloses) {
  auto t = plat::Resources::load<plat::Template>("ScorePopup");
  ASSERT_TRUE(t);
  plat::SceneObject* canvas = world().createObject("Canvas");
  canvas->add<plat::UIRect>();
  canvas->add<plat::Canvas>();
  plat::SceneObject* o = plat::instantiate(*t, canvas);
  plat::ObjectRef ref(o);
  auto* p = o->get<Popup_Score>();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->stars.size(), 3u);
  bool went = false;
  p->SetButtonAction(0, [&] { went = true; });
  // The panel pops in from 0.7, already on the first frame drawn; the dim stays over the whole canvas.
  plat::SceneObject* panel = o->find("Panel");
  ASSERT_NE(panel, nullptr);
  // Read before any frame is stepped, so the small starting scale must already be set while the
  // popup is being instantiated.
  EXPECT_FLOAT_EQ(panel->localScale().x, 0.7f);
  h.stepFrames(1);
  EXPECT_LT(panel->localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(o->localScale().x, 1);
  h.stepSeconds(0.35f);
  EXPECT_FLOAT_EQ(panel->localScale().x, 1);

  struct Case {
    int score, stars;
    const char* shown;
  };
  // The star counts go 0, 2, 3, 1, so the last case also proves that stars lit earlier are
  // switched off again.
  for (const Case c : {Case{7, 0, "007"}, Case{75, 2, "075"}, Case{100, 3, "100"}, Case{1000, 1, "1000"}}) {
    p->SetScore(c.score);
    p->SetStar(c.stars);
    EXPECT_EQ(p->scoreText->text, c.shown);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->stars[i]->activeSelf(), i < c.stars) << c.stars << " star " << i;
  }

  tap(p->buttons[0]->object());
  h.stepFrames(1);
  EXPECT_TRUE(went);
  EXPECT_FALSE(ref) << "every popup button closes it";
}

}  // namespace
