/*
 * Drives CustomUIButton and AutoScaleButton with simulated touches on an overlay canvas and checks
 * their callbacks, looks and sounds. The fixture writes a short silent WAV under a temporary root
 * that Resources reads from, and builds a button whose three callbacks append to a shared log, so
 * a test can compare the order of events as one list. Two kinds of time are kept apart:
 * h.clock().advanceMs moves the clock without running a frame, which the repeat-tap rule needs,
 * while stepFrames and stepSeconds run frames and let animations progress.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/input/AutoScaleButton.h"
#include "app/input/CustomUIButton.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Resources.h"
#include "tests/app/input/InputFixture.h"

using namespace Nuvra::Module::Core;
using plat::Vec2;

namespace {

// A mono 16-bit WAV of the given length, silent.
std::string silentWav(float seconds, int rate = 8000) {
  // Appends the lowest byte first, the order a RIFF file needs whatever the host's own byte order.
  // The rate 8000 (0x1F40) in four bytes becomes 40 1F 00 00.
  auto put = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The cast drops a part sample. For 0.2 s at 8000 Hz this gives 1600 samples, or 3200 bytes of
  // sound.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::string s = "RIFF";
  // The RIFF size leaves out the 8 bytes up to and including itself: 36 bytes of remaining headers
  // plus the data, so 3236 for 1600 samples.
  put(s, 36 + samples * 2, 4);
  s += "WAVEfmt ";
  put(s, 16, 4);
  put(s, 1, 2);
  put(s, 1, 2);
  put(s, rate, 4);
  // Bytes per second: one channel of two-byte samples, so 16000 at the default rate. It has to
  // agree with the rate before it and the block size of 2 after it.
  put(s, rate * 2, 4);
  put(s, 2, 2);
  put(s, 16, 2);
  s += "data";
  put(s, samples * 2, 4);
  s.append(samples * 2, '\0');
  return s;
}

class Buttons : public inputtest::InputTest {
 protected:
  // The middle of the fixture's 1920 x 1080 output. A 200 x 100 button here covers x 860 to 1060
  // and y 490 to 590, so the point below misses it.
  const Vec2 centre{960, 540};
  const Vec2 outside{100, 100};
  std::vector<std::string> log;
  std::filesystem::path root;

  Buttons() {
    // The process id keeps test processes that run at the same time from deleting each other's
    // sound file.
    root = std::filesystem::temp_directory_path() / ("input_buttons_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "PopupResources/Sound");
    std::ofstream(root / "PopupResources/Sound/DefaultButton.wav", std::ios::binary) << silentWav(0.2f);
    plat::registerAudioClipKind();
    plat::Resources::setRoots({root});
  }
  ~Buttons() override {
    // Resources lets go of the root before the directory is deleted.
    plat::Resources::resetForTests();
    std::filesystem::remove_all(root);
  }

  // A 200 x 100 button at the screen's centre, set up as a scene file would:
  // fields first, then activated.
  CustomUIButton* button(bool basedScale = false) {
    plat::Image* img = uiImage("Button", centre, {200, 100});
    // uiImage returns an object that is already active, so it is switched off here; otherwise the
    // button would come alive before scaleTarget and isBasedScale are set.
    img->object().setActive(false);
    auto* b = img->object().add<CustomUIButton>();
    b->scaleTarget = img;
    b->isBasedScale = basedScale;
    b->onPress.add([this] { log.push_back("press"); });
    b->onRelease.add([this] { log.push_back("release"); });
    b->onComplete.add([this] { log.push_back("complete"); });
    img->object().setActive(true);
    return b;
  }
  void tap(Vec2 at) {
    // No frame runs between the two calls, so a tap takes no time on either clock.
    in().touchDown(0, at);
    in().touchUp(0, at);
  }
  // Reads the rectangle, which shows the squeeze of a button with isBasedScale off. With it on the
  // rectangle keeps its size and localScale has to be read instead.
  Vec2 size(CustomUIButton* b) { return b->scaleTarget->object().get<plat::UIRect>()->sizeDelta(); }
  std::size_t soundObjects() {
    std::size_t n = 0;
    for (plat::SceneObject* o : world().rootObjects(world().activeScene()))
      n += o->name() == CustomUIButton::SOUND_OBJECT_NAME && !o->isDestroying();
    return n;
  }

  plat::AudioSystem audio{world()};
};

using Lines = std::vector<std::string>;

// The taps fall at 0, 400 and 1100 ms. The third is accepted although it comes just 700 ms after
// the refused one.
TEST_F(Buttons, ARapidSecondTapIsRefusedOnTheWallClock) {
  CustomUIButton* b = button();
  tap(centre);
  EXPECT_EQ(log, (Lines{"press", "release", "complete"}));
  EXPECT_EQ(soundObjects(), 1u);
  ASSERT_TRUE(b->audioSource);
  EXPECT_TRUE(b->audioSource->isPlaying());

  h.clock().advanceMs(400);
  world().time.timeScale = 0;  // the refusal window does not follow the game's clock
  tap(centre);
  EXPECT_EQ(log.size(), 4u);  // only the release: nothing was pressed
  EXPECT_EQ(log.back(), "release");
  EXPECT_EQ(h.log().count(CustomUIButton::RAPID_TAP_LOG), 1u);
  EXPECT_EQ(soundObjects(), 1u);

  h.clock().advanceMs(700);  // 1100 ms after the first
  tap(centre);
  EXPECT_EQ(log, (Lines{"press", "release", "complete", "release", "press", "release", "complete"}));
  // The refused tap made no sound object, so these two belong to the first and third taps.
  EXPECT_EQ(soundObjects(), 2u);

  // Each sound object goes once its sound (0.2 s) and one more second are over,
  // on real time: the game is still paused.
  h.stepFrames(30);
  EXPECT_EQ(soundObjects(), 2u);
  h.stepFrames(30);
  EXPECT_EQ(soundObjects(), 0u);
}

TEST_F(Buttons, SlidingOffReleasesTheLookWithoutCompleting) {
  CustomUIButton* b = button();
  EXPECT_EQ(b->OriginTargetSize(), (Vec2{200, 100}));
  in().touchDown(0, centre);
  // Long enough for the squeeze to finish at 0.8 of 200 x 100, which is 160 x 80.
  h.stepSeconds(0.35f);
  EXPECT_NEAR(size(b).x, 160, 0.5f);
  EXPECT_NEAR(size(b).y, 80, 0.5f);
  in().touchMove(0, outside);  // leaves: back to the released look at once
  h.stepSeconds(0.35f);
  EXPECT_NEAR(size(b).x, 200, 0.5f);
  in().touchUp(0, outside);
  // Read after the lift, so it shows one release for leaving and lifting together, and no
  // completion.
  EXPECT_EQ(log, (Lines{"press", "release"}));
  EXPECT_FALSE(b->IsPressed());
}

TEST_F(Buttons, CompletionComesBeforeTheReleaseAnimation) {
  CustomUIButton* b = button();
  std::vector<Vec2> sizeAtComplete;
  // The size has to be sampled inside the callback, since by the time a later frame has run the
  // release animation would have changed it.
  b->onComplete.add([&] { sizeAtComplete.push_back(size(b)); });
  in().touchDown(0, centre);
  h.stepSeconds(0.4f);
  in().touchUp(0, centre);
  ASSERT_EQ(sizeAtComplete.size(), 1u);
  EXPECT_NEAR(sizeAtComplete[0].x, 160, 0.5f);  // still the pressed look
  h.stepSeconds(0.4f);
  EXPECT_NEAR(size(b).x, 200, 0.5f);
}

TEST_F(Buttons, AOnceButtonCompletesOncePerEnabling) {
  CustomUIButton* b = button();
  b->once = true;
  for (int i = 0; i < 2; ++i) {
    tap(centre);
    // Waits out the repeat-tap window, so the second tap is held back by the once rule and not by
    // the window.
    h.clock().advanceMs(1100);
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
  EXPECT_TRUE(b->PlayedOnce);
  // Switching the object off and on again clears PlayedOnce, which lets the next tap complete.
  b->object().setActive(false);
  b->object().setActive(true);
  EXPECT_FALSE(b->PlayedOnce);
  tap(centre);
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 2);
}

TEST_F(Buttons, ScaleBasedSqueezeCentresThePivotWhileItRuns) {
  CustomUIButton* b = button(true);
  auto* rect = b->scaleTarget->object().get<plat::UIRect>();
  // A corner pivot differs from the centre, so both the temporary change and the restoring of the
  // old value can be seen.
  rect->setPivot({0, 0});
  in().touchDown(0, centre);
  EXPECT_EQ(rect->pivot(), (Vec2{0.5f, 0.5f}));
  h.stepSeconds(0.35f);
  EXPECT_NEAR(b->scaleTarget->object().localScale().x, 0.8f, 1e-3f);
  EXPECT_EQ(rect->pivot(), (Vec2{0, 0}));
  EXPECT_EQ(size(b), (Vec2{200, 100}));  // the rectangle is left alone
  in().touchUp(0, centre);
  // Still inside the release animation, so the pivot is centred again; the next 0.3 s finish it
  // and bring the corner back.
  h.stepSeconds(0.1f);
  EXPECT_EQ(rect->pivot(), (Vec2{0.5f, 0.5f}));
  h.stepSeconds(0.3f);
  EXPECT_NEAR(b->scaleTarget->object().localScale().x, 1, 1e-3f);
  EXPECT_EQ(rect->pivot(), (Vec2{0, 0}));
}

TEST_F(Buttons, ANonInteractableButtonIgnoresEverything) {
  CustomUIButton* b = button();
  // Set after activation, which shows that the flag is consulted at the time of the touch.
  b->Interactouble = false;
  tap(centre);
  h.stepSeconds(0.2f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(soundObjects(), 0u);
  EXPECT_EQ(size(b), (Vec2{200, 100}));
}

TEST_F(Buttons, AMissingSoundOnlySkipsTheSound) {
  std::filesystem::remove(root / "PopupResources/Sound/DefaultButton.wav");
  CustomUIButton* b = button();
  tap(centre);
  // A failed sound load must not cut the press short: all three callbacks still run, and
  // audioSource stays empty.
  EXPECT_EQ(log, (Lines{"press", "release", "complete"}));
  EXPECT_EQ(soundObjects(), 0u);
  EXPECT_FALSE(b->audioSource);
}

TEST_F(Buttons, AutoScaleButtonGrowsShrinksAndGrowsAgain) {
  plat::Image* img = uiImage("Grow", centre, {200, 100});
  auto* a = img->object().add<AutoScaleButton>();
  std::vector<std::string> states;
  a->onStateChanged.add([&](ButtonState::EButtonState p, ButtonState::EButtonState c) {
    // Stores the previous and the new state as numbers, so one string holds a whole transition
    // such as 0->1.
    states.push_back(std::to_string(static_cast<int>(p)) + "->" + std::to_string(static_cast<int>(c)));
  });
  auto scale = [&] { return img->object().localScale().x; };
  in().touchDown(0, centre);
  // A single frame must land strictly between 1 and 1.2, which proves the growth is gradual and
  // not a jump.
  h.stepFrames(1);
  EXPECT_GT(scale(), 1.0f);
  EXPECT_LT(scale(), 1.2f);
  h.stepSeconds(0.1f);
  EXPECT_NEAR(scale(), 1.2f, 1e-3f);
  in().touchMove(0, outside);
  h.stepSeconds(0.1f);
  EXPECT_NEAR(scale(), 1.0f, 1e-3f);
  // The finger never left the screen; coming back over the button is enough to grow it again.
  in().touchMove(0, centre);
  h.stepSeconds(0.1f);
  EXPECT_NEAR(scale(), 1.2f, 1e-3f);
  in().touchUp(0, centre);
  h.stepSeconds(0.1f);
  EXPECT_NEAR(scale(), 1.0f, 1e-3f);
  // One transition for each of down, slide off, slide back and lift, with no repeats while the
  // finger rests.
  EXPECT_EQ(states, (Lines{"0->1", "1->0", "0->1", "1->0"}));
}

}  // namespace
