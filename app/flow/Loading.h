#pragma once
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace Nuvra::Module::Core {

// The loading indicator, shown while any reason for it is listed.
class Loading {
 public:
  static constexpr const char* TEMPLATE_NAME = "Loading";

  static const std::vector<std::string>& loading_ids();
  static plat::SceneObject* loadingObject();

  static void AddLoadingId(const std::string& id);
  static void RemoveLoadingId(const std::string& id);
  // A copy of the "Loading" template in the current scene; a missing template
  // shows nothing (its load logs the error once).
  static void ShowLoadingImg();
  static void HideLoadingImg();

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Core
