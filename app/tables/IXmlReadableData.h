#pragma once
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace pugi {
class xml_node;
}

namespace Nuvra::Module::Core {

// The attributes of one table row, with typed reads that fail with a
// TableError naming the table, the row and the attribute.
class XmlAttributes {
 public:
  XmlAttributes(const pugi::xml_node& node, std::string_view table, int row) : node_(node), table_(table), row_(row) {}

  bool Has(const char* name) const;
  // Required: absent is an error. Values come as stored.
  std::string Get(const char* name) const;
  std::string GetOr(const char* name, std::string fallback) const;
  int GetInt(const char* name) const;
  float GetFloat(const char* name) const;
  // "w/h" with decimal numbers.
  plat::Vec2 GetVec2Slash(const char* name) const;
  [[noreturn]] void Fail(const char* name, const std::string& problem) const;

  std::string_view table() const { return table_; }
  int row() const { return row_; }

 private:
  const pugi::xml_node& node_;
  std::string_view table_;
  int row_;
};

// The row contract: a row type can be made without arguments and fills
// itself from its element's attributes.
class IXmlReadableData {
 public:
  virtual ~IXmlReadableData() = default;
  virtual void Initialize(const XmlAttributes& attributes) = 0;
};

}  // namespace Nuvra::Module::Core
