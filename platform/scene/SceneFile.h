#pragma once
// Scene and template files: a tree of objects with their components and the
// author-set fields of those components (format in platform/scene/README.md).
// Parsing checks the structure, type names and field names against the field
// registry; values and references are checked when objects are built.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/TypeRegistry.h"

namespace plat {

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  Json fields = Json::object();
};

struct ObjectDesc {
  std::string name;
  std::string path;  // "Root/Child" inside the file, for references and messages
  bool active = true;
  Vec3 position{};
  Vec3 euler{};
  Vec3 scale{1, 1, 1};
  std::string tag;
  int layer = 0;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
};

// A parsed file: its root objects. Immutable once parsed; safe to share.
struct SceneDesc {
  std::string file;  // shown in error messages
  std::vector<ObjectDesc> roots;
  // live copies may refer to objects outside the copy by id
  bool allowsOutsideRefs = false;
  // Every asset the fields name, once each, in file order.
  std::vector<std::pair<std::type_index, std::string>> assets;

  // The object at a path ("Root/Child", "Root/Item[1]" for the second of
  // same-named siblings), or null. Sets *ambiguous when a plain segment
  // matches more than one sibling.
  const ObjectDesc* find(std::string_view path, bool* ambiguous = nullptr) const;
};

// Throws SceneError. Checks structure, type and field names, value types and
// that every path exists; whether a referenced object has the component a
// reference needs is checked when objects are built.
SceneDesc parseSceneJson(const Json& doc, std::string file, bool allowOutsideRefs = false);
SceneDesc parseSceneText(std::string_view text, std::string file);
SceneDesc parseSceneFile(const std::filesystem::path& path);

// A template: a file with exactly one root object, copied with instantiate().
// Loaded by resource name: Resources::load<Template>("PopupResources/Prefabs/PopupCanvas")
// reads PopupResources/Prefabs/PopupCanvas.template.json.
struct Template {
  SceneDesc desc;
  const ObjectDesc& root() const { return desc.roots.front(); }
};

Template parseTemplateFile(const std::filesystem::path& path);

// Path segment naming obj among its siblings: "Name", or "Name[i]" when
// siblings share the name.
std::string pathSegment(const SceneObject& obj);

}  // namespace plat
