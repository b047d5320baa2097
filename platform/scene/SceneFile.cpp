/*
 * Parses scene and template files into SceneDesc trees and refuses bad input with a SceneError
 * that names the object and field. Parser reads the JSON top down; where an entry names a
 * template, it copies the template's tree in, moves its references to the new place and then
 * applies the overrides. Once the whole tree stands, CheckContext tests the values that have a
 * check and collects the assets they name. Paths tie it together: pick resolves one segment for
 * references and overrides alike, and pathSegment writes the same form for live objects.
 */
#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/World.h"

namespace plat {

namespace {

// "Name" or "Name[3]"
bool splitSegment(std::string_view seg, std::string_view& name, int& index) {
  // -1 means that the segment has no index. "Name[3]" gives "Name" and 3, while "Name[]",
  // "Name[x]" and "[3]" are refused.
  index = -1;
  name = seg;
  if (!seg.empty() && seg.back() == ']') {
    auto open = seg.find('[');
    if (open == std::string_view::npos || open + 2 > seg.size() - 1) return false;
    int v = 0;
    for (std::size_t i = open + 1; i + 1 < seg.size(); ++i) {
      // The limit is tested before the next digit is added, so v ends at 1000009 at most and the
      // int cannot overflow.
      if (seg[i] < '0' || seg[i] > '9' || v > 100000) return false;
      v = v * 10 + (seg[i] - '0');
    }
    index = v;
    name = seg.substr(0, open);
  }
  return !name.empty();
}

// An index counts only siblings of the same name: among A, B, A the segment "A[1]" picks the third
// entry. A bare name must be the only one of its kind, otherwise the result is null and ambiguous
// is set, which lets callers tell it from a missing object.
const ObjectDesc* pick(const std::vector<ObjectDesc>& list, std::string_view seg, bool* ambiguous) {
  std::string_view name;
  int index;
  if (!splitSegment(seg, name, index)) return nullptr;
  const ObjectDesc* found = nullptr;
  int seen = 0;
  for (const auto& o : list) {
    if (o.name != name) continue;
    if (index < 0) {
      if (found) {
        if (ambiguous) *ambiguous = true;
        return nullptr;
      }
      found = &o;
    } else if (seen++ == index) {
      return &o;
    }
  }
  return found;
}

// Reads a template's references only to rewrite them: each path the fields
// name is noted with the path it has in the including file.
class RebaseContext final : public ReadContext {
 public:
  // Both strings are kept by reference and must outlive the context.
  RebaseContext(const std::string& rootName, const std::string& refPath) : rootName_(rootName), refPath_(refPath) {}
  ObjectRef resolveObject(const Json& j) override {
    if (!j.is_string()) return {};
    const std::string& p = j.get_ref<const std::string&>();
    // With root name "Enemy" and refPath_ "Stage/Enemy[1]", the value "Enemy/Gun" is cut at 5 and
    // noted as "Stage/Enemy[1]/Gun". A plain "Enemy" has no slash, so cut is its length and it
    // becomes refPath_ itself.
    std::size_t cut = std::min(p.find('/'), p.size());
    std::string_view name;
    int index;
    if (!p.empty() && splitSegment(std::string_view(p).substr(0, cut), name, index) && name == rootName_)
      moved.emplace(&j, refPath_ + p.substr(cut));
    return {};
  }
  Component* resolveExternalComponent(const Json&) override { return nullptr; }
  // The template passed these checks when it was parsed, so a failure here is a mistake in the
  // program and not in the file; that is why it is no SceneError.
  [[noreturn]] void fail(const std::string& problem) override { throw std::logic_error("template already checked: " + problem); }
  void warn(const std::string&) override {}
  bool checkOnly() const override { return true; }

  // The keys are addresses of nodes inside a component's fields, so those fields must not be
  // changed or copied between the check and replaceMoved.
  std::unordered_map<const Json*, std::string> moved;

