#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "tests/testkit/Headless.h"

namespace tweentest {

// A world with a tween pool, and a record of what happened when.
class TweenTest : public testkit::HeadlessTest {
 protected:
  plat::TweenSystem tweens{world()};
  std::vector<std::string> events;

  plat::SceneObject* obj(const char* name = "o") { return world().createObject(name); }
  void stepSeconds(float s) { h.stepSeconds(s); }
  void stepFrames(int n) { h.stepFrames(n); }
  // Records `what` with the scaled time it happened at, to the frame.
  plat::TweenCallback note(std::string what) {
    return [this, what = std::move(what)] {
      events.push_back(what + "@" + std::to_string(static_cast<int>(world().time.time * 30 + 0.5)));
    };
  }
};

}  // namespace tweentest
