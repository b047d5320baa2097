#pragma once
// The field registry: for each component type (and each plain record type used
// inside fields) the fields an author may set in a scene or template file, and
// the methods author-wired callbacks may call. Registration is explicit: each
// module offers a function that registers its types, and the app calls those
// functions from one list (self-registering statics could be dropped by the
// linker).
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"  // SceneObject::add<T> is defined here
#include "platform/scene/Resources.h"
#include "platform/scene/SceneError.h"

namespace plat {

using Json = nlohmann::json;

class World;
struct TypeInfo;

// Where a value is being read from; builds SceneErrors naming file, object and
// field, and resolves references inside the file being loaded.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // A path inside the file (or, when copying live objects, an outside id).
  // Null or "" reads as none; an unknown path fails.
  virtual ObjectRef resolveObject(const Json& value) = 0;
  // Outside component id when copying live objects; none otherwise.
  virtual Component* resolveExternalComponent(const Json& value) = 0;
  [[noreturn]] virtual void fail(const std::string& problem) = 0;
  // A non-fatal problem (a missing asset): one error log line with the location.
  virtual void warn(const std::string& problem) = 0;
  // True while a file is checked without objects (paths are checked, resolve
  // to none; assets are not loaded).
  virtual bool checkOnly() const { return false; }
  // While checking: an asset the file refers to, so a load can fetch it early.
  virtual void noteAsset(std::type_index type, const std::string& name) {}
  // Outside data (a server's answer) rather than an authored file: a member
  // that is missing, null or of another kind keeps its default, unknown
  // members are passed over, list elements that cannot be read are left out,
  // and a whole number may come written as a float. fail() still throws; the
  // record reader catches it per member.
  virtual bool lenient() const { return false; }
};

// Writes references: objects inside the copied subtree as paths, others as ids.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json objectRef(const SceneObject* obj) = 0;
  virtual Json componentRef(const Component* c) = 0;
};

// --- author-wired callbacks

using CallbackArg = std::variant<std::monostate, bool, int, float, std::string, ObjectRef>;
enum class ArgKind { None, Bool, Int, Float, String, Object };

// One call set by the author: on the target object, the first component of the
// registered type, its registered method, with an optional argument. The type
// "SceneObject" names the object itself (method "SetActive").
struct AuthorCallback {
  ObjectRef target;
  const TypeInfo* type = nullptr;
  std::string method;
  CallbackArg arg;
};

class Callbacks {
 public:
  std::vector<AuthorCallback> entries;
  // Calls every entry in order; entries whose target or component is gone are skipped.
  void invoke() const;
  bool empty() const { return entries.empty(); }
  std::size_t size() const { return entries.size(); }
};

// --- registry records

struct FieldInfo {
  std::string name;
  // self points at the registered type (the component or record), never a base.
  std::function<void(void* self, const Json&, ReadContext&)> read;
  std::function<Json(const void* self, WriteContext&)> write;
  // Reads the value into a scratch value: checks a file before any object exists.
  std::function<void(const Json&, ReadContext&)> check;
  // What the file writes: "float", "list of Vec2", "asset picture", "reference to Stage".
  std::function<std::string()> kind;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const CallbackArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  bool isComponent = false;
  bool isObject = false;  // the "SceneObject" pseudo type of callbacks
  // Components: adds one to the object. Records: unused.
  std::function<Component*(SceneObject&)> create;
  // Components: the component as the registered type (void*), or null if it is another type.
  std::function<void*(Component*)> self;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Records: the fields of a default-made value. Components are made on an object instead.
  std::function<Json(WriteContext&)> defaults;

