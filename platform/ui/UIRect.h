#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace plat {

// A rectangle of UI laid out inside its parent's rectangle. Anchors are
// fractions of the parent rectangle (min = bottom-left corner, max = top-right);
// sizeDelta is what the rectangle adds to the anchored span; pivot is the point
// of the rectangle (fractions from its bottom-left) that sits at the object's
// local position, anchoredPosition away from the anchors' reference point.
//
// The object's local position stays the truth for everything else (tweens,
// world positions): a layout pass writes it from anchoredPosition, and when
// something else moved the object since the last pass (or, before the first
// pass, since anchoredPosition was given), anchoredPosition is taken back from
// the moved position first. So a file should give an element its
// anchoredPosition or its object position, not both.
class UIRect : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  // Anchors and pivot at one point, size given: the common fixed-size element.
  void setFixed(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Anchors at the parent's corners, no size delta: fills the parent.
  void setStretch();

  // The rectangle in the object's own local units (origin at the pivot).
  Rect localRect() const;
  Vec2 size() const { return size_; }
  // Size along each axis as it would be set by setSizeWithCurrentAnchors.
  void setSizeWithCurrentAnchors(Vec2 size);

  // Lays this rectangle out inside the parent rectangle (parent local units,
  // origin at the parent's pivot). Canvases and the layout pass call it.
  void layoutIn(const Rect& parentRect);
  // The parent's rectangle as the last layout saw it.
  const Rect& parentRect() const { return parentRect_; }

  // Corners in world units (or screen pixels on an overlay canvas):
  // bottom-left, top-left, top-right, bottom-right.
  void worldCorners(Vec2 out[4]) const;
  // Whether a world point lies inside the rectangle (rotation and scale included).
  bool containsWorldPoint(Vec2 world) const;

  // Pure layout rule, for tests and tools: the rectangle's local position
  // and size inside a parent rectangle.
  struct Placement {
    Vec2 position;  // of the pivot, in parent local units
    Vec2 size;
  };
  static Placement place(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                         Vec2 anchoredPosition);

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{};
  Vec2 size_{100, 100};
  Rect parentRect_{};
  bool laidOut_ = false;
  Vec2 written_{};  // local position the last pass wrote
  // Before the first layout: the object's local position when anchoredPosition
  // was last given, to tell whether something moved the object since.
  bool hasMark_ = false;
  Vec2 mark_{};
  void markGiven();
  void syncFromObject();
  Vec2 anchorReference(const Rect& parent) const;
};

}  // namespace plat
