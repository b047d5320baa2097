#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace plat {

// Makes the object's subtree sort as one unit at the group's layer and order;
// inside, the subtree's items sort by their own layer and order. Groups nest.
// A sprite mask inside a group acts only on masked sprites of the same group.
class SortingGroup : public Component {
 public:
  const std::string& sortingLayerName() const;
  void setSortingLayer(std::string_view name);
  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayerValue(int value) { sortingLayer_ = value; }
  int sortingOrder = 0;

 private:
  int sortingLayer_ = 0;
};

}  // namespace plat
