/*
 * A catching stage with its own rules; its constructor passes MAX_MEAT_COUNT as maxCount.
 */
#pragma once
#include "app/games/crocodile_bus/CrocodileBus_Catch.h"

namespace Bramblecove {

class CrocodileBus_Meat : public CrocodileBus_Catch {
 public:
  static constexpr int MAX_MEAT_COUNT = 30;
  CrocodileBus_Meat();
};

}  // namespace Bramblecove