 private:
  const std::string& rootName_;
  const std::string& refPath_;
};

// Walks the tree in place, since only the original nodes match the noted addresses, and returns
// how many were replaced so that rebase can compare.
std::size_t replaceMoved(Json& node, const std::unordered_map<const Json*, std::string>& moved) {
  auto it = moved.find(&node);
  if (it != moved.end()) {
    node = it->second;
    return 1;
  }
  std::size_t n = 0;
  if (node.is_structured())
    for (auto& e : node) n += replaceMoved(e, moved);
  return n;
}

// Uses bare names without [i], as readName does: these paths name objects in messages, while
// references are spelled with refPath.
void setPaths(ObjectDesc& o, const std::string& path) {
  o.path = path;
  for (auto& c : o.children) setPaths(c, path + "/" + c.name);
}

// Reads entries recursively and carries two names for each object: path for messages, and refPath
// as a reference must spell it, with [i] where siblings share a name.
class Parser {
 public:
  explicit Parser(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& path, const std::string& field, const std::string& problem) const {
    throw SceneError(file_, path, field, problem);
  }

  // z fills in for a missing third number: 0 for position and rotation, 1 for scale, so that a
  // scale of [2, 2] keeps its depth. Only scale takes a single number, and 2 becomes {2, 2, 2}.
  Vec3 readVec(const Json& j, const std::string& path, const char* key, float z) const {
    if (j.is_number() && std::string_view(key) == "scale") {
      float s = j.get<float>();
      return {s, s, s};
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
      fail(path, key, std::string("wrong type: expected [x, y] or [x, y, z]"));
    for (const auto& e : j)
      if (!e.is_number()) fail(path, key, "wrong type: expected numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : z};
  }

  // Reads one entry of a list of objects. refPath is how references name the
  // object ("Stage/Item[1]" when siblings share its name).
  void readObject(const Json& j, const std::string& parentPath, const std::string& refPath, ObjectDesc& out) const {
    // Comes first because the messages and child paths below need out.path.
    readName(j, parentPath, out);
    // An instance has its own set of keys, so "components" or "children" directly beside
    // "template" are refused there.
    if (j.contains("template")) return readInstance(j, refPath, out);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const Json& v = it.value();
      if (k == "name" || k == "comment" || readPoseKey(k, v, out)) continue;
      if (k == "components") {
        if (!v.is_array()) fail(out.path, k, "wrong type: expected a list of components");
        for (const auto& c : v) out.components.push_back(readComponent(c, out.path));
      } else if (k == "children") {
        readChildren(v, out, refPath);
      } else {
        fail(out.path, k, "unknown key");
      }
    }
  }

  // Reads a list of objects into list, after what it holds already.
  void readList(const Json& v, std::vector<ObjectDesc>& list, const std::string& parentPath,
                const std::string& parentRef) const {
    std::size_t first = list.size();
    // Grown once before the loop, so the element handed to readObject stays in place while it is
    // filled.
    list.resize(first + v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::string seg = v[i].is_object() && v[i].contains("name") && v[i]["name"].is_string()
                            ? v[i]["name"].get<std::string>()
                            : std::string();
      // Counts equal names over the whole list, including entries not read yet, whose names come
      // from the JSON. If the list holds an A and the file adds A and B, the new ones become
      // "A[1]" and "B". Two new A in an empty list become "A[0]" and "A[1]".
      int same = 0, index = 0;
      for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string name = k < first ? list[k].name : entryName(v[k - first]);
        if (name != seg) continue;
        if (k == first + i) index = same;
        ++same;
      }
      if (same > 1) seg += "[" + std::to_string(index) + "]";
      readObject(v[i], parentPath, parentRef.empty() ? seg : parentRef + "/" + seg, list[first + i]);
    }
  }

 private:
  static std::string entryName(const Json& e) {
    return e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : std::string();
  }

  void readChildren(const Json& v, ObjectDesc& out, const std::string& refPath) const {
    if (!v.is_array()) fail(out.path, "children", "wrong type: expected a list of objects");
    readList(v, out.children, out.path, refPath);
  }

