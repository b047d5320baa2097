/*
 * A catching stage that differs from its base only in its constructor's rules.
 */
#pragma once
#include "app/games/crocodile_bus/CrocodileBus_Catch.h"

namespace Bramblecove {

class CrocodileBus_Fish : public CrocodileBus_Catch {
 public:
  static constexpr int MAX_FISH_COUNT = 30;
  CrocodileBus_Fish();
};

}  // namespace Bramblecove
