#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace plat {

// Base of every component that draws (sprites, UI canvases, frame clips,
// skeletal figures). While active and enabled it is asked once per frame to
// submit its items. Subclasses that override onEnable/onDisable must call
// the base versions.
class Renderable : public Component {
 public:
  // Sorting layer by name (see SortingLayers); unknown names read as "Default".
  const std::string& sortingLayerName() const;
  void setSortingLayer(std::string_view name);
  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayerValue(int value) { sortingLayer_ = value; }
  int sortingOrder = 0;

  // Submits this frame's items (owner already set on the list).
  virtual void draw(DrawList& out) = 0;

  // Fills layer, order, depth and object layer of an item from this renderable.
  void stamp(DrawItem& item) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  int sortingLayer_ = 0;
  friend class RenderSystem;
};

}  // namespace plat