  void readName(const Json& j, const std::string& parentPath, ObjectDesc& out) const {
    if (!j.is_object()) fail(parentPath, "", "an object entry must be a JSON object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      fail(parentPath, "name", "every object needs a non-empty \"name\"");
    out.name = j["name"].get<std::string>();
    // Paths are cut at '/' and an index starts at '[', so a name with either could not be referred
    // to.
    if (out.name.find('/') != std::string::npos || out.name.find('[') != std::string::npos)
      fail(parentPath, "name", "object names may not contain '/' or '['");
    out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
  }

  // The keys an object entry and a template override share.
  bool readPoseKey(const std::string& k, const Json& v, ObjectDesc& out) const {
    // Returns false for a key it does not know and leaves the verdict to the caller; a known key
    // with a bad value throws.
    if (k == "active") {
      if (!v.is_boolean()) fail(out.path, k, "wrong type: expected a boolean");
      out.active = v.get<bool>();
    } else if (k == "position") {
      out.position = readVec(v, out.path, "position", 0);
    } else if (k == "rotation") {
      // A single number is a turn about z: 90 gives {0, 0, 90}.
      if (v.is_number()) out.euler = {0, 0, v.get<float>()};
      else out.euler = readVec(v, out.path, "rotation", 0);
    } else if (k == "scale") {
      out.scale = readVec(v, out.path, "scale", 1);
    } else if (k == "tag") {
      if (!v.is_string()) fail(out.path, k, "wrong type: expected a string");
      out.tag = v.get<std::string>();
    } else if (k == "layer") {
      if (!v.is_number_integer()) fail(out.path, k, "wrong type: expected an integer");
      out.layer = v.get<int>();
    } else {
      return false;
    }
    return true;
  }

  // {"name": ..., "template": "Name", pose keys, "overrides": {"Child/Path": {...}}}:
  // the template's tree in place of the entry, its references moved to where it now sits.
  void readInstance(const Json& j, const std::string& refPath, ObjectDesc& out) const {
    const Json& name = j["template"];
    if (!name.is_string() || !Resources::isSafeName(name.get<std::string>()))
      fail(out.path, "template", "wrong type: expected a template's resource name");
    const std::string tname = name.get<std::string>();
    // If A uses B and B uses A, a name comes up again while it is still being read. Stopping here
    // prevents an endless recursion through load.
    for (const std::string& open : expanding())
      if (open == tname) fail(out.path, "template", "template \"" + tname + "\" contains itself");
    // Asked before loading, so a missing template is reported with this object's path and load
    // does not log and remember a failure.
    if (!Resources::exists<Template>(tname)) fail(out.path, "template", "no template \"" + tname + "\"");
    Asset<Template> t;
    {
      expanding().push_back(tname);
      // A destructor does the pop because load lets a SceneError from the inner file through. A
      // name left in the list would make the next use of that template look like a cycle.
      struct Pop {
        ~Pop() { expanding().pop_back(); }
      } pop;
      t = Resources::load<Template>(tname);
    }
    if (!t) fail(out.path, "template", "template \"" + tname + "\" could not be read");
    // Saved because the assignment below overwrites out, its name and path included.
    const std::string instanceName = out.name, instancePath = out.path;
    // A full copy, so the changes below do not reach the cached template that other instances
    // share.
    out = t->root();
    out.name = instanceName;
    // Must run before the overrides are read: their values already use paths of the including file
    // and must not be moved.
    rebase(out, t->root().name, instancePath, refPath);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "name" || k == "comment" || k == "template" || readPoseKey(k, it.value(), out)) continue;
      if (k != "overrides") fail(out.path, k, "unknown key of a template instance (changes go under \"overrides\")");
      if (!it.value().is_object()) fail(out.path, k, "wrong type: expected an object of object paths");
      for (auto o = it.value().begin(); o != it.value().end(); ++o) {
        // The key is relative to the instance and leaves out its name: "Arm/Hand" is a grandchild
        // and "" the instance itself. findInside throws when nothing fits, so target is not null.
        ObjectDesc* target = findInside(out, o.key());
        const std::string targetRef = o.key().empty() ? refPath : refPath + "/" + o.key();
        applyOverride(o.value(), *target, targetRef);
      }
    }
  }

