/*
 * Checks how presses and releases reach UserInput components through the pointer layer, and how
 * UserInput_Continuous paces repeated taps. A touch is matched to the inputs under it, ordered
 * front to back, and passed along until one blocks it; a UI image above them swallows it. Handlers
 * write to a log, so order and omissions show up together. The middle tests call
 * PointerExtensionMethod directly for pointer ids, errors and the top-collider rule. The last
 * fixture records events with the game time, because there the timing is what matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/timers/Timer.h"
#include "app/input/PointerExtensionMethod.h"
#include "app/input/UserInput.h"
#include "app/input/UserInputController.h"
#include "app/input/UserInput_Continuous.h"
#include "tests/app/input/InputFixture.h"

using namespace Nuvra::Module::Core;
using plat::PointerKind;
using plat::Vec3;

namespace {

class PointerLayer : public inputtest::InputTest {
 protected:
  std::vector<std::string> log;

  // Adds a UserInput to a 2 x 2 box, which reaches 1 unit to each side of its point. Inputs with
  // the same name would be indistinguishable in the log.
  UserInput* input(const std::string& name, Vec3 at, int layer = 0, int order = 0, bool block = false,
                   bool visualBounds = false) {
    plat::BoxCollider* c = box(name, at, {2, 2}, layer, order, visualBounds);
    auto* u = c->object().add<UserInput>();
    u->isBlock = block;
    u->onPressed.add([this, name](const UserInputEventData& e) {
      // The suffix appears if the event lacks its input or its pointer, so a plain "press a" in an
      // expected list checks both as well.
      log.push_back("press " + name + (e.userInput && e.pointer ? "" : " (no data)"));
    });
    u->onReleased.add([this, name](const UserInputEventData&) { log.push_back("release " + name); });
    return u;
  }
};

using Lines = std::vector<std::string>;

TEST_F(PointerLayer, OverlappingInputsAreServedFrontFirstAndBlockStopsTheRest) {
  // The back input is created first in every case, so neither creation order nor its reverse can
  // explain all four results.
  struct Case {
    const char* what;
    int backLayer, frontLayer, frontOrder;
    bool frontBlocks, backHasBounds;
    Lines want;
  };
  const Case cases[] = {
      {"front blocks", 0, 1, 0, true, false, {"press front", "release front"}},
      {"no block: both, front first", 0, 1, 0, false, false,
       {"press front", "press back", "release front", "release back"}},
      {"same layer, higher order is front", 0, 0, 5, false, false,
       {"press front", "press back", "release front", "release back"}},
      {"visual bounds beat a higher layer", 0, 3, 0, false, true,
       {"press back", "press front", "release back", "release front"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    UserInput* back = input("back", {0, 0, 0}, c.backLayer, 0, false, c.backHasBounds);
    UserInput* front = input("front", {0.5f, 0, 0}, c.frontLayer, c.frontOrder, c.frontBlocks);
    // The back box covers x -1 to 1 and the front box -0.5 to 1.5, so the tap lies in both and the
    // sorting alone decides.
    tap({0.2f, 0.2f, 0});
    EXPECT_EQ(log, c.want);
    // Both inputs must go before the next case, or they would answer its tap too. The controller's
    // list being empty afterwards shows that destroyed inputs sign off.
    world().destroyImmediate(&back->object());
    world().destroyImmediate(&front->object());
  }
  EXPECT_TRUE(UserInputController::Instance()->inputs.empty());
}

TEST_F(PointerLayer, PressedStaysUntilAReleaseHappensOverTheInput) {
  UserInput* a = input("a", {-3, 0, 0});
  UserInput* b = input("b", {3, 0, 0});
  touchDown(1, {-3, 0, 0});
  ASSERT_TRUE(a->IsPressed);
  // Keeps the shared record from the press, to compare with what the input holds after the finger
  // has moved.
  plat::PointerPtr finger = a->pressedPointer;
  ASSERT_TRUE(finger);
  touchMove(1, {3, 0, 0});
  EXPECT_EQ(a->pressedPointer, finger);
  EXPECT_EQ(a->pressedPointer->position, screen({3, 0, 0}));  // the record is live
  touchUp(1, {3, 0, 0});  // released over the other input, which never saw the press
  EXPECT_TRUE(a->IsPressed);
  EXPECT_FALSE(b->IsPressed);
  EXPECT_EQ(log, (Lines{"press a", "release b"}));

  // A different finger released over the input clears the press, although the first finger made it
  // and was lifted elsewhere.
  tap({-3, 0, 0}, 2);
  EXPECT_FALSE(a->IsPressed);
  EXPECT_EQ(a->pressedPointer, nullptr);
}

TEST_F(PointerLayer, DeliveryUsesTheListAsItWasAndSkipsPointersOverUI) {
  UserInput* front = input("front", {0, 0, 0}, 1);
  UserInput* back = input("back", {0, 0, 0}, 0);
  // Order -1 puts this input behind the other two. Switched off on the next line, it takes no part
  // until the handler enables it.
  UserInput* late = input("late", {0, 0, 0}, 0, -1);
  late->setEnabled(false);
  // A handler switching the input behind off does not take this press from
  // it, and one it switches on joins from the next event.
  plat::EventToken once = 0;
  // The handler needs its own token to remove itself, so the token is declared first and captured
  // by reference; it has its value by the time a press arrives. Removal keeps later presses from
  // switching the inputs again.
  once = front->onPressed.add([&](const UserInputEventData&) {
    back->setEnabled(false);
    late->setEnabled(true);
    front->onPressed.remove(once);
  });
  touchDown(1, {0, 0, 0});
  // The input switched off during this press still receives it and the one switched on does not,
  // because the press works through the list as it stood at the start.
  EXPECT_EQ(log, (Lines{"press front", "press back"}));
  touchUp(1, {0, 0, 0});
  // The release is a new event and uses the updated list: late gets a release without a press, and
  // back gets nothing.
  EXPECT_EQ(log, (Lines{"press front", "press back", "release front", "release late"}));
  late->setEnabled(false);

  // A UI image over the input swallows presses there, also for the second mouse button.
  log.clear();
  back->setEnabled(true);
  // The panel reaches 50 pixels from the centre, about 0.46 units at 108 pixels per unit. The last
  // tap at 0.8 is some 86 pixels away on both axes, off the panel but still inside the inputs.
  uiImage("Panel", screen({0, 0, 0}), {100, 100});
  in().press(PointerKind::MouseButton, 1, screen({0, 0, 0}));
  in().release(PointerKind::MouseButton, 1, screen({0, 0, 0}));
  tap({0, 0, 0});
  EXPECT_TRUE(log.empty());
  // Off the image the same input is reached.
  tap({0.8f, 0.8f, 0});
  EXPECT_EQ(log, (Lines{"press front", "press back", "release front", "release back"}));
}

TEST_F(PointerLayer, UIPointerIdsAndTheArgumentError) {
  struct Case {
    PointerKind kind;
    int id;
    int want;
  };
  // Touches keep their own id. Mouse button n becomes -(n + 1), so button 2 gives -3, and the
  // plain cursor shares -1 with button 0.
  const Case cases[] = {{PointerKind::Touch, 0, 0},       {PointerKind::Touch, 3, 3},
                        {PointerKind::MouseButton, 0, -1}, {PointerKind::MouseButton, 1, -2},
                        {PointerKind::MouseButton, 2, -3}, {PointerKind::MouseCursor, 0, -1}};
  for (const Case& c : cases) {
    auto p = std::make_shared<plat::PointerAction>();
    p->kind = c.kind;
    p->id = c.id;
    EXPECT_EQ(PointerExtensionMethod::UIPointerId(p), c.want) << static_cast<int>(c.kind) << " " << c.id;
  }
  auto odd = std::make_shared<plat::PointerAction>();
  // A value that is none of the kinds used above, to reach the error path; the null pointer in the
  // loop must give the same error.
  odd->kind = static_cast<PointerKind>(7);
  for (const PointerActionPtr& bad : {PointerActionPtr(odd), PointerActionPtr()}) {
    try {
      PointerExtensionMethod::IsOverUI(bad);
      // Reached when nothing was thrown; without it a missing error would let the test pass.
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("pointer"), std::string::npos);
      EXPECT_NE(std::string(e.what()).find("neither a touch nor a mouse cursor"), std::string::npos);
    }
  }
}

TEST_F(PointerLayer, WrappedPointerFindsTheTopCollider) {
  plat::BoxCollider* low = box("low", {0, 0, 0}, {2, 2}, 0, 0);
  plat::BoxCollider* high = box("high", {0.5f, 0, 0}, {2, 2}, 2, 0);
  // The point lies in both boxes, since low covers x -1 to 1 and high -0.5 to 1.5, so two hits are
  // expected and the higher layer decides.
  plat::PointerPtr p = in().pressAtWorld(PointerKind::Touch, 1, {0.2f, 0.1f, 0});
  UIPointer wrapped = PointerExtensionMethod::WrapPointer(p);
  EXPECT_NEAR(wrapped.worldPosition.x, 0.2f, 1e-3f);
  EXPECT_NEAR(wrapped.worldPosition.y, 0.1f, 1e-3f);
  EXPECT_EQ(wrapped.RaycastHits().size(), 2u);
  EXPECT_EQ(PointerExtensionMethod::GetTopColliderOrNull(wrapped), high);

  // Visual bounds containing the point win over the higher layer.
  low->object().add<VisualBounds>()->scale = {2, 2};
  EXPECT_EQ(PointerExtensionMethod::GetTopColliderOrNull(PointerExtensionMethod::WrapPointer(p)), low);

  // The pointer record is live, so wrapping the same one again uses the new position, which is
  // outside both boxes.
  in().move(PointerKind::Touch, 1, screen({6, 4, 0}));
  EXPECT_EQ(PointerExtensionMethod::GetTopColliderOrNull(PointerExtensionMethod::WrapPointer(p)), nullptr);

  // Without a main camera nothing lies under a pointer, and nothing is pressed.
  camera->setEnabled(false);
  EXPECT_FALSE(PointerExtensionMethod::WrapPointer(p).hasCamera);
  EXPECT_TRUE(PointerExtensionMethod::WrapPointer(p).RaycastHits().empty());
}

class ContinuousTap : public PointerLayer {
 protected:
  UserInput_Continuous* tapper = nullptr;
  std::vector<std::pair<std::string, double>> events;

  void SetUp() override {
    plat::BoxCollider* c = box("tapper", {0, 0, 0}, {2, 2});
    tapper = c->object().add<UserInput_Continuous>();
    tapper->onSuccess.add([this](const UserInputEventData& e) {
      // A success carries no pointer, whether a tap or the end of the previous action set it off.
      EXPECT_EQ(e.pointer, nullptr);
      events.emplace_back("success", world().time.time);
    });
    tapper->onActionEnd.add([this](const UserInputEventData& e) {
      EXPECT_EQ(e.userInput, tapper);
      events.emplace_back("end", world().time.time);
    });
    h.stepFrames(1);  // first frame: the timers are set up
    // Time zero for the tests, taken after the first frame so that the timers exist and setup time
    // is not counted.
    t0 = world().time.time;
  }
  // Runs whole frames until the given time, so the tap can land up to a frame late. The small
  // margin keeps rounding from costing an extra frame, and a time already reached taps at once.
  void tapAt(double seconds) {
    while (world().time.time - t0 < seconds - 1e-6) h.stepFrames(1);
    tap({0, 0, 0});
  }
  double t0 = 0;
};

TEST_F(ContinuousTap, TapsAtZeroPointOneAndPointThreeGiveTwoPacedActions) {
  // Taps are ignored for about 0.167 s after an action starts, while the action itself lasts 0.667
  // s. The tap at 0.1 falls inside the first span; those at 0.3 and 0.4 fall between the two and
  // can wait for the next action.
  EXPECT_FLOAT_EQ(tapper->disableTime(), 0.667f - 0.5f);
  ASSERT_NE(tapper->ActionTimer(), nullptr);
  EXPECT_FLOAT_EQ(tapper->ActionTimer()->maxTime, 0.667f);
  EXPECT_FALSE(tapper->ActionTimer()->IsRunning);

  tapAt(0);
  tapAt(0.1);  // inside the disable time: a plain press only
  tapAt(0.3);  // queued
  tapAt(0.4);  // one more waiting tap changes nothing
  h.stepSeconds(2);

  const double frame = testkit::kFrame;
  // Five taps' worth of queueing is not kept: the waiting tap is a yes or no, so 0.3 and 0.4
  // together give one more action and four events in all.
  ASSERT_EQ(events.size(), 4u);
  const char* names[] = {"success", "end", "success", "end"};
  const double times[] = {0, 0.667, 0.667, 1.334};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].first, names[i]) << i;
    // An event may not come early, but it may be late, as taps and timers are served on frames.
    // The second action starts from the late end of the first, so the allowance is two frames.
    EXPECT_GE(events[i].second - t0, times[i] - 1e-4) << i;
    EXPECT_LE(events[i].second - t0, times[i] + 2 * frame + 1e-4) << i;
  }
  EXPECT_EQ(events[1].second, events[2].second);  // the queued action starts the moment the first ends
  EXPECT_TRUE(tapper->Clickable());
  EXPECT_FALSE(tapper->ExistNextAction());
}

TEST_F(ContinuousTap, WithoutAWaitingTapTheActionJustEnds) {
  tapAt(0);
  // 0.3 s lies between the end of the disable time and the end of the action, where a tap would be
  // queued.
  h.stepSeconds(0.3f);
  EXPECT_TRUE(tapper->Clickable());  // after the disable time, before the end
  h.stepSeconds(1.5f);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].first, "end");
  // The target is the present moment, so no frame runs and the success has to come from the tap
  // itself.
  tapAt(world().time.time - t0);  // idle again: a new tap acts at once
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].first, "success");
}

}  // namespace
