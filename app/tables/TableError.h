#pragma once
#include <stdexcept>
#include <string>

namespace Nuvra::Module::Core {

// A data table that cannot be used: names the table, the row (0-based index
// among the rows, -1 for the whole file) and the attribute involved.
class TableError : public std::runtime_error {
 public:
  TableError(std::string table, int row, std::string attribute, const std::string& problem);
  const std::string& table() const { return table_; }
  int row() const { return row_; }
  const std::string& attribute() const { return attribute_; }

 private:
  std::string table_;
  int row_;
  std::string attribute_;
};

}  // namespace Nuvra::Module::Core
