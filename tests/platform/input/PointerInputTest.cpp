#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "tests/testkit/Headless.h"

using namespace plat;
using plat::Camera;

namespace {

// Records game and raw events as short strings: "press t1 (10,20)".
class PointerInputTest : public ::testing::Test {
 protected:
  PointerInput& in = PointerInput::instance();
  std::vector<std::string> game, rawLog;

  void SetUp() override {
    PointerInput::resetForTests();
    in.setScreenSize({800, 600});
    in.pressed.add([this](const PointerPtr& p) { game.push_back("press " + name(*p)); });
    in.dragged.add([this](const PointerPtr& p) { game.push_back("drag " + name(*p)); });
    in.released.add([this](const PointerPtr& p) { game.push_back("release " + name(*p)); });
    in.raw.add([this](PointerPhase ph, const PointerPtr& p) {
      const char* n[] = {"press ", "move ", "release "};
      rawLog.push_back(n[static_cast<int>(ph)] + name(*p));
    });
  }
  void TearDown() override { PointerInput::resetForTests(); }

  static std::string name(const PointerAction& p) {
    const char* k = p.isTouch() ? "t" : p.isMouseButton() ? "m" : "c";
    return k + std::to_string(p.id) + " (" + std::to_string(static_cast<int>(p.position.x)) + "," +
           std::to_string(static_cast<int>(p.position.y)) + ")";
  }
  std::vector<std::string> takeGame() { return std::exchange(game, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(PointerInputTest, PressDragReleaseCarryOneLiveRecordPerPointer) {
  PointerPtr a = in.touchDown(1, {10, 20});
  PointerPtr b = in.touchDown(2, {100, 200});
  in.touchMove(1, {15, 25});
  in.touchMove(1, {15, 25});  // the finger held still: still a drag event
  EXPECT_EQ(a->position, (Vec2{15, 25}));   // the holder reads the present position
  EXPECT_EQ(a->previousPosition, (Vec2{15, 25}));
  EXPECT_EQ(a->pressPosition, (Vec2{10, 20}));
  in.touchUp(1, {16, 26});
  in.touchMove(1, {50, 50});  // gone: ignored
  EXPECT_FALSE(a->isDown);
  EXPECT_EQ(a->position, (Vec2{16, 26}));  // keeps its last position
  EXPECT_TRUE(b->isDown);
  EXPECT_EQ(takeGame(), (Lines{"press t1 (10,20)", "press t2 (100,200)", "drag t1 (15,25)", "drag t1 (15,25)",
                               "release t1 (16,26)"}));
  ASSERT_EQ(in.activePointers().size(), 1u);
  EXPECT_EQ(in.find(PointerKind::Touch, 2), b);

  // A held record is never handed to a later finger; a dropped one may be.
  const PointerAction* old = a.get();
  PointerPtr c = in.touchDown(3, {1, 1});
  EXPECT_NE(c.get(), old);
  EXPECT_EQ(a->id, 1);
  in.touchUp(3, {1, 1});
  c.reset();
  a.reset();
  PointerPtr d = in.touchDown(4, {2, 2});
  EXPECT_EQ(d->id, 4);
  EXPECT_TRUE(d->isDown);
}

TEST_F(PointerInputTest, OffSwitchStopsGameEventsButNotTheRawStream) {
  in.touchDown(1, {0, 0});  // pressed while on
  in.setEnabled(false);
  in.touchMove(1, {5, 5});
  in.touchDown(2, {7, 7});  // pressed while off
  in.touchUp(1, {5, 5});
  in.setEnabled(true);
  in.touchMove(2, {8, 8});  // its press never reached the game: nor do its drags and release
  in.touchUp(2, {8, 8});
  in.touchDown(3, {9, 9});
  EXPECT_EQ(takeGame(), (Lines{"press t1 (0,0)", "press t3 (9,9)"}));
  EXPECT_EQ(rawLog, (Lines{"press t1 (0,0)", "move t1 (5,5)", "press t2 (7,7)", "release t1 (5,5)", "move t2 (8,8)",
                           "release t2 (8,8)", "press t3 (9,9)"}));
}

TEST_F(PointerInputTest, MouseButtonsFollowTheCursorAndALostReleaseIsMadeUp) {
  in.moveCursor({50, 50});
  in.press(PointerKind::MouseButton, 0, {50, 50});
  in.moveCursor({60, 70});
  in.press(PointerKind::MouseButton, 0, {61, 71});  // a second press without release
  in.release(PointerKind::MouseButton, 0);
  EXPECT_EQ(takeGame(), (Lines{"press m0 (50,50)", "drag m0 (60,70)", "release m0 (61,71)", "press m0 (61,71)",
                               "release m0 (61,71)"}));
  EXPECT_EQ(in.cursor()->position, (Vec2{61, 71}));
  EXPECT_EQ(rawLog.front(), "move c0 (50,50)");  // the bare cursor only reaches the raw stream
}

TEST_F(PointerInputTest, WorldPointsGoThroughTheMainCameraOrTheInstalledMapping) {
  testkit::Headless h;
  EXPECT_THROW(in.pressAtWorld(PointerKind::Touch, 1, {1, 2, 0}), std::logic_error);  // no camera yet
  EXPECT_TRUE(takeGame().empty());

  // A camera at the origin showing 10 units of height on the default 1280 x 720 output.
  SceneObject* camObj = h.world().createObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->add<Camera>();
  in.pressAtWorld(PointerKind::Touch, 1, {0, 0, 0});
  in.releaseAtWorld(PointerKind::Touch, 1, {0, 5, 0});
  EXPECT_EQ(takeGame(), (Lines{"press t1 (640,360)", "release t1 (640,720)"}));

  in.setWorldToScreen([](Vec3 w) { return Vec2{400 + w.x * 100, 300 + w.y * 100}; });
  in.pressAtWorld(PointerKind::Touch, 1, {1, 2, 0});
  in.moveAtWorld(PointerKind::Touch, 1, {-1, 0, 5});
  in.releaseAtWorld(PointerKind::Touch, 1, {-1, 0, 5});
  EXPECT_EQ(takeGame(), (Lines{"press t1 (500,500)", "drag t1 (300,300)", "release t1 (300,300)"}));
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  return e;
}

TEST_F(PointerInputTest, SdlEventsMapOntoOnePressPerFinger) {
  // A finger, then the mouse events SDL makes from it: only the finger counts.
  in.handleSdlEvent(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150, SDL_TOUCH_MOUSEID));
  in.handleSdlEvent(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  in.handleSdlEvent(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID));
  // The mouse, then the touches SDL makes from it: only the mouse counts.
  in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 80, 60));
  in.handleSdlEvent(finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 80, 60));
  // SDL counts from the top left: screen y is flipped into the camera's bottom-left space.
  EXPECT_EQ(takeGame(), (Lines{"press t7 (200,450)", "drag t7 (400,300)", "release t7 (400,300)", "press m1 (80,540)",
                               "release m1 (80,540)"}));
  EXPECT_TRUE(in.activePointers().empty());
}

