/*
 * Translates a group's sorting layer between its name and the list index the group stores.
 */
#include "platform/render/SortingGroup.h"

#include "platform/render/SortingLayers.h"

namespace plat {

const std::string& SortingGroup::sortingLayerName() const { return SortingLayers::name(sortingLayer_); }

void SortingGroup::setSortingLayer(std::string_view name) { sortingLayer_ = SortingLayers::value(name); }

}  // namespace plat
