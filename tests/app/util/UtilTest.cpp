/*
 * Exercises the 2D helpers against a live test world: picking the topmost collider, visual bounds
 * and the moves that fit one into another, angle maths, random points, picture resizing, density
 * and camera lookup, and the scale pulse. The tests put objects and components into the fixture's
 * world, step frames or seconds where physics or animation must advance, then compare results with
 * values worked out by hand. Plain formulas are called directly, without any objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/util/NuvraMath.h"
#include "app/timers/ScaleAnimation.h"
#include "app/util/Util.h"
#include "app/util/VisualBounds.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/SortingGroup.h"
#include "platform/tween/TweenSystem.h"
#include "tests/testkit/app/ShellTest.h"

using namespace Nuvra::Module::Core;

namespace {

class UtilTest : public testkit::ShellTest {
 protected:
  // No test names this member. It lives as long as the fixture object, which gtest builds anew for
  // each test, so a tween system exists throughout the tests that animate.
  plat::TweenSystem tweens{world()};

  // A 1 × 1 solid box at the origin; layer < 0 means no sorting group.
  plat::Collider* box(const char* name, int layer, int order, bool bounds, plat::Vec2 boundsOffset = {}) {
    plat::SceneObject* o = world().createObject(name);
    auto* c = o->add<plat::BoxCollider>();
    if (layer >= 0) {
      auto* g = o->add<plat::SortingGroup>();
      g->setSortingLayerValue(layer);
      g->sortingOrder = order;
    }
    if (bounds) o->add<VisualBounds>()->offset = boundsOffset;
    return c;
  }
};

// Ranking is by steps, and a later one counts only when the earlier ones tie: bounds containing
// the point, sorting layer, order in layer, position in the list.
TEST_F(UtilTest, TopColliderPrefersVisualBoundsThenLayerThenOrderThenArrayOrder) {
  const plat::Vec3 p{0.1f, 0.1f, 0};
  struct Case {
    const char* what;
    // One entry per collider. The loop runs over layer.size() and indexes the other two lists with
    // it, so all three must have the same length.
    std::vector<int> layer, order;
    std::vector<int> bounds;  // 0 none, 1 containing, 2 present but not containing
    int expected;
  };
  // In the seventh case the layer 5 box has its bounds shifted by (5, 5), away from the point
  // (0.1, 0.1), so the layer 0 box whose bounds do contain it wins.
  const Case cases[] = {
      {"bounds beat a higher layer", {0, 2}, {0, 0}, {1, 0}, 0},
      {"bounds beat a higher layer, either order", {2, 0}, {0, 0}, {0, 1}, 1},
      {"same layer, higher order wins", {1, 1}, {3, 5}, {1, 1}, 1},
      {"full tie keeps the first", {1, 1}, {4, 4}, {1, 1}, 0},
      {"inside: higher layer beats higher order", {3, 1}, {0, 9}, {1, 1}, 0},
      {"nobody inside: higher layer wins", {0, 2, 1}, {9, 0, 0}, {0, 0, 2}, 1},
      {"bounds that miss count as none", {5, 0}, {0, 0}, {2, 1}, 1},
      {"no sorting group reads as layer 0 order 0", {-1, 0}, {0, 1}, {0, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<plat::Collider*> cols;
    for (std::size_t i = 0; i < c.layer.size(); ++i)
      cols.push_back(box("c", c.layer[i], c.order[i], c.bounds[i] != 0, c.bounds[i] == 2 ? plat::Vec2(5, 5) : plat::Vec2()));
    EXPECT_EQ(Util::GetTopCollider(cols, p), cols[c.expected]);
    for (auto* col : cols) world().destroyImmediate(&col->object());
  }
  EXPECT_EQ(Util::GetTopCollider({}, p), nullptr);
}

// Carries no data; it serves only as the type by which the templated query picks its candidates.
struct Marker : plat::Component {};

TEST_F(UtilTest, TopColliderAtAPointThroughThePhysicsQuery) {
  plat::Collider* low = box("low", 0, 0, true);
  plat::Collider* high = box("high", 2, 0, false);
  plat::Collider* far = box("far", 9, 9, true);
  // This box has both bounds and the highest layer and order, so it would win if the query ignored
  // where colliders are.
  far->object().setPosition({10, 0, 0});
  h.stepFrames(1);
  EXPECT_EQ(Util::GetTopColliderOrNull(plat::Vec3(0, 0, 0)), low);
  EXPECT_EQ(Util::GetTopColliderOrNull(plat::Vec3(5, 5, 0)), nullptr);
  EXPECT_EQ(Util::GetTopColliderOrNull<Marker>(plat::Vec3(0, 0, 0)), nullptr);
  // Low still has the containing bounds but no Marker, so high wins here: colliders without the
  // component are not ranked at all.
  high->object().add<Marker>();
  EXPECT_EQ(Util::GetTopColliderOrNull<Marker>(plat::Vec3(0, 0, 0)), high);
}

TEST_F(UtilTest, VisualBoundsFollowLocalScaleAndIncludeTheirEdges) {
  plat::SceneObject* o = world().createObject("o");
  o->setPosition({1, 1, 0});
  o->setLocalScale({2, 3, 1});
  auto* vb = o->add<VisualBounds>();
  vb->offset = {0.5f, 0};
  vb->scale = {1, 2};
  // Offset (0.5, 0) and size (1, 2) are multiplied by the local scale (2, 3), and the centre is
  // the position plus the scaled offset. The area is therefore x 1..3 and y -2..4, which the
  // points below probe at and just past its edges.
  EXPECT_EQ(vb->WorldOffset(), plat::Vec2(1, 0));
  EXPECT_EQ(vb->WorldScale(), plat::Vec2(2, 6));
  EXPECT_EQ(vb->Center(), plat::Vec2(2, 1));
  const std::pair<plat::Vec3, bool> points[] = {
      {{3, 4, 0}, true},      // corner
      {{1, -2, 0}, true},     // opposite corner
      {{3.001f, 1, 0}, false},
      {{2, 4.001f, 0}, false},
      {{2, 1, 99}, true},     // z ignored
  };
  for (auto& [p, inside] : points) EXPECT_EQ(vb->Contains(p), inside) << p.x << "," << p.y;
}

TEST_F(UtilTest, FittingMovesScaleIntoTheSlotAndCentreOnIt) {
  plat::SceneObject* icon = world().createObject("icon");
  icon->setPosition({4, 0, 0});
  auto* b = icon->add<VisualBounds>();
  b->scale = {2, 1};
  b->offset = {0.5f, 0};
  plat::SceneObject* slot = world().createObject("slot");
  slot->setPosition({-3, 2, 0});
  auto* d = slot->add<VisualBounds>();

  VisualBoundsExtentions::MoveTo(*b, *d, 0.5f, plat::Ease::Linear);
  // Steps past the 0.5 s duration so the end state is read. The icon's bounds are 2 by 1, and one
  // factor of 0.5 on both axes keeps their shape. The offset shrinks with the scale to 0.25, so
  // the icon itself must end at x -3.25 for its centre to be at -3.
  h.stepSeconds(0.6f);
  EXPECT_NEAR(icon->localScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(icon->localScale().y, 0.5f, 1e-4f);
  EXPECT_NEAR(b->Center().x, -3, 1e-4f);
  EXPECT_NEAR(b->Center().y, 2, 1e-4f);

  VisualBoundsExtentions::MoveTo(*b, plat::Vec2(1, 1), 0.2f);
  h.stepSeconds(0.3f);
  EXPECT_NEAR(b->Center().x, 1, 1e-4f);
  EXPECT_NEAR(b->Center().y, 1, 1e-4f);
  EXPECT_NEAR(icon->localScale().x, 0.5f, 1e-4f) << "the point form keeps the scale";
}

TEST_F(UtilTest, AngleFormulas) {
  const std::pair<plat::Vec2, float> toAngle[] = {
      {{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, 270}, {{1, -1}, 315}, {{-2, -2}, 225}};
  for (auto& [v, a] : toAngle) EXPECT_NEAR(NuvraMath::VectorToAngle(v), a, 1e-3f) << v.x << "," << v.y;
  // The result is signed: turning from +x to +y gives +90 and the reverse -90, while VectorToAngle
  // above stays within 0 to 360.
  EXPECT_NEAR(NuvraMath::ClockwiseAngle({1, 0}, {0, 1}), 90, 1e-3f);
  EXPECT_NEAR(NuvraMath::ClockwiseAngle({0, 1}, {1, 0}), -90, 1e-3f);
  EXPECT_NEAR(NuvraMath::ClockwiseAngle({1, 0}, {-1, 0}), 180, 1e-3f);
  plat::Vec2 v = NuvraMath::AngleToVector(135);
  EXPECT_NEAR(v.x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(v.y, std::sqrt(0.5f), 1e-5f);
  // The first argument holds a, b, c of ax + by + c = 0. Here 2y - 4 = 0, and the distance is |2 *
  // 5 - 4| / 2 = 3.
  EXPECT_NEAR(NuvraMath::DistancePointToLine({0, 2, -4}, {7, 5}), 3, 1e-5f);  // the line y = 2
}

TEST_F(UtilTest, RandomPointStaysInsideTheBoxBoundsIncluded) {
  // Centre, then full size: x spans 1 ± 1 and y spans -1 ± 2.
  Bounds3 b{{1, -1, 5}, {2, 4, 10}};
  for (int i = 0; i < 200; ++i) {
    plat::Vec2 p = Util::RandomPointInBounds(b);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 2.0f);
    EXPECT_GE(p.y, -3.0f);
    EXPECT_LE(p.y, 1.0f);
  }
  EXPECT_EQ(Util::RandomPointInBounds({{3, 4, 0}, {0, 0, 0}}), plat::Vec2(3, 4));
}

TEST_F(UtilTest, ResizeAveragesBoxesOfSourcePixels) {
  // 4 × 2: left half black, right half white; alpha 255 then 0 per row.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t v = x < 2 ? 0 : 255;
      // Colour varies only by column and alpha only by row, so each channel shows which pixels
      // were averaged along one axis.
      px.insert(px.end(), {v, v, v, static_cast<std::uint8_t>(y == 0 ? 255 : 0)});
    }
  plat::Picture src(4, 2, px);
  auto half = Util::ResizeTexture(src, {2, 1});
  ASSERT_EQ(half->width(), 2);
  ASSERT_EQ(half->height(), 1);
  // Target x = 0 centres on source x 0: the window is column 0 and row 0 only.
  EXPECT_EQ(half->pixels()[0], 0);
  EXPECT_EQ(half->pixels()[3], 255) << "row 0 window covers only the first source row";
  // Target x = 1 centres on source x 2: window columns 1 and 2 (end excluded), one black, one white.
  EXPECT_EQ(half->pixels()[4], 128);
  // Four bytes per pixel, so index 8 is the red of column 2, averaged from columns 1 and 2: 127.5,
  // rounded to 128. Index 12 averages columns 2 and 3, both white.
  auto same = Util::ResizeTexture(src, {4, 2});
  EXPECT_EQ(same->pixels()[8], 128) << "at the same size the window spans a pixel and its left neighbour";
  EXPECT_EQ(same->pixels()[12], 255);
  EXPECT_EQ(Util::ResizeTexture(src, {0, 3})->width(), 0);
}

TEST_F(UtilTest, ScreenDensityAndTheMainCamera) {
  EXPECT_FLOAT_EQ(Util::DP2Pixel(10), 10) << "headless: the reference density";
  Util::SetScreenDpiForTests(320);
  EXPECT_FLOAT_EQ(Util::DP2Pixel(10), 20);

  Util* util = Util::Instance();
  // Finding no camera is not remembered: the next call looks again and picks up the one just
  // added.
  EXPECT_EQ(util->MainCamera(), nullptr);
  auto* cam = world().createObject("Cam")->add<plat::Camera>();
  EXPECT_EQ(util->MainCamera(), cam);
  auto* other = world().createObject("Other")->add<plat::Camera>();
  EXPECT_EQ(util->MainCamera(), cam) << "cached";
  world().destroyImmediate(&cam->object());
  EXPECT_EQ(util->MainCamera(), other);
}

TEST_F(UtilTest, ScalePulseStopsBackAtRestAndResumesFromTheStart) {
  plat::SceneObject* o = world().createObject("pulse");
  // Must come before the component is added, since originScale already holds this scale right
  // after add.
  o->setLocalScale({2, 2, 1});
  auto* anim = o->add<ScaleAnimation>();
  EXPECT_EQ(anim->originScale, plat::Vec3(2, 2, 1));
  anim->Play();
  h.stepSeconds(0.25f);
  const float mid = o->localScale().x;
  EXPECT_GT(mid, 2.0f);
  EXPECT_LT(mid, 2.4f);
  h.stepSeconds(0.5f);
  EXPECT_LT(o->localScale().x, 2.4f) << "on its way back";

  anim->Pause();
  const plat::Vec3 held = o->localScale();
  h.stepSeconds(0.3f);
  EXPECT_EQ(o->localScale(), held);
  anim->Resume();
  h.stepFrames(1);
  EXPECT_LT(o->localScale().x, 2.1f) << "restarted from the rest scale";

  // Moves the pulse away from rest first, so that Stop has a scale to restore; the later half
  // second shows that nothing keeps animating.
  h.stepSeconds(0.2f);
  anim->Stop();
  EXPECT_EQ(o->localScale(), plat::Vec3(2, 2, 1));
  h.stepSeconds(0.5f);
  EXPECT_EQ(o->localScale(), plat::Vec3(2, 2, 1));
}

}  // namespace