TEST_F(PointerInputTest, BackKeyCountsReleasesWhateverTheSwitch) {
  int raised = 0;
  in.backReleased.add([&] { ++raised; });
  in.setEnabled(false);
  EXPECT_TRUE(in.handleSdlEvent(key(SDL_KEYDOWN, SDLK_ESCAPE)));
  EXPECT_EQ(raised, 0);  // a press is not a release
  in.handleSdlEvent(key(SDL_KEYUP, SDLK_ESCAPE));
  in.handleSdlEvent(key(SDL_KEYUP, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK));
  EXPECT_FALSE(in.handleSdlEvent(key(SDL_KEYUP, SDLK_SPACE)));
  in.pressBack();
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(in.backReleaseCount(), 3u);
}

TEST_F(PointerInputTest, HandlersMayReleaseOrPressFromInsideAnEvent) {
  // A game releasing every finger when one is pressed (a drag cancelled at once).
  in.pressed.add([this](const PointerPtr& p) {
    if (p->id == 2) in.touchUp(1, {3, 3});
  });
  in.touchDown(1, {1, 1});
  in.touchDown(2, {2, 2});
  EXPECT_EQ(takeGame(), (Lines{"press t1 (1,1)", "press t2 (2,2)", "release t1 (3,3)"}));
  EXPECT_EQ(in.activePointers().size(), 1u);
}

}  // namespace
