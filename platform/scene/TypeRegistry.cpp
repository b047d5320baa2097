/*
 * Holds the registered types and enumerations and converts the less simple field values between
 * JSON and C++. A record is read by looking up its TypeInfo and passing each JSON member to that
 * field's reader, which may come back here for nested records. Callbacks are checked against the
 * registry when read and looked up in it again when invoked. Everything shares the one registry
 * returned by types(), so a type must be registered before a value of it is read.
 */
#include "platform/scene/TypeRegistry.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "platform/core/World.h"

namespace plat {

namespace {
const char* jsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

void registerObjectPseudoType(TypeRegistry& r, TypeInfo& info) {
  info.isObject = true;
  info.methods.clear();
  info.methods.push_back(MethodInfo{"SetActive", ArgKind::Bool, [](void* self, const CallbackArg& a) {
                                      const bool* v = std::get_if<bool>(&a);
                                      // An argument that does not hold a bool counts as false and
                                      // deactivates the object.
                                      static_cast<SceneObject*>(self)->setActive(v && *v);
                                    }});
  (void)r;
}
}  // namespace

namespace detail {
void wrongType(ReadContext& ctx, const char* expected, const Json& got) {
  ctx.fail(std::string("wrong type: expected ") + expected + ", found " + jsonKind(got));
  // fail() is virtual, so the compiler cannot see that it never returns.
  throw std::logic_error("ReadContext::fail returned");
}

float readNumber(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) wrongType(ctx, "a number", j);
  return j.get<float>();
}

// The loop runs over the JSON members, not the registered fields, so a field the file leaves out
// keeps the value self already had.
void readRecord(std::type_index type, void* self, const Json& j, ReadContext& ctx) {
  const TypeInfo* info = types().find(type);
  if (!info || info->isComponent) ctx.fail(std::string("record type not registered: ") + type.name());
  if (!j.is_object()) wrongType(ctx, ("a " + info->name + " record").c_str(), j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info->findField(it.key());
    if (!f && ctx.lenient()) continue;
    if (!f) ctx.fail("unknown field \"" + it.key() + "\" in a " + info->name + " record");
    if (!ctx.lenient()) {
      f->read(self, it.value(), ctx);
      continue;
    }
    // Readers fail before they change the member, so a member that cannot be read keeps its value.
    try {
      f->read(self, it.value(), ctx);
    } catch (const SceneError&) {
    }
  }
}

Json writeRecord(std::type_index type, const void* self, WriteContext& ctx) {
  const TypeInfo* info = types().find(type);
  Json out = Json::object();
  // Unlike reading, writing an unregistered type does not fail; it gives an empty object.
  if (!info) return out;
  for (const auto& f : info->fields) out[f.name] = f.write(self, ctx);
  return out;
}
}  // namespace detail

namespace detail {

std::string enumKindName(std::type_index type) {
  const EnumInfo* e = types().findEnum(type);
  return e ? e->name : "enumeration";
}

// Runs when the listing asks for a field's kind, not when the field is registered, so a field may
// be registered before the type it names.
std::string typeKindName(std::type_index type, const char* unregistered) {
  const TypeInfo* t = types().find(type);
  return t ? t->name : unregistered;
}

std::string assetKindName(std::type_index type) {
  std::string k = Resources::kindName(type);
  return k.empty() ? "of an unregistered kind" : k;
}

}  // namespace detail

// ---------------------------------------------------------------- registry

TypeRegistry& types() {
  static TypeRegistry* r = new TypeRegistry();  // never destroyed: TypeInfo pointers outlive static teardown
  return *r;
}

