/*
 * Turns a SceneDesc into live objects in two passes: the first creates the whole tree inactive
 * with its components, the second reads the field values, so a reference may name an object that
 * comes later in the file. After that the first root is placed and the roots are switched on, in
 * that order, so that hooks find the final position. A live copy takes the same road: the subtree
 * is written into a SceneDesc, with references inside it as paths and those leading out as ids,
 * and BuildContext resolves both forms during the build.
 */
#include "platform/scene/Instantiate.h"

#include <unordered_map>

#include "platform/core/Log.h"

namespace plat {

namespace {

// Resolves the references met while fields are read and words the errors. at() must be called
// before each read, since fail() and warn() report the object and field that were set last.
class BuildContext final : public ReadContext {
 public:
  BuildContext(World& world, const SceneDesc& desc) : world_(world), desc_(desc) {}

  void at(const std::string& path, std::string field) {
    // Only the address is kept, so the string must outlive the reads that follow; buildInactive
    // passes the path stored in the ObjectDesc.
    path_ = &path;
    field_ = std::move(field);
  }

  ObjectRef resolveObject(const Json& j) override {
    if (j.is_null()) return {};
    if (j.is_string()) {
      const std::string path = j.get<std::string>();
      if (path.empty()) return {};
      bool ambiguous = false;
      // The path first picks a description, then built_ gives the id of the object made from it.
      // With two siblings named Item, "Stage/Item" is ambiguous and fails, while "Stage/Item[1]"
      // picks the second.
      const ObjectDesc* d = desc_.find(path, &ambiguous);
      if (ambiguous) fail("ambiguous reference \"" + path + "\": several siblings share a name (write Name[i])");
      if (!d) fail("dangling reference \"" + path + "\": no such object in the file");
      auto it = built_.find(d);
      if (it == built_.end()) fail("dangling reference \"" + path + "\"");
      return ObjectRef(it->second);
    }
    // The form CopyWriter uses for objects outside the subtree: {"$object": [12, 3]} is looked up
    // in this world as index 12, generation 3.
    if (j.is_object() && j.contains("$object")) {
      if (!desc_.allowsOutsideRefs) fail("references to objects outside the file are not allowed");
      return ObjectRef(world_.get(idFrom<ObjectId>(j["$object"])));
    }
    fail(std::string("wrong type: expected an object path"));
  }

  Component* resolveExternalComponent(const Json& j) override {
    // Only the id form is handled here; a path string or null gives a null result without an
    // error.
    if (!j.is_object()) return nullptr;
    if (!desc_.allowsOutsideRefs || !j.contains("$component"))
      fail("wrong type: expected an object path");
    return world_.get(idFrom<ComponentId>(j["$component"]));
  }

  [[noreturn]] void fail(const std::string& problem) override {
    throw SceneError(desc_.file, path_ ? *path_ : std::string(), field_, problem);
  }
  void warn(const std::string& problem) override {
    Log::error(SceneError(desc_.file, path_ ? *path_ : std::string(), field_, problem).what());
  }

  std::unordered_map<const ObjectDesc*, ObjectId> built_;

 private:
  template <class Id>
  Id idFrom(const Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_unsigned() || !j[1].is_number_unsigned())
      fail("malformed outside reference");
    Id id;
    id.index = j[0].get<std::uint32_t>();
    id.generation = j[1].get<std::uint32_t>();
    return id;
  }

