/*
 * Provides what the scene tests have in common: sample types, their registration and a base
 * fixture. SceneTest's constructor registers the types, clears the global resource state and
 * points the roots at the fixtures folder. Probe has two sets of members: those registered as
 * fields, which files can set and copies carry over, and plain ones that its methods and hooks
 * fill in for the tests to read.
 */
#pragma once
// Component and record types the scene tests register, with every field kind.
#include <cstdlib>
#include <string>

#include "platform/scene/Scene.h"
#include "tests/testkit/Headless.h"

namespace scenetest {

// The values have gaps, so a position in the list cannot pass for a value: Happy is second but has
// the value 3.
enum class EMood { Calm = 0, Happy = 3, Sleepy = 7 };

struct Pose {
  plat::Vec3 position;
  float angle = 0;
};

class Probe : public plat::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  EMood mood = EMood::Calm;
  plat::Vec2 size;
  plat::Vec3 offset;
  plat::Color tint;
  std::vector<int> numbers;
  std::vector<EMood> moods;
  plat::ObjectRef target;
  plat::Ref<Probe> partner;
  std::vector<plat::ObjectRef> items;
  plat::Asset<plat::TextAsset> text;
  plat::Callbacks onHit;
  Pose pose;
  std::vector<Pose> poses;

  // What the hooks saw.
  bool createdActive = false;
  plat::Vec3 positionAtCreate;
  plat::Vec3 positionAtEnable;
  int creates = 0;
  int hits = 0;
  std::string said;

  void Hit() { ++hits; }
  void Say(std::string s) { said = std::move(s); }
  void Add(int n) { count += n; }

 protected:
  // Records the state at the moment of the call. A test compares it with the wanted place to learn
  // whether the object had been placed and activated before its hooks ran.
  void onCreate() override {
    ++creates;
    createdActive = object().activeInHierarchy();
    positionAtCreate = object().position();
  }
  void onEnable() override { positionAtEnable = object().position(); }
};

class Other : public plat::Component {
 public:
  int value = 0;
};

// Left out of registerTestTypes, so copying an object that carries it must fail.
class Unregistered : public plat::Component {};

// Runs for each test on the one global registry, so it depends on repeated registration replacing
// the earlier entries. The names are the ones scene files use, and the schema test expects the
// fields in this order; renaming or moving one means changing the fixtures or that test.
inline void registerTestTypes() {
  auto& r = plat::types();
  r.enumeration<EMood>("EMood", {{"Calm", EMood::Calm}, {"Happy", EMood::Happy}, {"Sleepy", EMood::Sleepy}});
  r.record<Pose>("Pose").field("position", &Pose::position).field("angle", &Pose::angle);
  r.component<Probe>("Probe")
      .field("flag", &Probe::flag)
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("label", &Probe::label)
      .field("mood", &Probe::mood)
      .field("size", &Probe::size)
      .field("offset", &Probe::offset)
      .field("tint", &Probe::tint)
      .field("numbers", &Probe::numbers)
      .field("moods", &Probe::moods)
      .field("target", &Probe::target)
      .field("partner", &Probe::partner)
      .field("items", &Probe::items)
      .field("text", &Probe::text)
      .field("onHit", &Probe::onHit)
      .field("pose", &Probe::pose)
      .field("poses", &Probe::poses)
      .method("Hit", &Probe::Hit)
      .method("Say", &Probe::Say)
      .method("Add", &Probe::Add);
  r.component<Other>("Other").field("value", &Other::value);
}

inline std::filesystem::path fixtures() {
  return std::filesystem::path(BRAMBLE_SOURCE_ROOT) / "tests/platform/scene/fixtures";
}

// A headless world whose resources come from the fixtures folder.
class SceneTest : public testkit::HeadlessTest {
 protected:
  SceneTest() {
    registerTestTypes();
    // Clears what an earlier test left in the global cache before the roots are set for this one.
    plat::Resources::resetForTests();
    plat::Resources::setRoots({fixtures()});
  }
  ~SceneTest() override { plat::Resources::resetForTests(); }
};

}  // namespace scenetest