  const FieldInfo* findField(std::string_view n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const MethodInfo* findMethod(std::string_view n) const {
    for (const auto& m : methods)
      if (m.name == n) return &m;
    return nullptr;
  }
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> members;
  const std::string* nameOf(long long v) const {
    for (const auto& m : members)
      if (m.second == v) return &m.first;
    return nullptr;
  }
  const long long* valueOf(std::string_view n) const {
    for (const auto& m : members)
      if (m.first == n) return &m.second;
    return nullptr;
  }
};

template <class T>
class TypeBuilder;

// Process-wide. Registering a type again replaces its fields and methods, so
// registration functions may run more than once (tests do). TypeInfo pointers
// stay valid for the life of the process.
class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> component(std::string name);
  template <class T>
  TypeBuilder<T> record(std::string name);
  template <class E>
  void enumeration(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
    static_assert(std::is_enum_v<E>);
    EnumInfo& info = enumSlot(std::type_index(typeid(E)));
    info.name = std::move(name);
    info.members.clear();
    for (const auto& m : members) info.members.emplace_back(m.first, static_cast<long long>(m.second));
  }

  // Every registered type and enumeration, in the order first registered.
  const std::deque<TypeInfo>& all() const { return types_; }
  const std::deque<std::pair<std::type_index, EnumInfo>>& allEnums() const { return enums_; }

  // The same from the enumeration's one list of names.
  template <class E, std::size_t N>
  void enumeration(const EnumNames<E, N>& names) {
    EnumInfo& info = enumSlot(std::type_index(typeid(E)));
    info.name = std::string(names.typeName);
    info.members.clear();
    for (const auto& m : names.members) info.members.emplace_back(std::string(m.name), static_cast<long long>(m.value));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const EnumInfo* findEnum(std::type_index type) const;
  // The registered type of a live component (its exact dynamic type), or null.
  const TypeInfo* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

 private:
  TypeInfo& slot(std::type_index type, std::string name);
  EnumInfo& enumSlot(std::type_index type);
  std::deque<TypeInfo> types_;
  std::deque<std::pair<std::type_index, EnumInfo>> enums_;
};

TypeRegistry& types();

// --- value kinds: read/write of one field value

template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
[[noreturn]] void wrongType(ReadContext& ctx, const char* expected, const Json& got);
float readNumber(const Json& j, ReadContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void read(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) detail::wrongType(ctx, "a boolean", j);
    out = j.get<bool>();
  }
  static Json write(const bool& v, WriteContext&) { return v; }
};

namespace detail {
template <class Int>
struct IntegerTraits {
  static void read(const Json& j, Int& out, ReadContext& ctx) {
    if (j.is_number_unsigned()) {
      if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
        ctx.fail("integer out of range");
      out = static_cast<Int>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
      auto v = j.get<std::int64_t>();
      if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) ctx.fail("integer out of range");
      out = static_cast<Int>(v);
    } else if (j.is_number_float() && ctx.lenient()) {
      double d = j.get<double>();
      if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
            d <= static_cast<double>(std::numeric_limits<Int>::max())))
        ctx.fail("integer out of range");
      out = static_cast<Int>(d);
    } else {
      wrongType(ctx, "an integer", j);
    }
  }
  static Json write(const Int& v, WriteContext&) { return v; }
};
}  // namespace detail

template <>
struct FieldTraits<int> : detail::IntegerTraits<int> {};
template <>
struct FieldTraits<long> : detail::IntegerTraits<long> {};
template <>
struct FieldTraits<long long> : detail::IntegerTraits<long long> {};

template <>
struct FieldTraits<float> {
  static void read(const Json& j, float& out, ReadContext& ctx) { out = detail::readNumber(j, ctx); }
  static Json write(const float& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<double> {
  static void read(const Json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) detail::wrongType(ctx, "a number", j);
    out = j.get<double>();
  }
  static Json write(const double& v, WriteContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static void read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) detail::wrongType(ctx, "a string", j);
    out = j.get<std::string>();
  }
  static Json write(const std::string& v, WriteContext&) { return v; }
};

// Any JSON value, kept as written (values applied later by their reader).
template <>
struct FieldTraits<Json> {
  static void read(const Json& j, Json& out, ReadContext&) { out = j; }
  static Json write(const Json& v, WriteContext&) { return v; }
};

