#pragma once
// Building objects from parsed files, copying templates and live objects.
#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"

namespace plat {

// Where a copy goes. The copy is built inactive, placed, then activated, so its
// components' hooks see it at its final place.
struct Placement {
  SceneObject* parent = nullptr;
  std::optional<Vec3> position;   // world position; else the local one of the source
  std::optional<float> rotation;  // world z rotation in degrees; else the local one
};

// Builds every root of desc (under parent, or in the world's active scene)
// with its components and their fields, all still inactive: the caller places
// and activates them (activateBuilt). On a SceneError nothing is left behind.
std::vector<SceneObject*> buildInactive(World& world, const SceneDesc& desc, SceneObject* parent = nullptr);
// Turns built roots on as their files say, in order.
void activateBuilt(const SceneDesc& desc, const std::vector<SceneObject*>& roots);

// A copy of a template; references inside the template point into the copy.
SceneObject* instantiate(const Template& t, const Placement& where = {});
SceneObject* instantiate(const Template& t, SceneObject* parent);

// A copy of a live object subtree through the field registry: registered
// fields are copied, references into the subtree are remapped to the copy,
// references outside it are kept. Components of unregistered types: SceneError.
SceneObject* copyObject(const SceneObject& original, const Placement& where = {});
SceneObject* copyObject(const SceneObject& original, SceneObject* parent);

// The subtree as file JSON (one root); outside references become ids, which
// only live copies accept.
Json serializeObject(const SceneObject& root);

}  // namespace plat
