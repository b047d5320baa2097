/*
 * Computes a rectangle's size and local position from its parent's rectangle and keeps them in
 * step with an object that other code may move. Setters first take over any outside move, then
 * change their value and lay out again in the last parent rectangle. Until the first layout they
 * mostly just store values.
 */
#include "platform/ui/UIRect.h"

#include "platform/core/SceneObject.h"

namespace plat {

// A parent 200 wide from x = -100, with anchors 0 to 1, pivot 0.5 and sizeDelta -20, gives width
// 180 and position 0.
UIRect::Placement UIRect::place(const Rect& p, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchoredPos) {
  Vec2 lo{p.x + aMin.x * p.w, p.y + aMin.y * p.h};
  Vec2 hi{p.x + aMax.x * p.w, p.y + aMax.y * p.h};
  Vec2 span = hi - lo;
  Placement out;
  out.size = span + sizeDelta;
  out.position = Vec2{lo.x + span.x * pivot.x, lo.y + span.y * pivot.y} + anchoredPos;
  return out;
}

Vec2 UIRect::anchorReference(const Rect& p) const {
  Vec2 lo{p.x + anchorMin_.x * p.w, p.y + anchorMin_.y * p.h};
  Vec2 hi{p.x + anchorMax_.x * p.w, p.y + anchorMax_.y * p.h};
  return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

// Compares with the position the last pass wrote; a difference means something else moved the
// object. It must run before anchors, pivot or parent rectangle change, because the move is
// converted with the old ones.
void UIRect::syncFromObject() {
  if (!laidOut_) return;
  Vec3 lp = object().localPosition();
  if (lp.x != written_.x || lp.y != written_.y) {
    anchoredPosition_ = Vec2{lp.x, lp.y} - anchorReference(parentRect_);
    written_ = {lp.x, lp.y};
  }
}

void UIRect::markGiven() {
  if (laidOut_) return;
  Vec3 lp = object().localPosition();
  mark_ = {lp.x, lp.y};
  hasMark_ = true;
}

// Answers as syncFromObject would, but stores nothing, so reading stays const.
Vec2 UIRect::anchoredPosition() const {
  if (!laidOut_) return anchoredPosition_;
  Vec3 lp = object().localPosition();
  if (lp.x != written_.x || lp.y != written_.y) return Vec2{lp.x, lp.y} - anchorReference(parentRect_);
  return anchoredPosition_;
}

void UIRect::setAnchoredPosition(Vec2 v) {
  syncFromObject();
  anchoredPosition_ = v;
  markGiven();
  if (laidOut_) layoutIn(parentRect_);
}

void UIRect::setAnchorMin(Vec2 v) {
  syncFromObject();
  anchorMin_ = v;
  if (laidOut_) layoutIn(parentRect_);
}

void UIRect::setAnchorMax(Vec2 v) {
  syncFromObject();
  anchorMax_ = v;
  if (laidOut_) layoutIn(parentRect_);
}

void UIRect::setAnchors(Vec2 min, Vec2 max) {
  syncFromObject();
  anchorMin_ = min;
  anchorMax_ = max;
  if (laidOut_) layoutIn(parentRect_);
}

void UIRect::setPivot(Vec2 v) {
  syncFromObject();
  pivot_ = v;
  if (laidOut_) layoutIn(parentRect_);
}

void UIRect::setSizeDelta(Vec2 v) {
  syncFromObject();
  sizeDelta_ = v;
  if (laidOut_) layoutIn(parentRect_);
  else size_ = v;
}

void UIRect::setFixed(Vec2 anchor, Vec2 size, Vec2 position) {
  syncFromObject();
  anchorMin_ = anchorMax_ = anchor;
  sizeDelta_ = size;
  anchoredPosition_ = position;
  markGiven();
  if (laidOut_) layoutIn(parentRect_);
  else size_ = size;
}

void UIRect::setStretch() {
  syncFromObject();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  markGiven();
  if (laidOut_) layoutIn(parentRect_);
}

void UIRect::setSizeWithCurrentAnchors(Vec2 size) {
  syncFromObject();
  // With anchors 0 to 1 in a parent 200 wide, asking for 150 stores a delta of -50. Before the
  // first layout the parent rectangle is empty, so the span is zero.
  Vec2 span{(anchorMax_.x - anchorMin_.x) * parentRect_.w, (anchorMax_.y - anchorMin_.y) * parentRect_.h};
  sizeDelta_ = size - span;
  if (laidOut_) layoutIn(parentRect_);
  else size_ = size;
}

Rect UIRect::localRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

void UIRect::layoutIn(const Rect& parent) {
  if (!laidOut_) {
    // Placed before its first layout (a copy put somewhere, a script): keep it there.
    Vec3 lp = object().localPosition();
    Vec2 expected = hasMark_ ? mark_ : Vec2{0, 0};
    if (lp.x != expected.x || lp.y != expected.y) anchoredPosition_ = Vec2{lp.x, lp.y} - anchorReference(parent);
  }
  // Has to come before parentRect_ is replaced, since the move was made relative to the old parent
  // rectangle. On the first pass it does nothing.
  syncFromObject();
  parentRect_ = parent;
  Placement p = place(parent, anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_);
  size_ = p.size;
  Vec3 lp = object().localPosition();
  // Writes only on a change, and keeps z as it was.
  if (lp.x != p.position.x || lp.y != p.position.y) object().setLocalPosition({p.position.x, p.position.y, lp.z});
  written_ = p.position;
  laidOut_ = true;
}

void UIRect::worldCorners(Vec2 out[4]) const {
  Rect r = localRect();
  const Affine2& m = object().localToWorld();
  out[0] = m.apply({r.x, r.y});
  out[1] = m.apply({r.x, r.y + r.h});
  out[2] = m.apply({r.x + r.w, r.y + r.h});
  out[3] = m.apply({r.x + r.w, r.y});
}

bool UIRect::containsWorldPoint(Vec2 world) const {
  Vec2 local = object().worldToLocal().apply(world);
  return localRect().contains(local);
}

}  // namespace plat