// [x, y]
template <>
struct FieldTraits<Vec2> {
  static void read(const Json& j, Vec2& out, ReadContext& ctx);
  static Json write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
// [x, y] or [x, y, z]
template <>
struct FieldTraits<Vec3> {
  static void read(const Json& j, Vec3& out, ReadContext& ctx);
  static Json write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"
template <>
struct FieldTraits<Color> {
  static void read(const Json& j, Color& out, ReadContext& ctx);
  static Json write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Enumerations by member name (an integer is accepted for values without a name).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const Json& j, E& out, ReadContext& ctx) {
    const EnumInfo* info = types().findEnum(std::type_index(typeid(E)));
    if (!info) ctx.fail("enumeration type not registered");
    if (j.is_string()) {
      const long long* v = info->valueOf(j.get<std::string>());
      if (!v) ctx.fail("\"" + j.get<std::string>() + "\" is not a member of " + info->name);
      out = static_cast<E>(*v);
    } else if (j.is_number_integer()) {
      out = static_cast<E>(j.get<long long>());
    } else {
      detail::wrongType(ctx, ("a member name of " + info->name).c_str(), j);
    }
  }
  static Json write(const E& v, WriteContext&) {
    const EnumInfo* info = types().findEnum(std::type_index(typeid(E)));
    long long raw = static_cast<long long>(v);
    if (info)
      if (const std::string* n = info->nameOf(raw)) return *n;
    return raw;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) detail::wrongType(ctx, "a list", j);
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
      T v{};
      if (ctx.lenient()) {
        try {
          FieldTraits<T>::read(e, v, ctx);
        } catch (const SceneError&) {
          continue;
        }
      } else {
        FieldTraits<T>::read(e, v, ctx);
      }
      out.push_back(std::move(v));
    }
  }
  static Json write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::write(e, ctx));
    return a;
  }
};

// An object of the same file by path ("Root/Child"); null or "" for none.
template <>
struct FieldTraits<ObjectRef> {
  static void read(const Json& j, ObjectRef& out, ReadContext& ctx) { out = ctx.resolveObject(j); }
  static Json write(const ObjectRef& v, WriteContext& ctx) { return ctx.objectRef(v.get()); }
};

// A component of the same file by its object's path: the first component of
// that object that is a T.
template <class C>
struct FieldTraits<Ref<C>> {
  static void read(const Json& j, Ref<C>& out, ReadContext& ctx) {
    if (Component* ext = ctx.resolveExternalComponent(j)) {
      out = Ref<C>(dynamic_cast<C*>(ext));
      return;
    }
    if (j.is_object()) {  // an outside component that no longer exists
      out = {};
      return;
    }
    ObjectRef o = ctx.resolveObject(j);
    if (!o) {
      out = {};
      return;
    }
    C* found = o->template get<C>();
    if (!found) ctx.fail("dangling reference \"" + j.get<std::string>() + "\": the object has no component of the field's type");
    out = Ref<C>(found);
  }
  static Json write(const Ref<C>& v, WriteContext& ctx) { return ctx.componentRef(v.get()); }
};

// An asset by resource name. A missing asset is logged and left empty (or the
// kind's placeholder): content gaps must not stop a scene.
template <class T>
struct FieldTraits<Asset<T>> {
  static void read(const Json& j, Asset<T>& out, ReadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      out = {};
      return;
    }
    if (!j.is_string()) detail::wrongType(ctx, "a resource name", j);
    std::string name = j.get<std::string>();
    if (!Resources::hasKind(std::type_index(typeid(T)))) ctx.fail("no asset kind registered for \"" + name + "\"");
    if (!Resources::isSafeName(name)) ctx.fail("\"" + name + "\" is not a valid resource name");
    if (ctx.checkOnly()) {
      ctx.noteAsset(std::type_index(typeid(T)), name);
      return;
    }
    if (!Resources::exists<T>(name)) ctx.warn("missing asset \"" + name + "\"");
    out = Resources::load<T>(name);
  }
  static Json write(const Asset<T>& v, WriteContext&) { return v ? Json(v.name()) : Json(nullptr); }
};

// A value or none; null reads as none.
template <class T>
struct FieldTraits<std::optional<T>> {
  static void read(const Json& j, std::optional<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    T v{};
    FieldTraits<T>::read(j, v, ctx);
    out = std::move(v);
  }
  static Json write(const std::optional<T>& v, WriteContext& ctx) {
    return v ? FieldTraits<T>::write(*v, ctx) : Json(nullptr);
  }
};

