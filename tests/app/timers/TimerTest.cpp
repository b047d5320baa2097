/*
 * Checks the countdown timer, its event trigger and its text, and the shake component, by stepping
 * the world in frames of 1/30 s. A running timer lowers CurTime from maxTime; at zero it calls
 * timeEndCallback once, refills CurTime and stops. The trigger and the text only watch that timer.
 * Timer and shake both follow scaled time, so a time scale of zero holds them still.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/timers/Shake.h"
#include "app/timers/Timer.h"
#include "app/timers/TimerEventTrigger.h"
#include "app/timers/TimerUI.h"
#include "platform/ui/Text.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;

namespace {

class TimerTest : public testkit::ShellTest {
 protected:
  plat::SceneObject* obj = world().createObject("Timed");
  Timer* timer = obj->add<Timer>();
};

TEST_F(TimerTest, CountdownEndsOnceInTheFrameItReachesZeroAndRestsStopped) {
  timer->maxTime = 3;
  std::vector<int> endFrames;
  int frame = 0;
  timer->timeEndCallback.add([&] { endFrames.push_back(frame); });
  timer->StartTimer();
  float lastSeen = timer->CurTime;
  for (frame = 1; frame <= 120; ++frame) {
    h.stepFrames(1);
    // The callback runs inside stepFrames, so lastSeen stops changing in the ending frame and
    // keeps the value from the frame before.
    if (endFrames.empty()) lastSeen = timer->CurTime;
  }
  ASSERT_EQ(endFrames.size(), 1u);
  // 3 s at 30 frames per second is 90 frames; one frame either way allows for rounding in the
  // summed steps.
  EXPECT_NEAR(endFrames[0], 90, 1);
  EXPECT_GT(lastSeen, 0.0f) << "the frame before the end still had time left";
  EXPECT_FALSE(timer->IsRunning);
  EXPECT_FLOAT_EQ(timer->CurTime, 3.0f);
  EXPECT_FLOAT_EQ(timer->Progress(), 0.0f);
}

TEST_F(TimerTest, ShortenedFirstCycleAndManualTicks) {
  timer->maxTime = 10;
  int ends = 0;
  timer->timeEndCallback.add([&] { ++ends; });
  timer->StartTimer();
  // 0.1 s is about three frames. Checking after two and after four keeps the test clear of
  // rounding in the third.
  timer->CurTime = 0.1f;
  h.stepFrames(2);
  EXPECT_EQ(ends, 0);
  h.stepFrames(2);
  EXPECT_EQ(ends, 1);

  // Tick works on a stopped timer and ends it at zero or below.
  timer->StopTimer();
  // 10 - 4 leaves 6, and Progress is the part already used: 4 / 10 = 0.4. The next Tick takes
  // exactly the remaining 6, which counts as the end and refills the timer.
  timer->Tick(4);
  EXPECT_FLOAT_EQ(timer->CurTime, 6.0f);
  EXPECT_FLOAT_EQ(timer->Progress(), 0.4f);
  timer->Tick(6);
  EXPECT_EQ(ends, 2);
  EXPECT_FLOAT_EQ(timer->CurTime, 10.0f);
}

TEST_F(TimerTest, PauseResumeResetAndTimeScaleZero) {
  timer->maxTime = 2;
  timer->StartTimer();
  h.stepFrames(15);
  timer->PauseTimer();
  const float kept = timer->CurTime;
  h.stepFrames(15);
  EXPECT_FLOAT_EQ(timer->CurTime, kept);
  timer->ResumeTimer();
  world().time.timeScale = 0;
  h.stepFrames(15);
  EXPECT_FLOAT_EQ(timer->CurTime, kept) << "scaled time stands still while paused";
  world().time.timeScale = 1;
  // Refills CurTime to maxTime and leaves the timer running, without another StartTimer.
  timer->ResetTimer();
  EXPECT_TRUE(timer->IsRunning);
  EXPECT_FLOAT_EQ(timer->CurTime, 2.0f);
}

TEST_F(TimerTest, TriggerFiresEntriesAsTheCountdownPassesThemInListOrder) {
  timer->maxTime = 10;
  auto* trigger = obj->add<TimerEventTrigger>();
  std::vector<std::string> fired;
  // The first frame leaves about 9.97 s, so 9.99 is already behind it and 11 lies above the start;
  // neither entry may fire.
  const std::pair<float, const char*> entries[] = {{5, "five"}, {9.99f, "above first frame"}, {4.99f, "just under five"},
                                                   {11, "above max"}};
  for (auto& [t, name] : entries) {
    trigger->entry.emplace_back();
    trigger->entry.back().timeLeft = t;
    // The callback runs long after this loop, so it keeps its own copy of the name; fired is held
    // by reference.
    trigger->entry.back().callback.add([&fired, name = std::string(name)] { fired.push_back(name); });
  }
  timer->StartTimer();
  // 148 frames leave about 5.07 s, above both entries; four more leave about 4.93 s, below both.
  h.stepFrames(30 * 5 - 2);
  EXPECT_TRUE(fired.empty());
  // Both 5 and 4.99 fall into one 1/30 s frame: they fire together, in list order.
  h.stepFrames(4);
  EXPECT_EQ(fired, (std::vector<std::string>{"five", "just under five"}));
  h.stepFrames(30 * 6);
  EXPECT_EQ(fired.size(), 2u) << "no entry fires twice, none above the first running frame";
}

TEST_F(TimerTest, TimerTextShowsWholeMinutesAndSeconds) {
  // Seconds are cut, not rounded: 59.999 stays 00:59 and does not become 01:00. Values below zero
  // show as 00:00.
  const std::pair<float, const char*> cases[] = {{65.7f, "01:05"}, {0, "00:00"}, {59.999f, "00:59"}, {600, "10:00"},
                                                 {-0.5f, "00:00"}};
  for (auto& [t, text] : cases) EXPECT_EQ(TimerUI::Format(t), text) << t;

  auto* ui = world().createObject("Clock")->add<TimerUI>();
  auto* label = ui->object().add<plat::Text>();
  ui->timerText = label;
  timer->maxTime = 65.7f;
  timer->StartTimer();
  ui->SetTimer(timer);
  h.stepFrames(1);
  EXPECT_EQ(label->text, "01:05");
}

// ---------------------------------------------------------------- shake

TEST_F(TimerTest, ShakeJittersWithinItsAmountThenRestsAndStandsStillWhilePaused) {
  plat::SceneObject* thing = world().createObject("Thing");
  thing->setPosition({2, 3, 1});
  ShakeExtension::Shake(*thing, 0.3f, 0.5f);
  auto* shake = thing->get<Shake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->originPos, plat::Vec3(2, 3, 1));
  bool moved = false;
  // 0.3 s is nine frames, so each position in this loop is taken during the shake; the three
  // frames after it let the object come to rest.
  for (int i = 0; i < 9; ++i) {
    h.stepFrames(1);
    plat::Vec3 p = thing->position();
    EXPECT_LE((p - shake->originPos).length(), 0.5f + 1e-5f);
    EXPECT_EQ(p.z, 1.0f);
    moved |= p != shake->originPos;
  }
  EXPECT_TRUE(moved);
  h.stepFrames(3);
  EXPECT_EQ(thing->position(), plat::Vec3(2, 3, 1));

  // Paused: neither jitter nor the pull back to the rest position.
  ShakeExtension::Shake(*thing, 1.0f);
  world().time.timeScale = 0;
  thing->setPosition({7, 7, 1});
  h.stepFrames(5);
  EXPECT_EQ(thing->position(), plat::Vec3(7, 7, 1));
  EXPECT_FLOAT_EQ(shake->shakeDuration, 1.0f);
  world().time.timeScale = 1;
  // Takes (7, 7, 1) as the rest position with no shake time left; otherwise the object would
  // return to (2, 3, 1).
  shake->ShakeObjAtCurrentPosition(0);
  h.stepFrames(1);
  EXPECT_EQ(thing->position(), plat::Vec3(7, 7, 1)) << "the new rest position holds";
}

}  // namespace
