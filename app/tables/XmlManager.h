#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/tables/IXmlReadableData.h"
#include "app/tables/TableError.h"

namespace Nuvra::Module::Core {

// Reads the tables stored as "Xml/" + name: a root "data" whose children are
// rows, values in attributes. Any fault (missing resource, malformed XML, a
// missing or unparsable attribute, a duplicate key) throws a TableError and
// leaves the caller's container untouched.
class XmlManager {
 public:
  template <class T>
  static void ReadXmlToList(const std::string& fileName, std::vector<T>& dataList) {
    std::vector<T> fresh;
    ForEachRow(fileName, false, [&](const XmlAttributes& a, const std::string&) {
      T row{};
      row.Initialize(a);
      fresh.push_back(std::move(row));
    });
    dataList = std::move(fresh);
  }

  // The same, but a row whose values do not parse is left out and handed to
  // onBadRow (the file as a whole must still be readable).
  template <class T, class OnBadRow>
  static void ReadXmlToList(const std::string& fileName, std::vector<T>& dataList, OnBadRow onBadRow) {
    std::vector<T> fresh;
    ForEachRow(fileName, false, [&](const XmlAttributes& a, const std::string&) {
      T row{};
      try {
        row.Initialize(a);
      } catch (const TableError& e) {
        onBadRow(e);
        return;
      }
      fresh.push_back(std::move(row));
    });
    dataList = std::move(fresh);
  }

  template <class T>
  static void ReadXmlToDic(const std::string& fileName, std::map<std::string, T>& dataDic) {
    std::map<std::string, T> fresh;
    ForEachRow(fileName, true, [&](const XmlAttributes& a, const std::string& key) {
      T row{};
      row.Initialize(a);
      if (!fresh.emplace(key, std::move(row)).second) a.Fail("key", "duplicate key \"" + key + "\"");
    });
    dataDic = std::move(fresh);
  }

  // Text of the table resource; throws TableError when it is missing.
  static std::string LoadText(const std::string& fileName);

 private:
  using RowFn = std::function<void(const XmlAttributes&, const std::string& key)>;
  static void ForEachRow(const std::string& fileName, bool keyed, const RowFn& fn);
};

}  // namespace Nuvra::Module::Core