template <>
struct FieldTraits<Callbacks> {
  static void read(const Json& j, Callbacks& out, ReadContext& ctx);
  static Json write(const Callbacks& v, WriteContext& ctx);
};

// Plain records (a struct registered with TypeRegistry::record), written as a
// JSON object of their fields.
namespace detail {
template <class T>
struct HasOwnKind : std::false_type {};
template <class T>
struct HasOwnKind<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnKind<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnKind<Asset<T>> : std::true_type {};
template <class T>
struct HasOwnKind<std::optional<T>> : std::true_type {};

void readRecord(std::type_index type, void* self, const Json& j, ReadContext& ctx);
Json writeRecord(std::type_index type, const void* self, WriteContext& ctx);
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && std::is_default_constructible_v<T> &&
                                       !std::is_base_of_v<Component, T> && !detail::HasOwnKind<T>::value>> {
  static void read(const Json& j, T& out, ReadContext& ctx) { detail::readRecord(std::type_index(typeid(T)), &out, j, ctx); }
  static Json write(const T& v, WriteContext& ctx) { return detail::writeRecord(std::type_index(typeid(T)), &v, ctx); }
};

// --- kind names (for the schema listing)

namespace detail {
std::string enumKindName(std::type_index type);
std::string typeKindName(std::type_index type, const char* unregistered);
std::string assetKindName(std::type_index type);

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Value = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
  using Target = T;
};

template <class M>
std::string kindName() {
  if constexpr (std::is_same_v<M, bool>) return "bool";
  else if constexpr (std::is_same_v<M, int> || std::is_same_v<M, long> || std::is_same_v<M, long long>) return "int";
  else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) return "float";
  else if constexpr (std::is_same_v<M, std::string>) return "string";
  else if constexpr (std::is_same_v<M, Json>) return "any";
  else if constexpr (std::is_same_v<M, Vec2>) return "Vec2";
  else if constexpr (std::is_same_v<M, Vec3>) return "Vec3";
  else if constexpr (std::is_same_v<M, Color>) return "Color";
  else if constexpr (std::is_same_v<M, ObjectRef>) return "object";
  else if constexpr (std::is_same_v<M, Callbacks>) return "callbacks";
  else if constexpr (std::is_enum_v<M>) return enumKindName(std::type_index(typeid(M)));
  else if constexpr (IsVector<M>::value) return "list of " + kindName<typename IsVector<M>::Element>();
  else if constexpr (IsOptional<M>::value) return "optional " + kindName<typename IsOptional<M>::Value>();
  else if constexpr (IsRef<M>::value)
    return "reference to " + typeKindName(std::type_index(typeid(typename IsRef<M>::Target)), "component");
  else if constexpr (IsAsset<M>::value) return "asset " + assetKindName(std::type_index(typeid(typename IsAsset<M>::Target)));
  else return typeKindName(std::type_index(typeid(M)), "record");
}
}  // namespace detail

// --- registration