// Finds or makes the entry of a type. The name checks come first, so a refused name leaves the
// registry unchanged. A repeated registration reuses the same entry, which keeps TypeInfo pointers
// held elsewhere, such as in AuthorCallback, valid; pointers to its fields or methods do not
// survive the clearing.
TypeInfo& TypeRegistry::slot(std::type_index type, std::string name) {
  // Files name types by this name alone: two types under one name would make
  // every file that uses it mean whichever was registered first.
  for (const auto& t : types_)
    if (t.name == name && t.type != type)
      throw std::logic_error("type name \"" + name + "\" is already registered for another type");
  if (name == "SceneObject") throw std::logic_error("\"SceneObject\" names the object itself in callbacks");
  for (auto& t : types_)
    if (t.type == type) {
      t.name = std::move(name);
      t.fields.clear();
      t.methods.clear();
      return t;
    }
  // Adding at the end of a deque does not move the existing elements, so pointers given out by
  // find() stay valid.
  types_.push_back(TypeInfo{});
  TypeInfo& t = types_.back();
  t.type = type;
  t.name = std::move(name);
  return t;
}

EnumInfo& TypeRegistry::enumSlot(std::type_index type) {
  for (auto& e : enums_)
    if (e.first == type) return e.second;
  enums_.emplace_back(type, EnumInfo{});
  return enums_.back().second;
}

// "SceneObject" is answered from an entry made on first use and kept outside types_, so all() does
// not list it and the lookup by type_index does not find it.
const TypeInfo* TypeRegistry::find(std::string_view name) const {
  if (name == "SceneObject") {
    static TypeInfo* objectType = [] {
      auto* t = new TypeInfo();
      t->name = "SceneObject";
      t->type = std::type_index(typeid(SceneObject));
      registerObjectPseudoType(types(), *t);
      return t;
    }();
    return objectType;
  }
  for (const auto& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

// Matches the exact type only: a class derived from a registered one is not found through its
// base.
const TypeInfo* TypeRegistry::find(std::type_index type) const {
  for (const auto& t : types_)
    if (t.type == type) return &t;
  return nullptr;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
  for (const auto& e : enums_)
    if (e.first == type) return &e.second;
  return nullptr;
}

// ---------------------------------------------------------------- math values

void FieldTraits<Vec2>::read(const Json& j, Vec2& out, ReadContext& ctx) {
  if (!j.is_array() || j.size() != 2) detail::wrongType(ctx, "[x, y]", j);
  // Both numbers are read before the assignment, so a bad second element leaves out unchanged.
  out = {detail::readNumber(j[0], ctx), detail::readNumber(j[1], ctx)};
}

void FieldTraits<Vec3>::read(const Json& j, Vec3& out, ReadContext& ctx) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) detail::wrongType(ctx, "[x, y] or [x, y, z]", j);
  // Two elements are enough: [3, 4] gives (3, 4, 0).
  out = {detail::readNumber(j[0], ctx), detail::readNumber(j[1], ctx), j.size() == 3 ? detail::readNumber(j[2], ctx) : 0.0f};
}

void FieldTraits<Color>::read(const Json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // sscanf's %x would also take spaces and signs, so each character is checked first. The cast
    // matters because isxdigit is undefined for negative char values.
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (ok) ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    if (ok && s.size() == 9) ok = std::sscanf(s.c_str() + 7, "%2x", &a) == 1;
    if (!ok) ctx.fail("wrong type: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    // "#FF8000" reads as 255, 128, 0 with alpha left at 255, giving about (1, 0.502, 0, 1).
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) detail::wrongType(ctx, "[r, g, b, a] or \"#RRGGBB\"", j);
  out = {detail::readNumber(j[0], ctx), detail::readNumber(j[1], ctx), detail::readNumber(j[2], ctx),
         j.size() == 4 ? detail::readNumber(j[3], ctx) : 1.0f};
}

// ---------------------------------------------------------------- callbacks

