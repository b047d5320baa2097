#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace Nuvra::Module::Core {

enum class EPlatform : std::int32_t { IOS = 0, Android = 1 };

// Moves its object up by a fixed height when created, on the platform the
// author chose, if the app was built for that platform.
class PositionByPlatform : public plat::Component {
 public:
  EPlatform platform = EPlatform::IOS;
  float height = 0;

  // The platform of the build: the "platform" build setting, unless set here.
  static EPlatform BuildPlatform();
  static void SetBuildPlatform(EPlatform p);
  static void ResetForTests();

 protected:
  void onCreate() override;
};

}  // namespace Nuvra::Module::Core
