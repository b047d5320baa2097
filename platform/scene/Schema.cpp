/*
 * Builds the schema listing as one string: components first, then records, then enumerations, each
 * group sorted by name. describeSchema() collects pointers to the registry's entries, gets the
 * default values as JSON and hands each type to describeType(), which turns them into text through
 * valueText(). Component defaults are read from real instances in the scratch world, while record
 * defaults come from the registry entry itself. Only types registered before the call are listed.
 */
#include "platform/scene/Schema.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/scene/TypeRegistry.h"

namespace plat {

namespace {

// Defaults are never references to anything: write none.
class DefaultsWriter final : public WriteContext {
 public:
  Json objectRef(const SceneObject*) override { return nullptr; }
  Json componentRef(const Component*) override { return nullptr; }
};

// Floats as the file would write them (0.3, not 0.30000001192092896).
std::string valueText(const Json& j) {
  if (j.is_number_float()) {
    // The shortest text that reads back as the same float (libc++ has no float to_chars).
    const float f = static_cast<float>(j.get<double>());
    char buf[32];
    // A whole value such as 100 is printed as 100 here; the loop below would stop at one digit
    // with 1e+02.
    if (f == static_cast<float>(static_cast<long long>(f)) && f > -1e9f && f < 1e9f)
      return std::to_string(static_cast<long long>(f));
    // 0.3f already reads back equal at one digit and 0.25f at two; nine digits are enough for
    // every finite float.
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
      if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
  }
  if (j.is_array()) {
    std::string s = "[";
    // Elements go through valueText() too, so the floats inside a vector or colour are shortened
    // the same way.
    for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + valueText(j[i]);
    return s + "]";
  }
  if (j.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + valueText(it.value());
      first = false;
    }
    return s + "}";
  }
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* argName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "";
}

// A float field "speed" with default 0.3 gives "  speed: float = 0.3"; when defaults is null, the
// " = " part is left out.
void describeType(const TypeInfo& t, const Json& defaults, std::string& out) {
  out += (t.isComponent ? "component " : "record ") + t.name;
  if (t.isComponent && !t.create) out += " (abstract)";
  out += "\n";
  for (const FieldInfo& f : t.fields) {
    out += "  " + f.name + ": " + (f.kind ? f.kind() : std::string("?"));
    if (defaults.is_object() && defaults.contains(f.name)) out += " = " + valueText(defaults[f.name]);
    out += "\n";
  }
  if (!t.methods.empty()) {
    out += "  methods:";
    for (std::size_t i = 0; i < t.methods.size(); ++i) {
      const MethodInfo& m = t.methods[i];
      out += (i ? ", " : " ") + m.name;
      if (m.arg != ArgKind::None) out += std::string("(") + argName(m.arg) + ")";
    }
    out += "\n";
  }
}

}  // namespace

std::string describeSchema(World& scratch) {
  const TypeRegistry& reg = types();
  std::vector<const TypeInfo*> components, records;
  for (const TypeInfo& t : reg.all()) {
    if (t.isObject) continue;
    (t.isComponent ? components : records).push_back(&t);
  }
  auto byName = [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; };
  std::sort(components.begin(), components.end(), byName);
  std::sort(records.begin(), records.end(), byName);

  std::string out;
  DefaultsWriter writer;
  SceneObject* holder = scratch.createObject("schema");
  holder->setActive(false);
  for (const TypeInfo* t : components) {
    Json defaults;
    if (t->create) {
      // Each type gets its own child of the inactive holder, so no component's defaults are read
      // on an object that carries another listed type.
      SceneObject* o = scratch.createObject(t->name, holder);
      Component* c = t->create(*o);
      defaults = Json::object();
      if (void* self = t->self(c))
        for (const FieldInfo& f : t->fields) defaults[f.name] = f.write(self, writer);
    }
    describeType(*t, defaults, out);
  }
  // The defaults were already turned into text, so nothing in the listing depends on these objects
  // any more.
  scratch.destroyImmediate(holder);
  for (const TypeInfo* t : records) describeType(*t, t->defaults ? t->defaults(writer) : Json(), out);

  std::vector<const EnumInfo*> enums;
  for (const auto& e : reg.allEnums()) enums.push_back(&e.second);
  std::sort(enums.begin(), enums.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
  for (const EnumInfo* e : enums) {
    out += "enumeration " + e->name + ":";
    for (std::size_t i = 0; i < e->members.size(); ++i) out += (i ? ", " : " ") + e->members[i].first;
    out += "\n";
  }
  return out;
}

}  // namespace plat