void FieldTraits<Callbacks>::read(const Json& j, Callbacks& out, ReadContext& ctx) {
  if (!j.is_array()) detail::wrongType(ctx, "a list of callbacks", j);
  out.entries.clear();
  for (const auto& e : j) {
    if (!e.is_object()) detail::wrongType(ctx, "a callback {target, component, method, arg}", e);
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
        ctx.fail("unknown key \"" + it.key() + "\" in a callback");
    if (!e.contains("method") || !e["method"].is_string()) ctx.fail("a callback needs a \"method\" name");
    // Without "component" the callback addresses the object itself. A "component" that is not a
    // string becomes empty here and fails on the next check.
    std::string typeName = e.contains("component") ? (e["component"].is_string() ? e["component"].get<std::string>() : "")
                                                   : "SceneObject";
    if (typeName.empty()) ctx.fail("a callback's \"component\" must be a type name");
    const TypeInfo* type = types().find(typeName);
    if (!type || (!type->isComponent && !type->isObject)) ctx.fail("unknown type \"" + typeName + "\" in a callback");
    std::string method = e["method"].get<std::string>();
    const MethodInfo* m = type->findMethod(method);
    if (!m) ctx.fail("unknown method \"" + method + "\" of " + typeName + " in a callback");
    // References, not copies: a template's paths are rewritten in place where they are read.
    static const Json kNone;
    const Json& targetJson = e.contains("target") ? e["target"] : kNone;
    if (targetJson.is_null() || (targetJson.is_string() && targetJson.get<std::string>().empty()))
      ctx.fail("a callback needs a \"target\" object");
    ObjectRef target = ctx.resolveObject(targetJson);
    // The target can be none when a file is checked without objects, so the component test needs a
    // resolved one. type->self() casts dynamically, so a component derived from the named type
    // counts as well.
    if (target && !type->isObject) {
      bool has = false;
      for (Component* c : target->components()) has = has || type->self(c) != nullptr;
      if (!has) ctx.fail("dangling reference: the callback's target has no " + typeName + " component");
    }
    CallbackArg arg;
    // A missing "arg" reads as null: right for a method without argument, none for an object
    // argument, and a wrong type for bool, int, float and string.
    const Json& a = e.contains("arg") ? e["arg"] : kNone;
    switch (m->arg) {
      case ArgKind::None:
        if (!a.is_null()) ctx.fail("method " + method + " takes no argument");
        break;
      case ArgKind::Bool: {
        bool v = false;
        FieldTraits<bool>::read(a, v, ctx);
        arg = v;
        break;
      }
      case ArgKind::Int: {
        int v = 0;
        FieldTraits<int>::read(a, v, ctx);
        arg = v;
        break;
      }
      case ArgKind::Float: {
        float v = 0;
        FieldTraits<float>::read(a, v, ctx);
        arg = v;
        break;
      }
      case ArgKind::String: {
        std::string v;
        FieldTraits<std::string>::read(a, v, ctx);
        arg = std::move(v);
        break;
      }
      case ArgKind::Object: arg = ctx.resolveObject(a); break;
    }
    // The method is kept by name rather than by pointer, because registering the type again clears
    // its method list.
    out.entries.push_back(AuthorCallback{target, type, method, std::move(arg)});
  }
}

Json FieldTraits<Callbacks>::write(const Callbacks& v, WriteContext& ctx) {
  Json a = Json::array();
  for (const auto& e : v.entries) {
    Json o = Json::object();
    o["target"] = ctx.objectRef(e.target.get());
    o["component"] = e.type ? e.type->name : "SceneObject";
    o["method"] = e.method;
    std::visit(
        [&](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          // A call without argument gets no "arg" key, which read() accepts for methods that take
          // none.
          if constexpr (std::is_same_v<X, ObjectRef>) o["arg"] = ctx.objectRef(x.get());
          else if constexpr (!std::is_same_v<X, std::monostate>) o["arg"] = x;
        },
        e.arg);
    a.push_back(std::move(o));
  }
  return a;
}

void Callbacks::invoke() const {
  // Copies: a callback may destroy the object that holds this list.
  std::vector<AuthorCallback> calls = entries;
  for (const auto& e : calls) {
    SceneObject* o = e.target.get();
    // Checked just before each call, because an earlier callback in the list may have destroyed
    // this target.
    if (!o || !e.type) continue;
    const MethodInfo* m = e.type->findMethod(e.method);
    // The type may have been registered again without this method since the callback was read.
    if (!m) continue;
    if (e.type->isObject) {
      m->call(o, e.arg);
      continue;
    }
    for (Component* c : o->components()) {
      if (void* self = e.type->self(c)) {
        m->call(self, e.arg);
        // Only the first matching component is called. Leaving the loop at once also matters
        // because the call may have changed the object's components or destroyed the object.
        break;
      }
    }
  }
}

}  // namespace plat
