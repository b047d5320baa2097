/*
 * Holds the shape settings of colliders and answers geometric questions from the Box2D fixtures
 * that Physics builds out of them. A setter stores its value and, where the shape or mass depends
 * on it, has Physics rebuild, which calls buildShapes with the object's scale. While slot_ is
 * negative the settings just wait for the next attach. The helpers at the end test polygons for
 * convexity and cut the others into triangles.
 */
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plat {

void Collider::onEnable() { Physics::of(world()).attachCollider(*this); }

// Uses find, not of: disabling a collider during teardown must not create a new Physics.
void Collider::onDisable() {
  if (Physics* p = Physics::find(world())) p->detachCollider(*this);
}

// Rebuilds the fixtures of all colliders on the same body, not just this one.
void Collider::shapeChanged() {
  if (slot_ < 0) return;
  if (Physics* p = Physics::find(world())) p->rebuildColliders(slot_);
}

void Collider::setTrigger(bool trigger) {
  trigger_ = trigger;
  // The sensor flag can change on live fixtures, so no rebuild is needed. Later rebuilds read
  // trigger_.
  for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider::setOffset(Vec2 offset) {
  offset_ = offset;
  shapeChanged();
}

void Collider::setDensity(float density) {
  density_ = density;
  // Mass comes from the fixtures, so a new density needs them rebuilt and the body's mass worked
  // out again.
  shapeChanged();
}

Rect2 Collider::bounds() const {
  Rect2 r;
  // Sync first: a shape that was too small to exist may have grown since.
  if (slot_ >= 0)
    if (Physics* p = Physics::find(world())) p->syncSlot(slot_);
  if (fixtures_.empty()) return r;
  const b2Transform& xf = fixtures_.front()->GetBody()->GetTransform();
  // Starts inside out, so the first grow call sets both corners.
  r.min = {INFINITY, INFINITY};
  r.max = {-INFINITY, -INFINITY};
  auto grow = [&r](b2Vec2 lo, b2Vec2 hi) {
    r.min = {std::fmin(r.min.x, lo.x), std::fmin(r.min.y, lo.y)};
    r.max = {std::fmax(r.max.x, hi.x), std::fmax(r.max.y, hi.y)};
  };
  // Box2D's own boxes include a collision skin; ours are the exact shape.
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(s);
      b2Vec2 center = b2Mul(xf, c->m_p);
      b2Vec2 rr(c->m_radius, c->m_radius);
      grow(center - rr, center + rr);
    } else if (s->GetType() == b2Shape::e_polygon) {
      auto* poly = static_cast<const b2PolygonShape*>(s);
      for (int i = 0; i < poly->m_count; ++i) {
        // Corners are turned with the body before they are measured: a 2 × 2 box at 45 degrees
        // reaches about 1.41 from its centre on each axis.
        b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        grow(v, v);
      }
    }
  }
  return r;
}

bool Collider::overlapPoint(Vec2 p) const {
  if (slot_ >= 0)
    if (Physics* ph = Physics::find(world())) ph->syncSlot(slot_);
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

// ---------------------------------------------------------------- shapes

void BoxCollider::setSize(Vec2 size) {
  size_ = size;
  shapeChanged();
}

void BoxCollider::buildShapes(Vec2 scale, ShapeSink& sink) const {
  Vec2 c{offset().x * scale.x, offset().y * scale.y};
  // A mirrored object has a negative scale, which moves the centre but must not give negative half
  // sizes. Size 2 × 1, offset (1, 0) and scale (-3, 2) give centre (-3, 0) and half sizes 3 and 1.
  float hx = std::fabs(size_.x * scale.x) * 0.5f, hy = std::fabs(size_.y * scale.y) * 0.5f;
  Vec2 pts[4] = {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
  sink.polygon(pts, 4);
}

void CircleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CircleCollider::buildShapes(Vec2 scale, ShapeSink& sink) const {
  Vec2 c{offset().x * scale.x, offset().y * scale.y};
  // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
  // gives 1.5.
  sink.circle(c, std::fabs(radius_) * std::fmax(std::fabs(scale.x), std::fabs(scale.y)));
}

void PolygonCollider::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

void PolygonCollider::buildShapes(Vec2 scale, ShapeSink& sink) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  // A scale with one negative axis flips the winding, which both the convex test and the
  // triangulation accept.
  for (Vec2 p : points_) pts.push_back({(p.x + offset().x) * scale.x, (p.y + offset().y) * scale.y});
  if (pts.size() >= 3 && pts.size() <= b2_maxPolygonVertices && physics_detail::isConvex(pts)) {
    sink.polygon(pts.data(), static_cast<int>(pts.size()));
    return;
  }
  std::vector<int> tris = physics_detail::triangulate(pts);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 t[3] = {pts[tris[i]], pts[tris[i + 1]], pts[tris[i + 2]]};
    sink.polygon(t, 3);
  }
}

namespace physics_detail {
namespace {
// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise, zero
// when the points lie on one line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}
}  // namespace

bool isConvex(const std::vector<Vec2>& pts) {
  const std::size_t n = pts.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float c = cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
    // Points along a straight edge do not bend the outline and have no say. If no corner bends,
    // sign stays 0 and the result is false.
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return sign != 0;
}

// Cuts off one corner at a time until three remain, so a clean outline of 6 points gives 4
// triangles. The triples index into pts and keep its winding.
std::vector<int> triangulate(const std::vector<Vec2>& pts) {
  std::vector<int> out;
  const int n = static_cast<int>(pts.size());
  if (n < 3) return out;
  float area = signedArea(pts);
  if (std::fabs(area) < 1e-9f) return out;
  const float orient = area > 0 ? 1.0f : -1.0f;  // counter-clockwise positive
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge count as inside, so a corner touching the candidate triangle blocks it
    // too. That is why the triangle's own three corners are skipped below.
    return orient * cross(a, b, p) >= 0 && orient * cross(b, c, p) >= 0 && orient * cross(c, a, p) >= 0;
  };
  int guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      if (orient * cross(a, b, c) <= 0) continue;  // reflex or flat corner
      bool blocked = false;
      for (int j = 0; j < m && !blocked; ++j) {
        int k = idx[j];
        if (k == ia || k == ib || k == ic) continue;
        if (inside(pts[k], a, b, c)) blocked = true;
      }
      if (blocked) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Only the tip goes; its two neighbours are now joined by the cut and form new corners for
      // the next pass.
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) {
      // Self-touching or collinear leftovers: drop a flat corner and go on.
      bool dropped = false;
      for (int i = 0; i < m; ++i) {
        int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
        if (std::fabs(cross(pts[ia], pts[ib], pts[ic])) < 1e-9f) {
          // A flat corner covers no area, so no triangle is written for it.
          idx.erase(idx.begin() + i);
          dropped = true;
          break;
        }
      }
      // With no ear and no flat corner left, the triangles found so far are the result.
      if (!dropped) break;
    }
  }
  if (idx.size() == 3 && orient * cross(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > 0) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}
}  // namespace physics_detail

}  // namespace plat
