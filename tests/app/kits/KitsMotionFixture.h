/*
 * Prepares the starting state for the movement, spawner and rhythm tests. The constructor resets
 * the static note state, registers the types, seeds the random source and creates the tagged main
 * camera, in that order. Tests then fill the world, touch it with Tap and step frames through the
 * base class. The note state is reset again on destruction, so it does not leak into a later test.
 */
#pragma once
// A headless world with a main camera (looking down the depth axis), tweens,
// the physics, a seeded random source and this folder's scene types.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/flow/CoreTypes.h"
#include "app/input/InputTypes.h"
#include "app/kits/KitsMotionTypes.h"
#include "app/kits/rhythm/RhythmGame_Note.h"
#include "platform/core/Random.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "tests/testkit/app/ShellTest.h"

namespace kits_motion {

using namespace Nuvra::Module::Core;

// Runs for each fixture built, so when several tests share a process the same types are registered
// repeatedly.
inline void registerAll() {
  plat::TypeRegistry& r = plat::types();
  plat::registerRenderTypes(r);
  plat::registerPhysicsTypes(r);
  RegisterCoreTypes(r);
  RegisterInputTypes(r);
  RegisterKitsMotionTypes(r);
}

class KitsMotionTest : public testkit::ShellTest {
 protected:
  plat::TweenSystem tweens{world()};
  // This is the shared instance, not one per test.
  plat::PointerInput& input = plat::PointerInput::instance();
  plat::Camera* camera = nullptr;

  KitsMotionTest() {
    RhythmGame_Note::ResetForTests();
    registerAll();
    // A fixed seed makes random draws repeat from run to run.
    plat::Random::seed(20261223);
    plat::SceneObject* cam = world().createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    camera = cam->add<plat::Camera>();
  }
  ~KitsMotionTest() override { RhythmGame_Note::ResetForTests(); }

  static plat::Asset<plat::Picture> Solid(int w, int h) {
    // Four bytes a pixel, all 255: an 8 x 8 picture takes 256 bytes. The cast comes first so that
    // the product is computed as size_t.
    return {std::make_shared<plat::Picture>(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)),
            "solid"};
  }

  // Press and release arrive with no frame between them; the shared id is what pairs them.
  void Tap(plat::Vec3 at, int id = 0) {
    input.pressAtWorld(plat::PointerKind::Touch, id, at);
    input.releaseAtWorld(plat::PointerKind::Touch, id, at);
  }
};

}  // namespace kits_motion
