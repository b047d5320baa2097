/*
 * Provides the world the drag tests share and turns a game's events into text lines. The
 * constructor resets the effect state, registers asset kinds and component types, seeds the random
 * source and places the main camera. A test then makes items and areas, fills a game, attaches
 * Watch, moves a finger with Drag or Release and reads the lines with Take. Both movement helpers
 * step frames themselves and use touch id 1, so they steer one finger at a time.
 */
#pragma once
// A headless world with a main camera, tweens and physics, and helpers that
// drag through the pointer source the way a finger does.
#include <string>
#include <vector>

#include "app/input/DragItem.h"
#include "app/kits/drag/DragGame.h"
#include "app/flow/CoreTypes.h"
#include "app/effects/EffectTypes.h"
#include "app/effects/NuvraEffect.h"
#include "app/input/InputTypes.h"
#include "app/kits/drag/DragGameTypes.h"
#include "app/kits/drag/JigsawPuzzleGame.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/clip/ClipTypes.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenSystem.h"
#include "tests/testkit/app/ShellTest.h"

namespace kits_drag {

using namespace Nuvra::Module::Core;

class DragKitTest : public testkit::ShellTest {
 protected:
  plat::TweenSystem tweens{world()};
  plat::PointerInput& input = plat::PointerInput::instance();
  std::vector<std::string> events;

  DragKitTest() {
    Nuvra::NuvraEffect::ResetForTests();
    plat::registerPictureKind();
    plat::registerAudioClipKind();
    plat::registerRenderTypes(plat::types());
    plat::registerClipTypes(plat::types());
    plat::registerPhysicsTypes(plat::types());
    Nuvra::Module::Core::RegisterCoreTypes(plat::types());
    Nuvra::Module::Core::RegisterInputTypes(plat::types());
    Nuvra::RegisterEffectTypes(plat::types());
    Nuvra::Module::Core::RegisterDragGameTypes(plat::types());
    // Shuffles and tray orders drawn from this source repeat from run to run.
    plat::Random::seed(1234);
    plat::SceneObject* cam = world().createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    cam->add<plat::Camera>();
  }
  // Resetting here as well keeps effect state made by this test out of the next one.
  ~DragKitTest() override { Nuvra::NuvraEffect::ResetForTests(); }

  static std::shared_ptr<plat::Picture> Solid(int w, int h) {
    // Four bytes a pixel, so 100 x 100 needs 40000 of them; the cast makes the whole product
    // size_t.
    return std::make_shared<plat::Picture>(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
  }

  // A draggable object: a sprite, a 1 x 1 box to grab it by and a drag item.
  DragItem* MakeItem(const std::string& name, plat::Vec3 at, plat::SceneObject* parent = nullptr) {
    plat::SceneObject* o = world().createObject(name, parent);
    o->setPosition(at);
    o->add<plat::Sprite>(plat::Asset<plat::Picture>(Solid(100, 100), "solid"));
    o->add<plat::SortingGroup>();
    o->add<plat::BoxCollider>()->setTrigger(true);
    return o->add<DragItem>();
  }

  // The box is centred on the given point: size (2, 2) at (5, 0) covers x 4 to 6 and y -1 to 1.
  plat::BoxCollider* MakeArea(const std::string& name, plat::Vec3 at, plat::Vec2 size) {
    plat::SceneObject* o = world().createObject(name);
    o->setPosition(at);
    auto* box = o->add<plat::BoxCollider>();
    box->setTrigger(true);
    box->setSize(size);
    return box;
  }

  // Records every event of the game as "<event> <item index>".
  void Watch(DragGame& game) {
    // Each handler keeps a reference to the game and a pointer to its label. The game must
    // therefore outlive the events it raises, and labels must be string literals or live as long.
    auto rec = [this, &game](const char* what) {
      return [this, &game, what](const DragEventData& d) {
        // The index is looked up when the event fires, so it reflects items removed by then. An
        // event without a collider is looked up as a null item.
        plat::Collider* c = d.dragObj.get();
        events.push_back(std::string(what) + " " +
                         std::to_string(game.GetIndexOfDragItem(c ? c->object().get<DragItem>() : nullptr)));
      };
    };
    game.itemSelected.add(rec("selected"));
    game.itemDeSelected.add(rec("deselected"));
    game.itemSuccess.add(rec("success"));
    game.itemFail.add(rec("fail"));
    game.itemWrong.add(rec("wrong"));
  }
  // Hands over the recorded lines and leaves the list empty, ready for the next check.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  // Press at `from`, drag in `steps` moves (a frame apart) to `to`; release unless told not to.
  void Drag(plat::Vec2 from, plat::Vec2 to, int steps = 6, bool release = true) {
    input.pressAtWorld(plat::PointerKind::Touch, 1, {from.x, from.y, 0});
    // The press gets a frame of its own, so the game has seen it before the first move arrives.
    h.stepFrames(1);
    for (int s = 1; s <= steps; ++s) {
      // The cast avoids integer division, which would give 0 until the last step. From x -5 to 5
      // in four steps the pointer stops at -2.5, 0, 2.5 and 5.
      const plat::Vec2 p = from + (to - from) * (static_cast<float>(s) / steps);
      input.moveAtWorld(plat::PointerKind::Touch, 1, {p.x, p.y, 0});
      h.stepFrames(1);
    }
    if (release) Release(to);
  }
  void Release(plat::Vec2 at) {
    input.releaseAtWorld(plat::PointerKind::Touch, 1, {at.x, at.y, 0});
    h.stepFrames(1);
  }
  static plat::Vec2 XY(plat::Vec3 v) { return {v.x, v.y}; }
};

}  // namespace kits_drag