  World& world_;
  const SceneDesc& desc_;
  const std::string* path_ = nullptr;
  std::string field_;
};

// A component whose fields wait for the second pass. Both pointers lead into the SceneDesc, which
// must stay unchanged during the build; the component itself is kept by id and looked up again
// before use.
struct PendingComponent {
  const ObjectDesc* object;
  const ComponentDesc* desc;
  ComponentId id;
};

SceneObject* buildObject(World& world, const ObjectDesc& d, SceneObject* parent, bool isRoot, BuildContext& ctx,
                         std::vector<PendingComponent>& pending) {
  // A root is made inactive whatever its description says, and activateBuilt applies the real flag
  // later. A child gets its own flag at once, because the inactive root above it still holds the
  // tree back.
  SceneObject* o = (isRoot || !d.active) ? world.createInactiveObject(d.name, parent) : world.createObject(d.name, parent);
  o->setLocalPosition(d.position);
  o->setLocalEuler(d.euler);
  o->setLocalScale(d.scale);
  o->tag = d.tag;
  o->layer = d.layer;
  // Keyed by the address of the description, so siblings that share a name and a path still have
  // separate entries.
  ctx.built_[&d] = o->id();
  for (const auto& c : d.components) {
    Component* comp = c.type->create(*o);
    if (!c.enabled) comp->setEnabled(false);
    pending.push_back(PendingComponent{&d, &c, comp->id()});
  }
  for (const auto& child : d.children) buildObject(world, child, o, false, ctx, pending);
  return o;
}

}  // namespace

std::vector<SceneObject*> buildInactive(World& world, const SceneDesc& desc, SceneObject* parent) {
  BuildContext ctx(world, desc);
  std::vector<PendingComponent> pending;
  std::vector<ObjectId> roots;
  try {
    for (const auto& r : desc.roots) roots.push_back(buildObject(world, r, parent, true, ctx, pending)->id());
    // By now the objects of all roots exist, so a field in the first root can refer to an object
    // in the last.
    for (const auto& p : pending) {
      Component* c = world.get(p.id);
      if (!c) continue;
      void* self = p.desc->type->self(c);
      for (auto it = p.desc->fields.begin(); it != p.desc->fields.end(); ++it) {
        ctx.at(p.object->path, p.desc->type->name + "." + it.key());
        const FieldInfo* f = p.desc->type->findField(it.key());
        if (!f) ctx.fail("unknown field of " + p.desc->type->name);
        f->read(self, it.value(), ctx);
      }
    }
  } catch (...) {
    // Never activated, so no hooks run: the half-built copy simply vanishes.
    for (ObjectId id : roots)
      if (SceneObject* o = world.get(id)) world.destroyImmediate(o);
    throw;
  }
  std::vector<SceneObject*> out;
  out.reserve(roots.size());
  // Keeps the order of desc.roots, which activateBuilt relies on to pair each root with its flag
  // by position.
  for (ObjectId id : roots) out.push_back(world.get(id));
  return out;
}

void activateBuilt(const SceneDesc& desc, const std::vector<SceneObject*>& roots) {
  // Activating one root runs component code that may destroy another, so the pointers become refs
  // first and each is asked again just before its turn.
  std::vector<ObjectRef> refs(roots.begin(), roots.end());
  for (std::size_t i = 0; i < refs.size() && i < desc.roots.size(); ++i)
    if (SceneObject* o = refs[i].get()) o->setActive(desc.roots[i].active);
}

namespace {
// Needs at least one root. Only the first is moved and returned, while all of them are activated.
SceneObject* placeAndActivate(const SceneDesc& desc, std::vector<SceneObject*> roots, const Placement& where) {
  ObjectRef root(roots.front());
  if (where.position) root->setPosition(*where.position);
  if (where.rotation) root->setRotation(*where.rotation);
  activateBuilt(desc, roots);
  // Asked again after activation, because the hooks may have destroyed the object; the result can
  // then be null.
  return root.get();
}
}  // namespace

SceneObject* instantiate(const Template& t, const Placement& where) {
  // Without a parent there is no object to take the world from, so the current one is used.
  World& w = where.parent ? where.parent->world() : World::current();
  return placeAndActivate(t.desc, buildInactive(w, t.desc, where.parent), where);
}

SceneObject* instantiate(const Template& t, SceneObject* parent) {
  Placement p;
  p.parent = parent;
  return instantiate(t, p);
}

// ---------------------------------------------------------------- live copies

namespace {

class CopyWriter final : public WriteContext {
 public:
  // The root goes by its bare name even if it has siblings of the same name where it lives,
  // because it is the sole root of the description. All paths are known before the first field is
  // written.
  explicit CopyWriter(const SceneObject& root) { index(root, root.name()); }

