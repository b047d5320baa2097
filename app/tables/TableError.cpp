/*
 * Composes one readable message from the fault's parts and keeps those parts for callers.
 */
#include "app/tables/TableError.h"

namespace Nuvra::Module::Core {
namespace {
std::string describe(const std::string& table, int row, const std::string& attribute, const std::string& problem) {
  std::string s = "table \"" + table + "\"";
  // Row -1 and an empty attribute are left out of the message.
  if (row >= 0) s += ", row " + std::to_string(row);
  if (!attribute.empty()) s += ", attribute \"" + attribute + "\"";
  return s + ": " + problem;
}
}  // namespace

// The base is initialized first, so describe reads the strings before they are moved from.
TableError::TableError(std::string table, int row, std::string attribute, const std::string& problem)
    : std::runtime_error(describe(table, row, attribute, problem)),
      table_(std::move(table)),
      row_(row),
      attribute_(std::move(attribute)) {}

}  // namespace Nuvra::Module::Core