  ObjectDesc* findInside(ObjectDesc& root, const std::string& rel) const {
    ObjectDesc* cur = &root;
    std::size_t start = 0;
    while (!rel.empty() && start <= rel.size()) {
      std::size_t end = std::min(rel.find('/', start), rel.size());
      bool ambiguous = false;
      // pick is written for const lists. The cast is allowed because the children belong to the
      // non-const root passed in.
      cur = const_cast<ObjectDesc*>(pick(cur->children, std::string_view(rel).substr(start, end - start), &ambiguous));
      if (ambiguous) fail(root.path, "overrides", "ambiguous object \"" + rel + "\" (write Name[i])");
      if (!cur) fail(root.path, "overrides", "the template has no object \"" + rel + "\"");
      start = end + 1;
    }
    return cur;
  }

  void applyOverride(const Json& v, ObjectDesc& target, const std::string& targetRef) const {
    if (!v.is_object()) fail(target.path, "overrides", "wrong type: expected an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& k = it.key();
      if (k == "comment" || readPoseKey(k, it.value(), target)) continue;
      if (k == "children") {
        // Adds to the template's children instead of replacing them; readList counts both when it
        // numbers equal names.
        readChildren(it.value(), target, targetRef);
      } else if (k == "components") {
        if (!it.value().is_object()) fail(target.path, k, "wrong type: expected an object of component types");
        for (auto c = it.value().begin(); c != it.value().end(); ++c) overrideFields(target, c.key(), c.value());
      } else {
        fail(target.path, k, "unknown key of an override");
      }
    }
  }

  void overrideFields(ObjectDesc& target, const std::string& type, const Json& fields) const {
    ComponentDesc* found = nullptr;
    for (auto& c : target.components) {
      if (c.type->name != type) continue;
      // Components are addressed by type name alone, so two of one type on the same object cannot
      // be overridden.
      if (found) fail(target.path, type, "several " + type + " components: an override cannot tell them apart");
      found = &c;
    }
    if (!found) fail(target.path, type, "the template's object has no " + type + " component");
    if (!fields.is_object()) fail(target.path, type, "wrong type: expected an object of fields");
    for (auto f = fields.begin(); f != fields.end(); ++f) {
      if (!found->type->findField(f.key())) fail(target.path, type + "." + f.key(), "unknown field of " + type);
      // Replaces the whole value of the field, even a list or an object. Fields not named keep the
      // template's value.
      found->fields[f.key()] = f.value();
    }
  }

  // The template's paths ("Root/Child") become paths of this file ("Stage[1]/Child").
  void rebase(ObjectDesc& o, const std::string& rootName, const std::string& path, const std::string& refPath) const;

  static std::vector<std::string>& expanding() {
    // One list for each thread, so a template being read on another thread is not taken for a
    // cycle here.
    thread_local std::vector<std::string> open;  // templates being read, innermost last
    return open;
  }

 public:
  ComponentDesc readComponent(const Json& j, const std::string& path) const {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      fail(path, "components", "a component entry needs a \"type\" name");
    ComponentDesc out;
    std::string typeName = j["type"].get<std::string>();
    // The type is settled before the other keys are read, because field names are checked against
    // it and messages use its name.
    out.type = types().find(typeName);
    if (!out.type || !out.type->isComponent) fail(path, "", "unknown type \"" + typeName + "\"");
    if (!out.type->create) fail(path, "", "type \"" + typeName + "\" cannot be created (abstract)");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type" || k == "comment") continue;
      if (k == "enabled") {
        if (!it.value().is_boolean()) fail(path, typeName + ".enabled", "wrong type: expected a boolean");
        out.enabled = it.value().get<bool>();
      } else if (k == "fields") {
        if (!it.value().is_object()) fail(path, typeName + ".fields", "wrong type: expected an object");
        for (auto f = it.value().begin(); f != it.value().end(); ++f)
          if (!out.type->findField(f.key())) fail(path, typeName + "." + f.key(), "unknown field of " + typeName);
        out.fields = it.value();
      } else {
        fail(path, typeName + "." + k, "unknown key (fields go under \"fields\")");
      }
    }
    return out;
  }

 private:
  std::string file_;
};

