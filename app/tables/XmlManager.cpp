/*
 * Turns a table resource into typed rows. LoadText fetches the text, ForEachRow parses it and
 * passes each element to a callback as an XmlAttributes, and the row type pulls its values through
 * the getters. A failed check becomes a TableError that stops the walk unless the callback catches
 * it. An XmlAttributes only refers to the node and table name, so it must not be kept after the
 * callback returns.
 */
#include "app/tables/XmlManager.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "app/tables/TableError.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {

// ---------------------------------------------------------------- attributes

bool XmlAttributes::Has(const char* name) const { return static_cast<bool>(node_.attribute(name)); }

void XmlAttributes::Fail(const char* name, const std::string& problem) const {
  throw TableError(std::string(table_), row_, name, problem);
}

std::string XmlAttributes::Get(const char* name) const {
  pugi::xml_attribute a = node_.attribute(name);
  if (!a) Fail(name, "required attribute is missing");
  return a.value();
}

std::string XmlAttributes::GetOr(const char* name, std::string fallback) const {
  pugi::xml_attribute a = node_.attribute(name);
  return a ? std::string(a.value()) : std::move(fallback);
}

int XmlAttributes::GetInt(const char* name) const {
  std::string s = Get(name);
  int v = 0;
  const char* b = s.data();
  const char* e = b + s.size();
  // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The p != e test rejects trailing text such as "12px"; ec reports text without digits and
  // values too large for an int.
  if (s.empty() || ec != std::errc() || p != e) Fail(name, "not a whole number: \"" + s + "\"");
  return v;
}

namespace {
// Locale-independent decimal; the whole text must be the number.
bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  // strtof skips leading white space by itself, hence the separate look at the first character.
  if (end != s.c_str() + s.size() || errno == ERANGE || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  // strtof also reads "inf" and "nan" as numbers; they are refused here.
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}
}  // namespace

float XmlAttributes::GetFloat(const char* name) const {
  std::string s = Get(name);
  float v = 0;
  if (!parseFloat(s, v)) Fail(name, "not a number: \"" + s + "\"");
  return v;
}

plat::Vec2 XmlAttributes::GetVec2Slash(const char* name) const {
  std::string s = Get(name);
  auto slash = s.find('/');
  float w = 0, h = 0;
  // Exactly one slash is accepted: "1.5/2" gives {1.5, 2}, while "3", "1/2/3" and "/2" fail.
  if (slash == std::string::npos || s.find('/', slash + 1) != std::string::npos || !parseFloat(s.substr(0, slash), w) ||
      !parseFloat(s.substr(slash + 1), h))
    Fail(name, "expected two numbers as width/height: \"" + s + "\"");
  return {w, h};
}

// ---------------------------------------------------------------- reader

std::string XmlManager::LoadText(const std::string& fileName) {
  const std::string resource = "Xml/" + fileName;
  if (!plat::Resources::isSafeName(resource)) throw TableError(fileName, -1, "", "not a valid table name");
  auto asset = plat::Resources::load<plat::TextAsset>(resource);
  if (!asset) throw TableError(fileName, -1, "", "resource \"" + resource + "\" not found");
  return asset->text;
}

void XmlManager::ForEachRow(const std::string& fileName, bool keyed, const RowFn& fn) {
  const std::string text = LoadText(fileName);
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed)
    throw TableError(fileName, -1, "",
                     std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " + parsed.description());
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "data") != 0)
    throw TableError(fileName, -1, "", "root element must be \"data\", found \"" + std::string(root.name()) + "\"");
  int row = 0;
  for (pugi::xml_node node : root.children()) {
    // By default pugixml drops comments and blank text while parsing, so those pass unnoticed;
    // other text between rows ends up here.
    if (node.type() != pugi::node_element)
      throw TableError(fileName, row, "", "only row elements may stand under \"data\"");
    XmlAttributes attributes(node, fileName, row);
    std::string key;
    // Read before the row itself, so a keyed row without a key fails first. Unkeyed tables need no
    // such attribute and pass an empty string.
    if (keyed) key = attributes.Get("key");
    fn(attributes, key);
    ++row;
  }
}

}  // namespace Nuvra::Module::Core
