// The scene and template loader: the file text parsed against the app's
// registered types, then every object built (inactive, as a load or a
// template copy does before activation). A broken file is refused with a
// SceneError and leaves nothing behind.
#include <memory>

#include "app/dev/DevTypes.h"
#include "app/registry/AppRegistry.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"

namespace {
std::unique_ptr<plat::World> g_world;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::quietLog();
  Bramblecove::RegisterAllTypes(plat::types());
  Bramblecove::RegisterDevTypes(plat::types());
  g_world = std::make_unique<plat::World>();
  g_world->setActiveScene(g_world->createScene("fuzz"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::World& world = *g_world;
  try {
    plat::SceneDesc desc = plat::parseSceneText(fuzzsupport::asText(data, size), "fuzz.scene.json");
    const std::size_t before = world.rootObjects(world.activeScene()).size();
    std::vector<plat::SceneObject*> roots;
    try {
      roots = plat::buildInactive(world, desc);
    } catch (const plat::SceneError&) {
      // Refused while building: nothing may be left behind.
      if (world.rootObjects(world.activeScene()).size() != before) __builtin_trap();
    }
    for (plat::SceneObject* r : roots) world.destroyImmediate(r);
  } catch (const plat::SceneError&) {
  }
  return 0;
}