  Json objectRef(const SceneObject* obj) override {
    if (!obj) return nullptr;
    auto it = paths_.find(obj->id());
    if (it != paths_.end()) return it->second;
    return Json{{"$object", {obj->id().index, obj->id().generation}}};
  }
  Json componentRef(const Component* c) override {
    if (!c) return nullptr;
    // A component inside the subtree is written as the path of its object, the same string
    // objectRef gives.
    auto it = paths_.find(c->object().id());
    if (it != paths_.end()) return it->second;
    return Json{{"$component", {c->id().index, c->id().generation}}};
  }

 private:
  void index(const SceneObject& o, const std::string& path) {
    paths_[o.id()] = path;
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (SceneObject* c = o.child(i)) index(*c, path + "/" + pathSegment(*c));
  }
  std::unordered_map<ObjectId, std::string> paths_;
};

// Written straight into a parsed form: the values come from our own writers,
// so the copy skips the text and the checks a file needs.
ObjectDesc describeObject(const SceneObject& o, CopyWriter& w, const std::string& path) {
  ObjectDesc d;
  d.name = o.name();
  d.path = path;
  d.active = o.activeSelf();
  d.position = o.localPosition();
  d.euler = o.localEuler();
  d.scale = o.localScale();
  d.tag = o.tag;
  d.layer = o.layer;
  d.components.reserve(o.components().size());
  for (Component* c : o.components()) {
    const TypeInfo* info = types().typeOf(*c);
    // A type without a create function could not be rebuilt, so the copy stops here, before any
    // new object exists.
    if (!info || !info->create)
      throw SceneError("", o.path(), "", "cannot copy: component type " + c->typeName() + " is not registered");
    const void* self = info->self(c);
    ComponentDesc cd;
    cd.type = info;
    cd.enabled = c->enabled();
    for (const auto& f : info->fields) cd.fields[f.name] = f.write(self, w);
    d.components.push_back(std::move(cd));
  }
  d.children.reserve(o.childCount());
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* c = o.child(i)) d.children.push_back(describeObject(*c, w, path + "/" + pathSegment(*c)));
  return d;
}

// Writes the keys that the file parser reads. An empty tag and layer 0 are left out.
Json toJson(const ObjectDesc& d) {
  Json j = Json::object();
  j["name"] = d.name;
  j["active"] = d.active;
  j["position"] = {d.position.x, d.position.y, d.position.z};
  j["rotation"] = {d.euler.x, d.euler.y, d.euler.z};
  j["scale"] = {d.scale.x, d.scale.y, d.scale.z};
  if (!d.tag.empty()) j["tag"] = d.tag;
  if (d.layer != 0) j["layer"] = d.layer;
  Json comps = Json::array();
  for (const auto& c : d.components) comps.push_back(Json{{"type", c.type->name}, {"enabled", c.enabled}, {"fields", c.fields}});
  j["components"] = std::move(comps);
  Json kids = Json::array();
  for (const auto& k : d.children) kids.push_back(toJson(k));
  j["children"] = std::move(kids);
  return j;
}

SceneDesc describeTree(const SceneObject& root) {
  CopyWriter w(root);
  SceneDesc desc;
  desc.file = "copy of \"" + root.path() + "\"";
  // Without this flag BuildContext refuses the ids that CopyWriter writes for references leading
  // out of the subtree.
  desc.allowsOutsideRefs = true;
  desc.roots.push_back(describeObject(root, w, root.name()));
  return desc;
}

}  // namespace

Json serializeObject(const SceneObject& root) {
  // The temporary description lives until the end of the full expression, so front() stays valid
  // while toJson reads it.
  return Json{{"objects", Json::array({toJson(describeTree(root).roots.front())})}};
}

SceneObject* copyObject(const SceneObject& original, const Placement& where) {
  // The description is finished before anything is built, so the new objects do not show up in it,
  // even when the parent lies inside original.
  SceneDesc desc = describeTree(original);
  World& w = original.world();
  return placeAndActivate(desc, buildInactive(w, desc, where.parent), where);
}

SceneObject* copyObject(const SceneObject& original, SceneObject* parent) {
  Placement p;
  p.parent = parent;
  return copyObject(original, p);
}

}  // namespace plat