namespace detail {
template <class A>
constexpr ArgKind argKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, ObjectRef>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "callback arguments are bool, int, float, std::string or ObjectRef");
}
template <class A>
std::decay_t<A> argValue(const CallbackArg& a) {
  using D = std::decay_t<A>;
  if (const D* v = std::get_if<D>(&a)) return *v;
  return D{};
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // A data member of T or of one of its bases.
  template <class M, class B>
  TypeBuilder& field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>, "the member must belong to the registered type or a base");
    replaceField(FieldInfo{
        std::move(name),
        [member](void* self, const Json& j, ReadContext& ctx) { FieldTraits<M>::read(j, static_cast<T*>(self)->*member, ctx); },
        [member](const void* self, WriteContext& ctx) { return FieldTraits<M>::write(static_cast<const T*>(self)->*member, ctx); },
        &checkValue<M>, &detail::kindName<M>});
    return *this;
  }

  // A value read and written through functions (for setters with side effects).
  template <class M>
  TypeBuilder& property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
    replaceField(FieldInfo{std::move(name),
                           [set](void* self, const Json& j, ReadContext& ctx) {
                             M v{};
                             FieldTraits<M>::read(j, v, ctx);
                             set(*static_cast<T*>(self), std::move(v));
                           },
                           [get](const void* self, WriteContext& ctx) {
                             return FieldTraits<M>::write(get(*static_cast<const T*>(self)), ctx);
                           },
                           &checkValue<M>, &detail::kindName<M>});
    return *this;
  }

  // Takes over the fields and methods registered for base B (register B first).
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* b = types().find(std::type_index(typeid(B)));
    if (!b) throw std::logic_error("register the base type before " + info_->name);
    for (const auto& f : b->fields) {
      auto read = f.read;
      auto write = f.write;
      replaceField(FieldInfo{
          f.name,
          [read](void* self, const Json& j, ReadContext& ctx) { read(static_cast<B*>(static_cast<T*>(self)), j, ctx); },
          [write](const void* self, WriteContext& ctx) {
            return write(static_cast<const B*>(static_cast<const T*>(self)), ctx);
          },
          f.check, f.kind});
    }
    for (const auto& m : b->methods) {
      auto call = m.call;
      replaceMethod(MethodInfo{m.name, m.arg, [call](void* self, const CallbackArg& a) {
                                 call(static_cast<B*>(static_cast<T*>(self)), a);
                               }});
    }
    return *this;
  }

  // A method author-wired callbacks may call: no argument, or one of bool,
  // int, float, std::string, ObjectRef. Virtual methods dispatch as usual.
  template <class B>
  TypeBuilder& method(std::string name, void (B::*fn)()) {
    static_assert(std::is_base_of_v<B, T>);
    replaceMethod(MethodInfo{std::move(name), ArgKind::None,
                             [fn](void* self, const CallbackArg&) { (static_cast<T*>(self)->*fn)(); }});
    return *this;
  }
  template <class B, class A>
  TypeBuilder& method(std::string name, void (B::*fn)(A)) {
    static_assert(std::is_base_of_v<B, T>);
    replaceMethod(MethodInfo{std::move(name), detail::argKindOf<A>(), [fn](void* self, const CallbackArg& a) {
                               (static_cast<T*>(self)->*fn)(detail::argValue<A>(a));
                             }});
    return *this;
  }
  // Any callable taking T& (and optionally one argument value).
  TypeBuilder& action(std::string name, std::function<void(T&)> fn) {
    replaceMethod(MethodInfo{std::move(name), ArgKind::None,
                             [fn](void* self, const CallbackArg&) { fn(*static_cast<T*>(self)); }});
    return *this;
  }

  const TypeInfo& info() const { return *info_; }

 private:
  template <class M>
  static void checkValue(const Json& j, ReadContext& ctx) {
    M scratch{};
    FieldTraits<M>::read(j, scratch, ctx);
  }
  void replaceField(FieldInfo f) {
    for (auto& e : info_->fields)
      if (e.name == f.name) {
        e = std::move(f);
        return;
      }
    info_->fields.push_back(std::move(f));
  }
  void replaceMethod(MethodInfo m) {
    for (auto& e : info_->methods)
      if (e.name == m.name) {
        e = std::move(m);
        return;
      }
    info_->methods.push_back(std::move(m));
  }
  TypeInfo* info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::component(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "component() registers components; use record() for plain structs");
  TypeInfo& info = slot(std::type_index(typeid(T)), std::move(name));
  info.isComponent = true;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [](SceneObject& o) -> Component* { return o.add<T>(); };
  } else {
    info.create = nullptr;  // abstract bases: fields and methods only
  }
  info.self = [](Component* c) -> void* { return static_cast<void*>(dynamic_cast<T*>(c)); };
  return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> TypeRegistry::record(std::string name) {
  static_assert(!std::is_base_of_v<Component, T>);
  TypeInfo& info = slot(std::type_index(typeid(T)), std::move(name));
  info.isComponent = false;
  if constexpr (std::is_default_constructible_v<T>) {
    info.defaults = [](WriteContext& ctx) {
      const T value{};
      return detail::writeRecord(std::type_index(typeid(T)), &value, ctx);
    };
  }
  return TypeBuilder<T>(info);
}

}  // namespace plat