void Parser::rebase(ObjectDesc& o, const std::string& rootName, const std::string& path,
                    const std::string& refPath) const {
  // Display paths change first; then each component's references are moved in two steps, noting
  // them through the field checks and replacing them afterwards, so no value changes while a check
  // is reading it.
  setPaths(o, path);
  std::vector<ObjectDesc*> todo{&o};
  while (!todo.empty()) {
    ObjectDesc* d = todo.back();
    todo.pop_back();
    for (auto& c : d->children) todo.push_back(&c);
    for (auto& c : d->components) {
      // A fresh context for each component, so the count below concerns this component's fields
      // alone.
      RebaseContext ctx(rootName, refPath);
      for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
        if (const FieldInfo* f = c.type->findField(it.key()); f && f->check) f->check(it.value(), ctx);
      // A check that passed on a copy of a value would note an address that is not found in the
      // fields, and the reference would keep the template's path unnoticed. The differing counts
      // reveal it.
      if (replaceMoved(c.fields, ctx.moved) != ctx.moved.size())
        throw std::logic_error("a field reader copied a reference before reading it: " + c.type->name);
    }
  }
}

// Runs the field checks against the finished tree without creating objects. References are only
// looked up and come back empty, so what counts is whether a check throws and which assets it
// notes.
class CheckContext final : public ReadContext {
 public:
  explicit CheckContext(SceneDesc& desc) : desc_(desc) {}
  void noteAsset(std::type_index type, const std::string& name) override {
    // The set lets each pair of type and name into the list once, in the order of first use.
    if (seen_.insert({type, name}).second) desc_.assets.emplace_back(type, name);
  }
  void at(const std::string& path, std::string field) {
    path_ = &path;
    field_ = std::move(field);
  }
  ObjectRef resolveObject(const Json& j) override {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (j.is_string()) {
      const std::string path = j.get<std::string>();
      bool ambiguous = false;
      const ObjectDesc* d = desc_.find(path, &ambiguous);
      if (ambiguous) fail("ambiguous reference \"" + path + "\": several siblings share a name (write Name[i])");
      if (!d) fail("dangling reference \"" + path + "\": no such object in the file");
      return {};
    }
    if (j.is_object() && j.contains("$object")) {
      if (!desc_.allowsOutsideRefs) fail("references to objects outside the file are not allowed");
      return {};
    }
    fail("wrong type: expected an object path");
  }
  Component* resolveExternalComponent(const Json& j) override {
    if (j.is_object() && (!desc_.allowsOutsideRefs || !j.contains("$component")))
      fail("wrong type: expected an object path");
    return nullptr;
  }
  [[noreturn]] void fail(const std::string& problem) override {
    throw SceneError(desc_.file, path_ ? *path_ : std::string(), field_, problem);
  }
  void warn(const std::string&) override {}
  bool checkOnly() const override { return true; }

 private:
  SceneDesc& desc_;
  std::set<std::pair<std::type_index, std::string>> seen_;
  const std::string* path_ = nullptr;
  std::string field_;
};

void checkValues(const ObjectDesc& o, CheckContext& ctx) {
  for (const auto& c : o.components) {
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
      ctx.at(o.path, c.type->name + "." + it.key());
      const FieldInfo* f = c.type->findField(it.key());
      if (f && f->check) f->check(it.value(), ctx);
    }
  }
  for (const auto& child : o.children) checkValues(child, ctx);
}

}  // namespace

