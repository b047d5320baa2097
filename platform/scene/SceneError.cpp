/*
 * Builds the one-line message of a SceneError from its parts, leaving out the object and field
 * when they are empty.
 */
#include "platform/scene/SceneError.h"

namespace plat {
namespace {
std::string compose(const std::string& file, const std::string& path, const std::string& field,
                    const std::string& problem) {
  std::string m = file.empty() ? std::string("<no file>") : file;
  if (!path.empty()) m += ": object \"" + path + "\"";
  if (!field.empty()) m += ", field \"" + field + "\"";
  m += ": " + problem;
  return m;
}
}  // namespace

// The base class is initialised first, so compose reads the strings before they are moved into the
// members.
SceneError::SceneError(std::string file, std::string objectPath, std::string field, const std::string& problem)
    : std::runtime_error(compose(file, objectPath, field, problem)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)) {}

}  // namespace plat
