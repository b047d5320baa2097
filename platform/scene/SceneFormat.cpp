/*
 * Parses JSON text into an order-keeping tree and prints it back in one fixed layout.
 * formatSceneText gives the root a Role, and Writer::value walks down from there, deriving each
 * child's Role from its parent's Role and its key. The Role decides which key order applies and
 * whether a value must be spread over lines or may stay on one. Text collects in Writer::out, so a
 * Writer serves one document.
 */
#include "platform/scene/SceneFormat.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneError.h"

namespace plat {

namespace {

using OJson = nlohmann::ordered_json;

constexpr std::size_t kWidth = 100;

constexpr std::array kObjectKeys{"name", "comment", "template", "active", "position", "rotation", "scale",
                                 "tag",  "layer",   "overrides", "components", "children"};
constexpr std::array kComponentKeys{"type", "comment", "enabled", "fields"};
constexpr std::array kTopKeys{"comment", "objects"};

// Listed keys come first in list order, then the rest as written, so an unknown key moves but is
// not lost: children, foo, name becomes name, children, foo.
template <std::size_t N>
OJson ordered(const OJson& j, const std::array<const char*, N>& order) {
  OJson out = OJson::object();
  for (const char* k : order)
    if (j.contains(k)) out[k] = j[k];
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!out.contains(it.key())) out[it.key()] = it.value();
  return out;
}

std::string scalar(const OJson& j) { return j.dump(-1, ' ', false, OJson::error_handler_t::strict); }

std::string inlineText(const OJson& j) {
  if (j.is_array()) {
    std::string s = "[";
    for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + inlineText(j[i]);
    return s + "]";
  }
  if (j.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      s += (first ? "" : ", ") + scalar(OJson(it.key())) + ": " + inlineText(it.value());
      first = false;
    }
    return s + "}";
  }
  return scalar(j);
}

enum class Role { Other, Top, ObjectList, Object, ComponentList, Component, Overrides, Override };

class Writer {
 public:
  std::string out;

  // `lead` is what precedes the value on its line (indent and key).
  void value(const OJson& j, Role role, std::size_t indent, std::size_t lead) {
    // These roles open even when they would fit on one line, so each object entry starts on its
    // own line.
    const bool alwaysOpen = role == Role::Top || role == Role::ObjectList || role == Role::Object ||
                            role == Role::Overrides;
    // Empty lists and objects stop here as [] or {}, whatever their role.
    if (!j.is_structured() || j.empty()) {
      out += inlineText(j);
      return;
    }
    const OJson o = role == Role::Top ? ordered(j, kTopKeys)
                    : role == Role::Object || role == Role::Override ? ordered(j, kObjectKeys)
                    : role == Role::Component                        ? ordered(j, kComponentKeys)
                                                                     : j;
    if (!alwaysOpen) {
      std::string line = inlineText(o);
      // With a lead of 14, a value of up to 85 characters stays on the line: 14 + 85 + 1 = 100.
      if (lead + line.size() + 1 <= kWidth) {  // room for a trailing comma
        out += line;
        return;
      }
    }
    const std::string pad(indent + 2, ' ');
    if (j.is_array()) {
      out += "[\n";
      for (std::size_t i = 0; i < j.size(); ++i) {
        out += pad;
        value(j[i], elementRole(role, j[i]), indent + 2, pad.size());
        out += i + 1 < j.size() ? ",\n" : "\n";
      }
      out += std::string(indent, ' ') + "]";
      return;
    }
    out += "{\n";
    // Object iterators carry no index, so this countdown finds the last member, which gets no
    // comma.
    std::size_t left = o.size();
    for (auto it = o.begin(); it != o.end(); ++it) {
      std::string key = pad + scalar(OJson(it.key())) + ": ";
      out += key;
      value(it.value(), memberRole(role, it.key()), indent + 2, key.size());
      out += --left ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
  }

 private:
  static Role elementRole(Role list, const OJson& e) {
    if (!e.is_object()) return Role::Other;
    if (list == Role::ObjectList) return Role::Object;
    if (list == Role::ComponentList) return Role::Component;
    return Role::Other;
  }
  static Role memberRole(Role parent, const std::string& key) {
    switch (parent) {
      case Role::Top:
        return key == "objects" ? Role::ObjectList : Role::Other;
      case Role::Object:
      case Role::Override:
        if (key == "children") return Role::ObjectList;
        // Components inside an override keep their keys as written, since they get no Component
        // role.
        if (key == "components") return parent == Role::Object ? Role::ComponentList : Role::Other;
        if (key == "overrides" && parent == Role::Object) return Role::Overrides;
        return Role::Other;
      case Role::Overrides:
        return Role::Override;
      default:
        return Role::Other;
    }
  }
};

}  // namespace

std::string formatSceneText(std::string_view text, const std::string& file) {
  OJson doc;
  try {
    // ordered_json keeps keys in file order; plain json would sort them, losing the written order
    // of fields.
    doc = OJson::parse(text.begin(), text.end());
  } catch (const OJson::exception& e) {
    throw SceneError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  Writer w;
  w.value(doc, doc.is_object() ? Role::Top : Role::Other, 0, 0);
  return w.out + "\n";
}

}  // namespace plat
