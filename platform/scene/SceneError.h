#pragma once
#include <stdexcept>
#include <string>

namespace plat {

// A scene or template file the loader refuses: names the file, the object path
// and the field so the author can find the line. The app catches it, reports
// the message and exits non-zero.
class SceneError : public std::runtime_error {
 public:
  SceneError(std::string file, std::string objectPath, std::string field, const std::string& problem);
  explicit SceneError(const std::string& message) : std::runtime_error(message) {}
  const std::string& file() const { return file_; }
  const std::string& objectPath() const { return objectPath_; }
  const std::string& field() const { return field_; }

 private:
  std::string file_, objectPath_, field_;
};

}  // namespace plat