const ObjectDesc* SceneDesc::find(std::string_view path, bool* ambiguous) const {
  if (ambiguous) *ambiguous = false;
  const std::vector<ObjectDesc>* level = &roots;
  const ObjectDesc* cur = nullptr;
  std::size_t start = 0;
  // Running while start <= size makes an empty path or a trailing slash give an empty segment,
  // which pick refuses: "Stage/" finds nothing, although "Stage" does.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    cur = pick(*level, path.substr(start, end - start), ambiguous);
    if (!cur) return nullptr;
    level = &cur->children;
    start = end + 1;
  }
  return cur;
}

SceneDesc parseSceneJson(const Json& doc, std::string file, bool allowOutsideRefs) {
  // Takes a copy of the name, because file itself is moved into the description further down.
  Parser p(file);
  if (!doc.is_object()) p.fail("", "", "the file must hold a JSON object with \"objects\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment") p.fail("", it.key(), "unknown key at the top of the file");
  if (!doc.contains("objects") || !doc["objects"].is_array()) p.fail("", "objects", "the file needs a list \"objects\"");
  SceneDesc d;
  d.file = std::move(file);
  const Json& objs = doc["objects"];
  p.readList(objs, d.roots, "", "");
  // Set before the checks, since CheckContext reads it to decide whether id references are
  // accepted.
  d.allowsOutsideRefs = allowOutsideRefs;
  CheckContext ctx(d);
  // Waits until all roots are read, so an object may refer to one that stands later in the file.
  for (const auto& r : d.roots) checkValues(r, ctx);
  return d;
}

SceneDesc parseSceneText(std::string_view text, std::string file) {
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Not only syntax: a number too large for a double ("1e400") is refused here too.
    throw SceneError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  return parseSceneJson(doc, std::move(file));
}

SceneDesc parseSceneFile(const std::filesystem::path& path) {
  std::string text;
  try {
    text = Resources::readFile(path);
  } catch (const std::exception& e) {
    // Turned into a SceneError so that a file that cannot be read is reported in the same way as
    // one with bad content.
    throw SceneError(path.string(), "", "", e.what());
  }
  return parseSceneText(text, path.string());
}

Template parseTemplateFile(const std::filesystem::path& path) {
  Template t{parseSceneFile(path)};
  // readInstance puts a single tree in place of an entry, so a file with no root or with several
  // cannot serve as a template.
  if (t.desc.roots.size() != 1) throw SceneError(path.string(), "", "objects", "a template holds exactly one root object");
  return t;
}

void registerTemplateKind() {
  Resources::registerKind<Template>("template", {".template.json"}, [](const ResourceFile& f) {
    // A broken template throws a SceneError, which load passes on, so it ends the caller's load
    // instead of giving an empty handle.
    return std::make_shared<Template>(parseTemplateFile(f.path));
  });
  // resolve joins folder and name as plain text, so the slash at the end is needed.
  Resources::setKindFolders<Template>({"", "templates/"});
}

std::string pathSegment(const SceneObject& obj) {
  SceneObject* parent = obj.parent();
  std::vector<SceneObject*> siblings;
  if (parent) {
    for (std::size_t i = 0; i < parent->childCount(); ++i)
      if (SceneObject* c = parent->child(i)) siblings.push_back(c);
  } else {
    // An object without a parent is numbered among the roots of its own scene.
    siblings = obj.world().rootObjects(obj.scene());
  }
  // Counts equal names in sibling order, as pick does, so the segment leads back to the same
  // object. For the second of three Item siblings index is 1 and same is 3, which gives "Item[1]";
  // a name that occurs once stays bare.
  int index = 0, same = 0;
  for (SceneObject* s : siblings) {
    if (s->name() != obj.name()) continue;
    if (s == &obj) index = same;
    ++same;
  }
  if (same <= 1) return obj.name();
  return obj.name() + "[" + std::to_string(index) + "]";
}

}  // namespace plat
