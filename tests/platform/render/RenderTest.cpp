/*
 * Tests the renderer from a small scene to the pixels it leaves in an off-screen surface, then the
 * loading, decoding and releasing of picture files. A test builds objects in a headless world,
 * steps it, which is what makes the render system draw, and probes the surface at world points or
 * raw pixels. A change to the scene shows in the pixels only after a further step. One fixture
 * holds the surface, the render system and a camera; a second builds on it and adds a temporary
 * folder as the resource root. Sorting layers, resources and the picture decoder are shared by the
 * whole process, so the tests reset or restore them.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/testkit/Headless.h"

using namespace plat;

namespace {

// The background is half blue so that it differs from the three sprite colours and also from the
// black outside a viewport.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBg{0, 0, 0.5f, 1};

// ppu is pixels per world unit: at the default of 100 a 100 × 100 picture covers one unit square.
// Channels are cut down to whole bytes, so 0.5 becomes 127 and reads back as about 0.498, which
// the tolerance in near() absorbs.
Asset<Picture> solid(int w, int h, Color c, float ppu = 100) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(c.r * 255);
    px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
    px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
    px[i + 3] = static_cast<std::uint8_t>(c.a * 255);
  }
  auto p = std::make_shared<Picture>(w, h, std::move(px));
  p->pixelsPerUnit = ppu;
  return Asset<Picture>(p, "solid");
}

// Left half one colour, right half another (alpha 0 reads as a hole).
Asset<Picture> halves(int w, int h, Color left, Color right, float ppu = 100) {
  // Starts as a full picture of the left colour, then overwrites the columns from w / 2 on. The
  // writes go straight into the picture's own buffer, so markChanged comes after the last of them.
  auto a = solid(w, h, left, ppu);
  auto& px = a->editPixels();
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) {
      std::uint8_t* d = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      d[0] = static_cast<std::uint8_t>(right.r * 255);
      d[1] = static_cast<std::uint8_t>(right.g * 255);
      d[2] = static_cast<std::uint8_t>(right.b * 255);
      d[3] = static_cast<std::uint8_t>(right.a * 255);
    }
  a->markChanged();
  return a;
}

// Alpha is left out of the comparison, so a test that cares about it must check it separately. The
// tolerance of 0.03 lets a channel be off by up to 7 steps of 255. A NaN channel fails, because
// comparisons with NaN are false.
bool near(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

::testing::AssertionResult colourIs(Color got, Color want) {
  if (near(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// 200 × 100 output, camera size 5 at the origin: 10 pixels per world unit,
// world (0, 0) at pixel (100, 50).
class RenderTest : public testkit::HeadlessTest {
 protected:
  // surface is declared before rs and so is destroyed after it, which keeps the pointer given to
  // setSurface valid for the render system's whole life. The sorting layers are reset first
  // because an earlier test may have loaded another list.
  RenderTest() : surface(200, 100), rs(world()) {
    SortingLayers::resetForTests();
    rs.setSurface(&surface);
    SceneObject* camObj = world().createObject("Main Camera");
    camObj->tag = "MainCamera";
    // The camera stands at z -10 and the sprites near z 0, so a lower z is nearer to it.
    camObj->setPosition({0, 0, -10});
    cam = camObj->add<Camera>();
    cam->backgroundColor = kBg;
  }
  // The resource roots and loaded pictures outlive a single test unless they are reset here. In
  // the derived fixture this runs after its folder has been deleted.
  ~RenderTest() override { Resources::resetForTests(); }

  // pos is local to the parent if there is one and a world position otherwise. The returned
  // pointer stays usable until the object is destroyed, and the object itself is reached through
  // object().
  Sprite* sprite(const char* name, Asset<Picture> pic, Vec3 pos = {}, SceneObject* parent = nullptr) {
    SceneObject* o = world().createObject(name, parent);
    if (parent)
      o->setLocalPosition(pos);
    else
      o->setPosition(pos);
    return o->add<Sprite>(std::move(pic));
  }
  // Pixel at a world point.
  Color at(Vec2 w) {
    // Screen y grows upwards while probe counts rows from the top, hence the flip. World (0, 0)
    // gives screen y 50, then 49.5, then row 49, the row just above the centre line. The 100 is
    // the fixture's surface height, so this helper needs a surface 100 pixels tall.
    Vec2 s = cam->worldToScreen({w.x, w.y, 0});
    return surface.probe(static_cast<int>(s.x), static_cast<int>(100 - s.y - 0.5f));
  }

  OffscreenSurface surface;
  RenderSystem rs;
  Camera* cam = nullptr;
};

TEST_F(RenderTest, SortingLayersOrdersAndDepthDecideWhichSpriteIsOnTop) {
  struct Case {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    bool aOnTop;
  };
  // The cases run from the strongest rule to the weakest: layer, order, depth, then submission. In
  // the depth case a lies 11 units from the camera and b 9, so b wins. In the last case the two
  // tie on everything, and b wins because it was created second.
  const Case cases[] = {
      {"higher order wins", "Default", 1, 0, "Default", 0, 0, true},
      {"later layer beats any order", "WorldUI", -100, 0, "Default", 100, 0, true},
      {"ScreenSpaceOverlay above CutScene", "CutScene", 5, 0, "ScreenSpaceOverlay", 0, 0, false},
      {"nearer z wins on a tie", "Default", 0, 1, "Default", 0, -1, false},
      {"submission decides the rest", "Default", 0, 0, "Default", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite* a = sprite("a", solid(100, 100, kRed), {0, 0, c.zA});
    Sprite* b = sprite("b", solid(100, 100, kBlue), {0, 0, c.zB});
    a->setSortingLayer(c.layerA);
    a->sortingOrder = c.orderA;
    b->setSortingLayer(c.layerB);
    b->sortingOrder = c.orderB;
    h.stepFrames(1);
    EXPECT_TRUE(colourIs(at({0, 0}), c.aOnTop ? kRed : kBlue));
    // Both sprites go at once, so the next case starts from an empty view and leftovers cannot
    // cover its result.
    world().destroyImmediate(&a->object());
    world().destroyImmediate(&b->object());
  }
  // An unknown layer name would log an error, so this also shows that the names in the table exist
  // in the list.
  EXPECT_EQ(h.log().errorCount(), 0u);
}

TEST_F(RenderTest, SortingGroupSortsItsSubtreeAsOneUnit) {
  // Inside the group: red over green by their own orders. The group sorts at
  // order 0, so blue (order 50, outside) covers both even though red's own
  // order is 100.
  SceneObject* group = world().createObject("group");
  auto* g = group->add<SortingGroup>();
  // On x, red covers -0.5 to 0.5, green -1 to 1 and blue -1 to 0. So 0.2 tests red against green,
  // 0.8 shows green alone, -0.2 has all three, and -0.8 tests green against blue.
  Sprite* red = sprite("red", solid(100, 100, kRed), {0, 0, 0}, group);
  red->sortingOrder = 100;
  Sprite* green = sprite("green", solid(200, 100, kGreen), {0, 0, 0}, group);
  green->sortingOrder = -100;
  Sprite* blue = sprite("blue", solid(100, 100, kBlue), {-0.5f, 0, 0});
  blue->sortingOrder = 50;
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({0.2f, 0}), kRed)) << "inside the group its own orders apply";
  EXPECT_TRUE(colourIs(at({0.8f, 0}), kGreen));
  EXPECT_TRUE(colourIs(at({-0.2f, 0}), kBlue)) << "blue over the group's red at their overlap";
  EXPECT_TRUE(colourIs(at({-0.8f, 0}), kBlue));

  g->sortingOrder = 60;  // now the whole group rises above blue
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.2f, 0}), kRed));
  EXPECT_TRUE(colourIs(at({-0.8f, 0}), kGreen)) << "green rises with its group above blue";

  g->setEnabled(false);  // a disabled group no longer groups
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.2f, 0}), kRed)) << "red at order 100 over blue at 50";
  EXPECT_TRUE(colourIs(at({-0.8f, 0}), kBlue)) << "green at -100 under blue";
}

// A jigsaw-like piece: a group with a mask whose left half is solid and an
// image shown only inside it.
struct Piece {
  SceneObject* root;
  SpriteMask* mask;
  Sprite* img;
};

TEST_F(RenderTest, MaskShowsSpriteOnlyInsideAndActsOnlyInItsGroup) {
  // The 200-pixel mask is two units wide and only its left unit is solid. A piece at x = -4
  // therefore shows its image from -5 to -4 and hides it from -4 to -3, and the piece at 4 shows 3
  // to 4.
  auto makePiece = [&](const char* name, Vec3 pos, Color c) {
    SceneObject* root = world().createObject(name);
    root->setPosition(pos);
    root->add<SortingGroup>();
    SceneObject* m = world().createObject("mask", root);
    auto* mask = m->add<SpriteMask>(halves(200, 200, Color{1, 1, 1, 1}, Color{0, 0, 0, 0}));
    Sprite* img = sprite("img", solid(200, 200, c), {}, root);
    img->maskInteraction = MaskInteraction::VisibleInsideMask;
    return Piece{root, mask, img};
  };
  Piece a = makePiece("a", {-4, 0, 0}, kRed);
  Piece b = makePiece("b", {4, 0, 0}, kGreen);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-4.5f, 0}), kRed)) << "inside a's mask";
  EXPECT_TRUE(colourIs(at({-3.5f, 0}), kBg)) << "outside a's mask";
  EXPECT_TRUE(colourIs(at({3.5f, 0}), kGreen));
  EXPECT_TRUE(colourIs(at({4.5f, 0}), kBg));

  // Moving a whole piece keeps its image inside its mask and costs no rebuild.
  a.root->setPosition({-2, 1, 0});
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-2.5f, 1}), kRed));
  EXPECT_TRUE(colourIs(at({-1.5f, 1}), kBg));
  // Zero here means the masked result was reused: the mask and image moved together, so their
  // relative position did not change.
  EXPECT_EQ(rs.lastStats().masked, 0u);

  // Moving the mask alone inside the piece uncovers another part.
  a.mask->object().setLocalPosition({1, 0, 0});
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-1.5f, 1}), kRed));
  EXPECT_TRUE(colourIs(at({-2.5f, 1}), kBg)) << "now outside the moved mask's solid half";
  // Just one image was rebuilt. The other piece did not change and kept its result.
  EXPECT_EQ(rs.lastStats().masked, 1u);

  b.img->maskInteraction = MaskInteraction::VisibleOutsideMask;
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({3.5f, 0}), kBg));
  EXPECT_TRUE(colourIs(at({4.5f, 0}), kGreen));

  // With the mask off there is nothing to be inside of, so both halves must show background.
  // Treating a missing mask as no restriction would turn the whole image green.
  b.mask->setEnabled(false);  // no mask: an inside-only sprite shows nothing
  b.img->maskInteraction = MaskInteraction::VisibleInsideMask;
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({3.5f, 0}), kBg));
  EXPECT_TRUE(colourIs(at({4.5f, 0}), kBg));
}

TEST_F(RenderTest, SpritesAndMasksAtNanOrHugeTransformsDrawNothingElseWrongAndDoNotCrash) {
  // A mask or a sprite thrown to NaN or far beyond any pixel (a broken tween,
  // a physics body flung away): the pixel boxes are clamped, not cast raw.
  struct Case {
    const char* what;
    Vec3 maskPos, maskScale, imgPos;
  };
  // huge is still a finite float, but at 10 pixels per unit it lands far beyond the range of int.
  // Converting such a value or a NaN to int is undefined in C++, so the clamp has to come before
  // the cast.
  const float nan = std::nanf(""), huge = 1e30f;
  const Case cases[] = {
      {"mask at NaN", {nan, nan, 0}, {1, 1, 1}, {0, 0, 0}},
      {"mask far away", {huge, -huge, 0}, {1, 1, 1}, {0, 0, 0}},
      {"mask scaled to nothing", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
      {"mask scaled past every int", {0, 0, 0}, {huge, huge, 1}, {0, 0, 0}},
      {"sprite at NaN", {0, 0, 0}, {1, 1, 1}, {nan, nan, 0}},
      {"sprite far away", {0, 0, 0}, {1, 1, 1}, {-huge, huge, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* root = world().createObject("piece");
    root->add<SortingGroup>();
    SceneObject* m = world().createObject("mask", root);
    m->setLocalPosition(c.maskPos);
    m->setLocalScale(c.maskScale);
    m->add<SpriteMask>(solid(100, 100, Color{1, 1, 1, 1}));
    Sprite* img = sprite("img", solid(100, 100, kRed), c.imgPos, root);
    img->maskInteraction = MaskInteraction::VisibleInsideMask;
    // An unmasked sprite at the same position sends the bad transform through the plain drawing
    // path too, not just the masked one.
    Sprite* plain = sprite("plain", solid(100, 100, kGreen), c.imgPos);
    h.stepFrames(1);
    // The one-unit sprites at the origin end at 0.5, so (4, 2) is clear of everything drawn
    // properly. Colour there would come from a badly computed pixel box.
    EXPECT_TRUE(colourIs(at({4, 2}), kBg)) << "nothing smeared across the view";
    // Destroying the root takes the mask and the image with it. The plain sprite has no parent and
    // needs its own call.
    world().destroyImmediate(root);
    world().destroyImmediate(&plain->object());
  }
  // A last frame on the emptied scene shows that the renderer still works after the bad values and
  // keeps nothing of them.
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({0, 0}), kBg));
}

TEST_F(RenderTest, MasksOfOneGroupUniteAndACustomRangeLimitsThem) {
  SceneObject* root = world().createObject("piece");
  root->add<SortingGroup>();
  auto addMask = [&](Vec3 at) {
    SceneObject* m = world().createObject("mask", root);
    m->setLocalPosition(at);
    return m->add<SpriteMask>(solid(100, 100, Color{1, 1, 1, 1}));  // one unit square
  };
  addMask({-2, 0, 0});
  SpriteMask* right = addMask({2, 0, 0});
  // Six units wide, from -3 to 3, so one image passes under both masks and the gap between them at
  // 0. Its order of 5 is what the ranges below are tested against.
  Sprite* img = sprite("img", solid(600, 100, kRed), {}, root);
  img->maskInteraction = MaskInteraction::VisibleInsideMask;
  img->sortingOrder = 5;
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-2, 0}), kRed));
  EXPECT_TRUE(colourIs(at({2, 0}), kRed));
  EXPECT_TRUE(colourIs(at({0, 0}), kBg));

  struct Case {
    int back, front;
    bool inRange;
  };
  // The back end is excluded and the front end included. Order 5 is inside (4, 5], outside (5, 9]
  // because 5 is not above 5, and outside (0, 4] because 5 is above 4.
  for (Case c : {Case{4, 5, true}, Case{5, 9, false}, Case{0, 4, false}}) {
    SCOPED_TRACE(testing::Message() << "range (" << c.back << ", " << c.front << "]");
    right->customRange = true;
    right->backOrder = c.back;
    right->frontOrder = c.front;
    h.stepFrames(1);
    // The left mask has no custom range, so it goes on acting on the image whatever the right
    // one's limits are.
    EXPECT_TRUE(colourIs(at({-2, 0}), kRed)) << "the other mask still acts";
    EXPECT_TRUE(colourIs(at({2, 0}), c.inRange ? kRed : kBg));
  }
}

TEST_F(RenderTest, SkewedQuadsAndClipRectangles) {
  // A unit square rotated 45° under a parent stretched 2 × 1: a rhombus
  // reaching ±1.41 on x and ±0.71 on y.
  SceneObject* parent = world().createObject("stretch");
  parent->setLocalScale({2, 1, 1});
  Sprite* s = sprite("diamond", solid(100, 100, kRed), {}, parent);
  // Turning a child inside an unevenly stretched parent gives a shape that no single rotation and
  // scale can describe. A point is inside when |x| / 1.41 + |y| / 0.71 is at most 1: (1.2, 0)
  // gives 0.85, while (0.8, 0.5) gives about 1.27 and is outside, though it lies within the
  // bounding box.
  s->object().setLocalRotation(45);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({1.2f, 0}), kRed));
  EXPECT_TRUE(colourIs(at({0, 0.6f}), kRed));
  EXPECT_TRUE(colourIs(at({0.8f, 0.5f}), kBg));
  EXPECT_TRUE(colourIs(at({0, 0.9f}), kBg));

  // The item itself fills the whole 200 × 100 screen, so the clip alone decides where green
  // appears. With no picture it draws as a plain block of its colour.
  DrawItem clipped;
  clipped.space = DrawSpace::Screen;
  clipped.size = {200, 100};
  clipped.pivot = {0, 0};
  clipped.color = kGreen;
  clipped.clipped = true;
  clipped.clip = Rect{20, 20, 30, 30};  // screen pixels, origin bottom-left
  rs.frameItems().submit(clipped, nullptr);
  h.stepFrames(1);
  // The clip covers 20 to 50 on both axes, counted from the bottom. Row 70 from the top is about
  // 30 from the bottom and inside; row 40 is about 60 from the bottom and above the clip.
  EXPECT_TRUE(colourIs(surface.probe(30, 70), kGreen));
  EXPECT_TRUE(colourIs(surface.probe(10, 70), kBg));
  EXPECT_TRUE(colourIs(surface.probe(30, 40), kBg));
}

TEST_F(RenderTest, TintAlphaAndFlip) {
  Sprite* s = sprite("s", halves(200, 100, kRed, kBlue));
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.5f, 0}), kRed));
  EXPECT_TRUE(colourIs(at({0.5f, 0}), kBlue));
  s->flipX = true;
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.5f, 0}), kBlue));
  EXPECT_TRUE(colourIs(at({0.5f, 0}), kRed));
  s->flipX = false;
  s->object().setLocalScale({-1, 1, 1});  // a mirrored object mirrors too
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.5f, 0}), kBlue));
  s->object().setLocalScale({1, 1, 1});
  // Half of red over half of the background: (1, 0, 0) × 0.5 + (0, 0, 0.5) × 0.5 = (0.5, 0, 0.25).
  s->color = Color{1, 1, 1, 0.5f};
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.5f, 0}), Color{0.5f, 0, 0.25f}));
  // Red times (0, 1, 1) leaves black, while blue passes unchanged. The black is still opaque, so
  // the background does not show through.
  s->color = Color{0, 1, 1, 1};  // tint multiplies
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.5f, 0}), Color{0, 0, 0}));
  EXPECT_TRUE(colourIs(at({0.5f, 0}), kBlue));
}

TEST_F(RenderTest, SourceRectangleShowsPartOfThePictureAtItsSize) {
  Sprite* s = sprite("s", halves(200, 100, kRed, kBlue));
  s->source = PixelRect{100, 0, 100, 100};  // the blue half only
  EXPECT_EQ(s->textureRect().w, 100);
  // 100 source pixels at 100 per unit make one unit, centred on the object. The pivot applies to
  // the part shown; measured on the full picture, the blue half would lie from 0 to 1 instead.
  Rect b = s->worldBounds();
  EXPECT_NEAR(b.w, 1.0f, 1e-5f);
  EXPECT_NEAR(b.x, -0.5f, 1e-5f);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-0.4f, 0}), kBlue));
  EXPECT_TRUE(colourIs(at({0.4f, 0}), kBlue));
  // x = 0.7 lies within the full two-unit picture but outside the one-unit part, so it must show
  // background.
  EXPECT_TRUE(colourIs(at({0.7f, 0}), kBg));
}

TEST_F(RenderTest, RotatedAndScaledSpriteCoversTheRightPixels) {
  // 2 × 0.2 units, rotated 90°: a vertical bar 0.2 wide and 2 tall.
  Sprite* s = sprite("bar", solid(200, 20, kRed));
  s->object().setRotation(90);
  // Scale acts along the picture's own axes before the rotation, so stretching x lengthens the
  // upright bar from 2 units to 3. It then reaches ±1.5, which the probes at 1.4 and 1.6 bracket.
  s->object().setLocalScale({1.5f, 1, 1});
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({0, 1.4f}), kRed));
  EXPECT_TRUE(colourIs(at({0, -1.4f}), kRed));
  EXPECT_TRUE(colourIs(at({0.6f, 0}), kBg));
  EXPECT_TRUE(colourIs(at({0, 1.6f}), kBg));
}

TEST_F(RenderTest, CameraMapsScreenAndWorldBothWays) {
  EXPECT_EQ(Camera::main(world()), cam);
  EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
  Vec2 s = cam->worldToScreen({0, 0, 0});
  EXPECT_NEAR(s.x, 100, 1e-3);
  EXPECT_NEAR(s.y, 50, 1e-3);
  // The view is 20 × 10 units, so (-10, 5) is its top-left corner. Screen y 100 there confirms
  // that screen coordinates grow upwards.
  s = cam->worldToScreen({-10, 5, 0});
  EXPECT_NEAR(s.x, 0, 1e-3);
  EXPECT_NEAR(s.y, 100, 1e-3);
  cam->object().setPosition({3, -2, -10});
  // Size is half the view height: 5 units over 100 pixels give 20 pixels per unit. The top edge is
  // then at -2 + 2.5 = 0.5 and the screen centre at x = 3, as checked after the loop.
  cam->orthographicSize = 2.5f;
  for (Vec2 p : {Vec2{0, 0}, Vec2{17, 3}, Vec2{200, 100}}) {
    Vec3 w = cam->screenToWorld(p);
    Vec2 back = cam->worldToScreen(w);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  EXPECT_NEAR(cam->screenToWorld({100, 50}).x, 3, 1e-4);
  EXPECT_NEAR(cam->screenToWorld({200, 100}).y, 0.5f, 1e-4);

  // A viewport: mapping is relative to it.
  cam->viewport = Rect{0.5f, 0, 0.5f, 1};
  EXPECT_NEAR(cam->aspect(), 1.0f, 1e-5f);
  s = cam->worldToScreen({3, -2, 0});
  EXPECT_NEAR(s.x, 150, 1e-3);
  EXPECT_NEAR(s.y, 50, 1e-3);
}

TEST_F(RenderTest, OutsideTheViewportIsBlackAndSpritesDoNotBleedIntoIt) {
  cam->viewport = Rect{0.25f, 0, 0.5f, 1};  // pixels 50..150
  sprite("wide", solid(2000, 100, kRed));   // 20 units wide: spans the whole output
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(surface.probe(10, 50), Color{0, 0, 0}));
  EXPECT_TRUE(colourIs(surface.probe(190, 50), Color{0, 0, 0}));
  EXPECT_TRUE(colourIs(surface.probe(100, 50), kRed));
  // The bar is one unit high, about rows 45 to 55. Row 10 is still inside the viewport but off the
  // bar, so it shows the camera's background and not black.
  EXPECT_TRUE(colourIs(surface.probe(100, 10), kBg));

  // Resizing the output keeps the bars proportional.
  surface.resize(400, 100);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(surface.probe(90, 50), Color{0, 0, 0}));
  EXPECT_TRUE(colourIs(surface.probe(110, 50), kRed));
}

TEST_F(RenderTest, ScreenSpaceItemsDrawOverEveryCamera) {
  sprite("world", solid(2000, 1000, kRed));
  DrawItem overlay;
  overlay.space = DrawSpace::Screen;
  overlay.size = {50, 50};
  overlay.pivot = {0, 0};
  overlay.color = kGreen;
  // Frame items carry the layer as a number, so the name is looked up first.
  overlay.sortingLayer = SortingLayers::value("ScreenSpaceOverlay");
  rs.frameItems().submit(overlay, nullptr);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(surface.probe(10, 90), kGreen)) << "screen origin is bottom-left";
  EXPECT_TRUE(colourIs(surface.probe(10, 10), kRed));
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(surface.probe(10, 90), kRed)) << "frame items last one frame";
}

TEST_F(RenderTest, CullingMaskAndTheViewDecideWhatIsDrawn) {
  Sprite* s = sprite("s", solid(100, 100, kRed));
  Sprite* far = sprite("far", solid(100, 100, kRed), {30, 0, 0});
  h.stepFrames(1);
  EXPECT_EQ(rs.lastStats().items, 2u);
  EXPECT_EQ(rs.lastStats().drawn, 1u) << "the sprite out of view is not sent to the renderer";
  // The view ends at x = 10 and the one-unit sprite now begins at 9.9. Culling must go by the
  // sprite's bounds, because its centre is still outside.
  far->object().setPosition({10.4f, 0, 0});  // its left edge just inside the view
  h.stepFrames(1);
  EXPECT_EQ(rs.lastStats().drawn, 2u);

  s->object().layer = 5;
  // Clearing bit 5 hides layer 5 from this camera. The other sprite is on another layer and is
  // still drawn, so the count is 1 and not 0.
  cam->cullingMask = ~(1u << 5);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({0, 0}), kBg));
  EXPECT_EQ(rs.lastStats().drawn, 1u);
}

// --- pictures by name

class PictureFilesTest : public RenderTest {
 protected:
  PictureFilesTest() {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() / ("bramble_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Art");
    Resources::setRoots({dir});
  }
  ~PictureFilesTest() override { std::filesystem::remove_all(dir); }
  void write(const std::string& rel, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line reads it. Binary mode keeps PNG bytes unchanged. The folder in rel must already
    // exist.
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }
  std::filesystem::path dir;
};

TEST_F(PictureFilesTest, MissingOrBrokenPictureLogsOnceAndDrawsMagenta) {
  write("Art/broken.png", "this is not a png");
  for (const char* name : {"Art/missing", "Art/broken"}) {
    SCOPED_TRACE(name);
    // Cleared for each name so that the count below belongs to this picture alone.
    h.log().lines.clear();
    SceneObject* o = world().createObject("s");
    Sprite* s = o->add<Sprite>();
    s->setPicture(name);
    Sprite* again = world().createObject("t")->add<Sprite>();
    again->setPicture(name);
    h.stepFrames(2);
    ASSERT_TRUE(s->picture());
    EXPECT_TRUE(s->picture()->isPlaceholder);
    // Two sprites asked for the name and two frames were drawn, yet there is one error: the
    // failure is remembered along with the placeholder.
    EXPECT_EQ(h.log().errorCount(), 1u);
    EXPECT_TRUE(h.log().contains(name));
    EXPECT_TRUE(colourIs(at({0, 0}), Color{1, 0, 1}));
    world().destroyImmediate(o);
    world().destroyImmediate(&again->object());
  }
}

TEST_F(PictureFilesTest, PngLoadsAtHundredPixelsPerUnitUnlessItsSideFileSaysOtherwise) {
  // Real PNGs written through the screenshot path: a frame of known colour.
  surface.resize(40, 20);
  cam->backgroundColor = kGreen;
  h.stepFrames(1);
  ASSERT_TRUE(surface.savePng(dir / "Art/green.png"));
  ASSERT_TRUE(surface.savePng(dir / "Art/half.png"));
  write("Art/half.picture.json", R"({"pixelsPerUnit": 50, "pivot": [0, 1]})");

  auto green = Resources::load<Picture>("Art/green");
  ASSERT_TRUE(green);
  EXPECT_FALSE(green->isPlaceholder);
  EXPECT_EQ(green->width(), 40);
  EXPECT_NEAR(green->worldSize().x, 0.4f, 1e-5f);
  EXPECT_TRUE(colourIs(green->pixel(3, 3), kGreen));
  // The same 40 pixels at 50 per unit give 0.8 units instead of 0.4.
  auto half = Resources::load<Picture>("Art/half");
  EXPECT_NEAR(half->worldSize().x, 0.8f, 1e-5f);
  EXPECT_EQ(half->pivot, (Vec2{0, 1}));

  write("Art/bad.picture.json", R"({"pixelsPerUnit": -1})");
  ASSERT_TRUE(surface.savePng(dir / "Art/bad.png"));
  h.log().lines.clear();
  // The PNG itself is valid here. The bad side file alone is enough to turn the picture into a
  // placeholder, and the log names the field at fault.
  EXPECT_TRUE(Resources::load<Picture>("Art/bad")->isPlaceholder);
  EXPECT_TRUE(h.log().contains("pixelsPerUnit"));
}

TEST_F(PictureFilesTest, OversizedPicturesAreRefusedBeforeDecoding) {
  // Only two rows, so the test stays small. At 18,000 pixels it holds fewer than the 400 × 200
  // picture that loads elsewhere in these tests, so it is the width that gets it refused, not the
  // area.
  std::vector<std::uint8_t> px(9000 * 2 * 4, 255);
  ASSERT_TRUE(stbi_write_png((dir / "Art/wide.png").string().c_str(), 9000, 2, 4, px.data(), 9000 * 4));
  EXPECT_THROW(Picture::fromBytes(Resources::readFile(dir / "Art/wide.png")), std::runtime_error);
  h.log().lines.clear();
  // Decoding directly throws, but loading by name catches the failure, logs it and hands back a
  // placeholder.
  EXPECT_TRUE(Resources::load<Picture>("Art/wide")->isPlaceholder);
  EXPECT_TRUE(h.log().contains("too large"));
}

TEST_F(PictureFilesTest, DrawnFilePictureIsHeldOnceAndReadsBackFromItsFile) {
  // 400 x 200 at 100 px/unit: 4 x 2 units, red left, blue right.
  auto src = halves(400, 200, kRed, kBlue);
  ASSERT_TRUE(stbi_write_png((dir / "Art/pair.png").string().c_str(), 400, 200, 4, src->pixels().data(), 400 * 4));
  Sprite* s = world().createObject("s")->add<Sprite>();
  s->setPicture("Art/pair");
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-1, 0}), kRed));
  EXPECT_TRUE(colourIs(at({1, 0}), kBlue));
  const Picture* pic = s->picture().get();
  // Once drawn, the picture drops its own copy, so memory holds the pixels once. Its file must
  // stay in place, since later reads and a later redraw go back to it.
  EXPECT_FALSE(pic->hasPixels());  // the texture holds it now
  EXPECT_TRUE(colourIs(pic->pixel(390, 100), kBlue));  // read again from the file

  // Hidden long enough for its texture to go, then shown again.
  s->object().setActive(false);
  h.stepFrames(400);
  s->object().setActive(true);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({-1, 0}), kRed));
  EXPECT_TRUE(colourIs(at({1, 0}), kBlue));
}

namespace {
void writeSolidPng(const std::filesystem::path& path, int side, Color c) {
  auto pic = solid(side, side, c);
  // A fatal assertion returns only from the function it stands in, and that function must return
  // void. On failure the test is marked as failed but the caller carries on.
  ASSERT_TRUE(stbi_write_png(path.string().c_str(), side, side, 4, pic->pixels().data(), side * 4));
}
}  // namespace

TEST_F(PictureFilesTest, TexturesPastTheBudgetGoLeastRecentlyDrawnFirstAndComeBackFromTheirFiles) {
  // Four 1 x 1 unit pictures side by side; the budget holds two of them.
  const Color colours[4] = {kRed, kGreen, kBlue, Color{1, 1, 0, 1}};
  Sprite* s[4];
  for (int i = 0; i < 4; ++i) {
    writeSolidPng(dir / ("Art/c" + std::to_string(i) + ".png"), 100, colours[i]);
    s[i] = sprite("s", {}, {-6.0f + 4.0f * i, 0, 0});
    s[i]->setPicture("Art/c" + std::to_string(i));
    // All start hidden, so no texture is made before the budget is set and the loop below alone
    // decides the order of use.
    s[i]->object().setActive(false);
  }
  // Four bytes a pixel: 40,000 bytes for each picture and 80,000 for the two that fit.
  rs.textureBudgetBytes = 2 * 100 * 100 * 4;
  for (int i = 0; i < 4; ++i) {
    s[i]->object().setActive(true);
    h.stepFrames(1);
    s[i]->object().setActive(false);
  }
  EXPECT_LE(surface.textureBytes(), rs.textureBudgetBytes);
  EXPECT_FALSE(surface.hasTexture(*s[0]->picture()));  // the oldest went first
  EXPECT_TRUE(surface.hasTexture(*s[3]->picture()));

  // A frame that shows more than the budget still shows all of it.
  for (Sprite* x : s) x->object().setActive(true);
  h.stepFrames(1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(colourIs(at({-6.0f + 4.0f * i, 0}), colours[i])) << i;
  for (Sprite* x : s) x->object().setActive(false);
  s[0]->object().setActive(true);
  h.stepFrames(1);
  EXPECT_LE(surface.textureBytes(), rs.textureBudgetBytes);
  EXPECT_TRUE(colourIs(at({-6, 0}), kRed));
}

TEST_F(PictureFilesTest, PicturesThatLeaveNoMarkAreNotDecoded) {
  writeSolidPng(dir / "Art/unseen.png", 100, kRed);
  struct Case {
    const char* what;
    // The view ends at x = 10, so x = 40 is well outside it.
    Vec3 position;
    float alpha;
  } cases[] = {{"fully transparent", {0, 0, 0}, 0.0f}, {"outside the view", {40, 0, 0}, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite* x = sprite("s", {}, c.position);
    x->setPicture("Art/unseen");
    x->color.a = c.alpha;
    // Several frames, so that a decode begun in one of them would have time to show up in the
    // checks.
    h.stepFrames(3);
    EXPECT_FALSE(x->picture()->hasPixels());
    EXPECT_FALSE(surface.hasTexture(*x->picture()));
    world().destroyImmediate(&x->object());
  }
}

TEST_F(PictureFilesTest, ADecodeAheadNobodyDrawsIsLetGoAndThePictureStillDraws) {
  PictureDecoder& d = PictureDecoder::instance();
  const int before = d.threads();
  // Without threads a decode runs only when it is pumped here, which makes each step below
  // predictable. The decoder is shared, so the old thread count is put back before drawing.
  d.setThreads(0);
  writeSolidPng(dir / "Art/ahead.png", 100, kBlue);
  auto pic = Resources::load<Picture>("Art/ahead");
  pic->decodeAhead();
  d.pump(1e6);
  d.endFrame(1);
  d.endFrame(1);  // the result waited its frame: let go
  pic->decodeAhead();
  // Had the finished result still been held, asking again would have queued nothing. One queued
  // job shows that it was dropped and that the picture noticed.
  EXPECT_EQ(d.queued(), 1u);  // asked for again
  d.pump(1e6);
  d.setThreads(before);
  Sprite* x = sprite("s", pic);
  h.stepFrames(1);
  EXPECT_TRUE(colourIs(at({0, 0}), kBlue));
  EXPECT_TRUE(colourIs(x->picture()->pixel(50, 50), kBlue));
}

TEST_F(PictureFilesTest, PictureThatBreaksAfterItsSizeWasReadDrawsMagentaAtThatSize) {
  auto src = solid(40, 20, kGreen);
  ASSERT_TRUE(stbi_write_png((dir / "Art/cut.png").string().c_str(), 40, 20, 4, src->pixels().data(), 40 * 4));
  auto pic = Resources::load<Picture>("Art/cut");
  std::string bytes = Resources::readFile(dir / "Art/cut.png");
  // A PNG begins with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep the size
  // and lose the pixel data.
  write("Art/cut.png", bytes.substr(0, 40));  // header intact, pixels gone
  h.log().lines.clear();
  EXPECT_EQ(pic->width(), 40);
  // Magenta and not green shows that loading had read only the size: the pixels are first decoded
  // here, from the shortened file.
  EXPECT_TRUE(colourIs(pic->pixel(3, 3), Color{1, 0, 1}));
  EXPECT_EQ(pic->pixels().size(), 40u * 20 * 4);
  EXPECT_EQ(h.log().errorCount(), 1u);
  EXPECT_TRUE(h.log().contains("Art/cut"));
}

TEST(PictureDecoderTest, ThreadsOrNoneDecodeTheSamePixels) {
  auto dir = std::filesystem::temp_directory_path() / ("bramble_decode_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 12; ++i) {
    std::vector<std::uint8_t> px(64 * 48 * 4);
    // The i * 31 term starts each file at a different value, so results handed to the wrong job
    // would not match between the passes.
    for (std::size_t k = 0; k < px.size(); ++k) px[k] = static_cast<std::uint8_t>((k * 7 + i * 31) & 0xff);
    files.push_back(dir / ("p" + std::to_string(i) + ".png"));
    ASSERT_TRUE(stbi_write_png(files.back().string().c_str(), 64, 48, 4, px.data(), 64 * 4));
  }
  PictureDecoder& d = PictureDecoder::instance();
  const int before = d.threads();
  std::vector<std::vector<std::uint8_t>> results[2];
  for (int pass = 0; pass < 2; ++pass) {
    d.setThreads(pass == 0 ? 0 : 3);
    std::vector<std::shared_ptr<PictureDecoder::Job>> jobs;
    for (const auto& f : files) jobs.push_back(d.submit(f, f.filename().string()));
    if (pass == 0) {
      d.pump(1e6);  // no threads: the main loop works the queue off
      EXPECT_EQ(d.queued(), 0u);
    }
    // Results are collected in the order of submission, not of completion, so both passes can be
    // compared directly. finish comes before reading a job, since with threads it may still be in
    // progress.
    for (auto& j : jobs) {
      d.finish(*j);
      EXPECT_TRUE(j->error.empty()) << j->error;
      EXPECT_EQ(j->width, 64);
      results[pass].push_back(j->rgba);
    }
  }
  d.setThreads(before);
  EXPECT_EQ(results[0], results[1]);
  std::filesystem::remove_all(dir);
}

TEST_F(PictureFilesTest, ScreenshotIsAPngOfTheFrame) {
  sprite("s", halves(400, 200, kRed, kBlue));
  h.stepFrames(1);
  // Nothing here creates the shots folder, so savePng has to make it.
  auto path = dir / "shots" / "frame.png";
  ASSERT_TRUE(surface.savePng(path));
  auto pic = Picture::fromBytes(Resources::readFile(path));
  EXPECT_EQ(pic->width(), 200);
  EXPECT_EQ(pic->height(), 100);
  // The sprite is 4 × 2 units, so it covers columns 80 to 120 and rows 40 to 60 of the frame.
  // Columns 90 and 110 fall on either side of its middle.
  EXPECT_TRUE(colourIs(pic->pixel(90, 50), kRed));
  EXPECT_TRUE(colourIs(pic->pixel(110, 50), kBlue));
  EXPECT_TRUE(colourIs(pic->pixel(5, 5), kBg));
  EXPECT_NEAR(pic->pixel(5, 5).a, 1.0f, 1e-6f);

  h.log().lines.clear();
  // The path uses an existing file as a folder, which cannot be created. The failure must come
  // back as false with one logged error, not as an exception.
  EXPECT_FALSE(surface.savePng(dir / "shots" / "frame.png" / "inside-a-file.png"));
  EXPECT_EQ(h.log().errorCount(), 1u);
}

TEST_F(PictureFilesTest, SceneFilesDescribeSpritesMasksGroupsAndCameras) {
  // The loader finds components by their type name, so the render types must be registered before
  // the scene is loaded.
  registerRenderTypes(types());
  std::filesystem::create_directories(dir / "scenes");
  // The fixture's camera has the MainCamera tag too. It is switched off so that Camera::main finds
  // the one from the scene file.
  cam->setEnabled(false);
  surface.resize(40, 20);
  h.stepFrames(1);
  ASSERT_TRUE(surface.savePng(dir / "Art/tile.png"));  // a 40 × 20 picture of the background colour
  write("scenes/Drawn.scene.json", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fields": {"orthographicSize": 2, "viewport": {"x": 0, "y": 0, "w": 0.5, "h": 1},
                                                  "backgroundColor": "#FF0000"}}]},
    {"name": "Piece", "components": [{"type": "SortingGroup", "fields": {"sortingLayer": "WorldUI", "sortingOrder": 3}}],
     "children": [
       {"name": "mask", "components": [{"type": "SpriteMask", "fields": {"sprite": "Art/tile", "alphaCutoff": 0.5}}]},
       {"name": "img", "components": [{"type": "Sprite", "fields": {"sprite": "Art/tile", "color": [1, 1, 1, 0.5],
          "flipX": true, "sortingOrder": -2, "maskInteraction": "VisibleInsideMask"}}]}]}]})");
  SceneLoader loader(world());
  loader.loadNow("Drawn");
  Camera* main = Camera::main(world());
  ASSERT_TRUE(main);
  EXPECT_FLOAT_EQ(main->orthographicSize, 2);
  EXPECT_EQ(main->viewport, (Rect{0, 0, 0.5f, 1}));
  auto* g = world().findObject("Piece")->get<SortingGroup>();
  EXPECT_EQ(g->sortingLayerName(), "WorldUI");
  EXPECT_EQ(g->sortingOrder, 3);
  auto* img = world().findObject("Piece")->find("img")->get<Sprite>();
  ASSERT_TRUE(img->picture());
  EXPECT_EQ(img->picture()->width(), 40);
  EXPECT_TRUE(img->flipX);
  EXPECT_EQ(img->maskInteraction, MaskInteraction::VisibleInsideMask);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);

  write("scenes/Bad.scene.json", R"({"objects": [{"name": "S", "components": [{"type": "Sprite",
      "fields": {"maskInteraction": "Sometimes"}}]}]})");
  // An unknown enum name stops the load; it does not fall back to a default that would hide the
  // typing mistake.
  EXPECT_THROW(loader.loadNow("Bad"), SceneError);
}

TEST(SortingLayersTest, ConfigFileGivesTheOrderAndBadInputFallsBack) {
  testkit::Headless h;
  SortingLayers::resetForTests();
  // The shipped list.
  ASSERT_TRUE(SortingLayers::has("Default"));
  EXPECT_LT(SortingLayers::value("Default"), SortingLayers::value("WorldUI"));
  EXPECT_LT(SortingLayers::value("WorldUI"), SortingLayers::value("CutScene"));
  EXPECT_LT(SortingLayers::value("CutScene"), SortingLayers::value("ScreenSpaceOverlay"));
  // A layer's value is its place in the list, counted from 0, so Default comes first in the
  // shipped list.
  EXPECT_EQ(SortingLayers::value("Default"), 0);

  auto dir = std::filesystem::temp_directory_path() / ("bramble_layers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    bool ok;
  };
  // A usable list has to contain Default, hold no name twice and consist of strings.
  const Case cases[] = {
      {R"({"layers": ["Back", "Default", "Front"]})", true},
      {R"({"layers": ["Back", "Front"]})", false},
      {R"({"layers": ["Default", "Default"]})", false},
      {R"({"layers": [1]})", false},
      {R"(not json)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reset for each case so that the good list from the first one cannot make a later check pass.
    SortingLayers::resetForTests();
    std::ofstream(dir / "l.json") << c.text;
    h.log().lines.clear();
    EXPECT_EQ(SortingLayers::loadFile(dir / "l.json"), c.ok);
    EXPECT_EQ(h.log().errorCount(), c.ok ? 0u : 1u);
    if (c.ok) {
      EXPECT_EQ(SortingLayers::value("Front"), 2);
    }
    // Default must exist after a refused file too, because unknown names fall back to it.
    EXPECT_TRUE(SortingLayers::has("Default"));
  }
  h.log().lines.clear();
  EXPECT_EQ(SortingLayers::value("NoSuchLayer"), SortingLayers::value("Default"));
  SortingLayers::value("NoSuchLayer");
  EXPECT_EQ(h.log().count("NoSuchLayer"), 1u) << "logged once, not per frame";
  std::filesystem::remove_all(dir);
  // Leaves the shared list as later tests expect to find it.
  SortingLayers::resetForTests();
}

}  // namespace

namespace {

// A background whose border carries an outline: it runs on past its edges
// without showing the outline as a seam.
TEST_F(RenderTest, ExtendedEdgesCarryTheBackgroundPastItsBorderWithoutSeams) {
  // The picture reaches ±3 on x and ±2 on y. The green outline drawn below is 3 pixels wide, or
  // 0.3 units, so it starts at 2.7 on x and 1.7 on y.
  auto pic = halves(60, 40, kRed, kBlue, 10);  // 6 x 4 units, 10 px per unit on screen
  auto& px = pic->editPixels();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if (x < 3 || x >= 57 || y < 3 || y >= 37) {
        std::uint8_t* d = &px[(static_cast<std::size_t>(y) * 60 + x) * 4];
        d[0] = 0, d[1] = 255, d[2] = 0;
      }
  pic->markChanged();
  Sprite* s = sprite("Background", pic);
  // The render system draws as part of the world's step, so stepping the world directly is enough
  // for at() to see the new frame.
  world().step(1 / 30.0f);
  EXPECT_TRUE(colourIs(at({3.5f, 0}), kBg)) << "off: the picture ends at its edge";

  s->extendEdges = true;
  world().step(1 / 30.0f);
  struct Probe {
    const char* where;
    Vec2 p;
    Color want;
  };
  // The probes at 2.95 and 1.95 lie on the outline itself and still expect the inner colour, so
  // the fill has to cover the border and not just begin beyond it. Green at any probe would be the
  // seam. The corners check that both directions are extended together.
  const Probe probes[] = {
      {"right, past the edge", {3.5f, 0}, kBlue},  {"right, on the outline", {2.95f, 0}, kBlue},
      {"left, past the edge", {-3.5f, 0}, kRed},   {"left, on the outline", {-2.95f, 0}, kRed},
      {"above, left half", {-1.5f, 3}, kRed},      {"above, right half", {1.5f, 4.5f}, kBlue},
      {"top outline", {-1.5f, 1.95f}, kRed},       {"below", {1.5f, -2.5f}, kBlue},
      {"bottom-left corner", {-3.5f, -2.5f}, kRed}, {"top-right corner", {3.5f, 3}, kBlue},
      {"middle", {-1.5f, 0}, kRed},
  };
  for (const Probe& p : probes) EXPECT_TRUE(colourIs(at(p.p), p.want)) << p.where;
}

}  // namespace
