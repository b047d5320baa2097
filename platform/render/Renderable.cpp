/*
 * Connects a drawing component to the world's RenderSystem while it is enabled, and copies its
 * sorting state into draw items.
 */
#include "platform/render/Renderable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"

namespace plat {

const std::string& Renderable::sortingLayerName() const { return SortingLayers::name(sortingLayer_); }

void Renderable::setSortingLayer(std::string_view name) { sortingLayer_ = SortingLayers::value(name); }

void Renderable::stamp(DrawItem& item) const {
  item.sortingLayer = sortingLayer_;
  item.sortingOrder = sortingOrder;
  item.depth = object().position().z;
  item.objectLayer = object().layer;
}

// Without a RenderSystem service nothing is registered.
void Renderable::onEnable() {
  if (auto* rs = world().service<RenderSystem>()) rs->add(this);
}

// Looked up again rather than remembered, since the system may be gone by now.
void Renderable::onDisable() {
  if (auto* rs = world().service<RenderSystem>()) rs->remove(this);
}

}  // namespace plat
