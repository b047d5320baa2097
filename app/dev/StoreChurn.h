#pragma once
#include <cstdint>

#include "platform/core/World.h"

namespace Bramblecove {

// --store-churn (development, for crash tests): every frame rewrites two keys
// of the store, a counter and a text whose length follows it, so a process
// killed at any moment dies in the middle of a save more often than not.
// The text is "churn:" plus the counter repeated; a reader checks that both
// keys belong to the same save.
class StoreChurn : public plat::WorldSystem {
 public:
  static constexpr const char* COUNTER_KEY = "churn_counter";
  static constexpr const char* TEXT_KEY = "churn_text";

  explicit StoreChurn(plat::World& world);
  ~StoreChurn() override;
  void afterFrame(plat::World& world) override;

 private:
  plat::World& world_;
  std::int32_t next_ = 0;
};

}  // namespace Bramblecove
