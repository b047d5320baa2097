/*
 * Checks the geometry of UI layout, from pure rectangle arithmetic up to canvases placed on a
 * screen or in front of a camera. The first two tests are tables over static functions and need no
 * world. The others build a canvas, call refresh() to lay it out, and then read back corners,
 * positions or draw items. Changes to the output size or the canvas need a new refresh() before
 * corners are read, while draw() is called directly on a freshly built canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "tests/platform/ui/UiFixture.h"

using namespace plat;

namespace {

// The label is printed on failure, which tells table rows and successive checks apart.
void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

}  // namespace

// The wanted position is that of the pivot, in coordinates whose origin is the parent's centre.
// Size is the anchor span times the parent size plus sizeDelta. For "bottom bar" the width is 1 *
// 100 + 0 = 100 and the height 0 * 100 + 30 = 30; the pivot lies at x = -50 + 0.5 * 100 = 0 and y
// = -50 + 10 = -40.
TEST(UIRectPlace, AnchorsPivotSizeAndPositionTable) {
  const Rect parent{-50, -50, 100, 100};
  struct Case {
    const char* name;
    Vec2 aMin, aMax, pivot, sizeDelta, pos;
    Vec2 wantPos, wantSize;
  };
  const Case cases[] = {
      {"centred fixed", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {20, 10}, {0, 0}, {0, 0}, {20, 10}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 10}, {5, 5}, {-45, -45}, {20, 10}},
      {"top-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {20, 10}, {-5, -5}, {45, 45}, {20, 10}},
      {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {100, 100}},
      {"stretched with a margin, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0, 0}, {-50, -50}, {80, 90}},
      {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 10}, {0, -40}, {100, 30}},
      {"right half", {.5f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {25, 0}, {50, 100}},
  };
  for (const Case& c : cases) {
    auto p = UIRect::place(parent, c.aMin, c.aMax, c.pivot, c.sizeDelta, c.pos);
    expectNear(p.position, c.wantPos, c.name);
    expectNear(p.size, c.wantSize, c.name);
  }
}

// Match 0 takes the width ratio and match 1 the height ratio. Values between blend them
// geometrically: 960 x 2160 gives ratios 0.5 and 2, and at 0.5 the scale is sqrt(0.5 * 2) = 1,
// where a plain average would give 1.25.
TEST(CanvasScaler, ReferenceResolutionAtSeveralScreens) {
  struct Case {
    Vec2 screen;
    float match;
    float want;
  };
  const Case cases[] = {
      {{1920, 1080}, 1, 1.0f},      {{1280, 720}, 1, 2.0f / 3},  {{2560, 1080}, 1, 1.0f},
      {{2560, 1080}, 0, 4.0f / 3},  {{960, 2160}, 0.5f, 1.0f},   {{3840, 1080}, 0.5f, std::sqrt(2.0f)},
      {{0, 1080}, 1, 1.0f},  // a degenerate screen leaves the scale alone
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::screenScale(c.screen, {1920, 1080}, c.match), c.want, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class CanvasLayout : public uitest::UiTest {};

TEST_F(CanvasLayout, OverlayCanvasMapsReferenceUnitsToPixels) {
  render.setFallbackOutputSize({2400, 1080});  // a 20:9 phone, height matched
  Canvas* canvas = overlayCanvas();
  auto* bar = world().createObject("Bar", &canvas->object());
  auto* r = bar->add<UIRect>();
  // Anchored along the whole top edge with the pivot on top: the width is 2400 - 40 = 2360, the
  // top lies at 1080 - 10 = 1070 and the bottom 100 lower, at 970.
  r->setAnchors({0, 1}, {1, 1});
  r->setPivot({0.5f, 1});
  r->setSizeDelta({-40, 100});
  r->setAnchoredPosition({0, -10});
  canvas->refresh();

  EXPECT_NEAR(canvas->pixelScale(), 1.0f, 1e-5f);
  EXPECT_NEAR(canvas->size().x, 2400, 1e-3f);
  // worldCorners fills four entries; index 0 is the bottom-left and index 2 the top-right.
  Vec2 c[4];
  r->worldCorners(c);
  expectNear(c[0], {20, 1080 - 110}, "bottom-left");
  expectNear(c[2], {2380, 1070}, "top-right");

  render.setFallbackOutputSize({1200, 540});  // half the pixels: the same layout at half scale
  canvas->refresh();
  r->worldCorners(c);
  expectNear(c[0], {10, 540 - 55}, "bottom-left after resize");
  // At scale 0.5 the bar runs from y = 485 to 535, so 500 is inside and 400 below it.
  EXPECT_TRUE(r->containsWorldPoint({600, 500}));
  EXPECT_FALSE(r->containsWorldPoint({600, 400}));
}

TEST_F(CanvasLayout, MovingTheObjectIsKeptAsTheAnchoredPosition) {
  Canvas* canvas = overlayCanvas();
  Image* img = image(canvas->object(), "Icon", {100, 0}, {50, 50});
  canvas->refresh();
  EXPECT_NEAR(img->object().position().x, 960 + 100, 1e-3f);

  // Something else (a tween, a script) moves the object by its transform.
  img->object().setLocalPosition({300, 40, 0});
  expectNear(img->rect()->anchoredPosition(), {300, 40}, "read back");
  // Changing the size forces a new layout, which would put the object back at {100, 0} if the
  // moved position had not been taken over.
  img->rect()->setSizeDelta({80, 80});
  canvas->refresh();
  expectNear(img->object().localPosition().xy(), {300, 40}, "kept through a relayout");

  // Placed before its first layout (a copy put at a position): kept too.
  Image* placed = image(canvas->object(), "Placed", {100, 0}, {50, 50});
  placed->object().setLocalPosition({-200, 10, 0});
  auto* bare = world().createObject("Bare", &canvas->object());
  auto* bareRect = bare->add<UIRect>();
  bareRect->setAnchors({0, 0}, {0, 0});
  bare->setLocalPosition({5, 6, 0});  // never given an anchored position
  canvas->refresh();
  expectNear(placed->object().localPosition().xy(), {-200, 10}, "placed before layout");
  expectNear(bare->localPosition().xy(), {5, 6}, "object position taken as given");
  // Local positions count from the canvas centre but this anchor is the bottom-left corner, half
  // of 1920 x 1080 away, so the same place reads as 5 + 960 and 6 + 540.
  expectNear(bareRect->anchoredPosition(), {5 + 960, 6 + 540}, "measured from the bottom-left anchor");
}

TEST_F(CanvasLayout, CameraCanvasCoversTheCameraViewInWorldUnits) {
  auto* camObj = world().createObject("Main Camera");
  camObj->tag = "MainCamera";
  // An off-origin camera makes the test fail for a canvas that is laid out around the world origin
  // instead of the view.
  camObj->setPosition({3, 1, -10});
  auto* cam = camObj->add<Camera>();
  cam->viewport = {0.1f, 0, 0.8f, 1};  // side bars
  auto* obj = world().createObject("Canvas");
  auto* full = obj->add<UIRect>();
  auto* canvas = obj->add<Canvas>();
  auto* child = world().createObject("Full", obj);
  child->add<UIRect>()->setStretch();
  canvas->refresh();

  EXPECT_EQ(canvas->space(), DrawSpace::World);
  Vec2 c[4];
  child->get<UIRect>()->worldCorners(c);
  Rect view = cam->worldRect();
  expectNear(c[0], {view.x, view.y}, "bottom-left on the view");
  expectNear(c[2], {view.x + view.w, view.y + view.h}, "top-right on the view");
  EXPECT_NEAR(full->size().y, 1080, 1e-2f);
  // Pointers outside the viewport do not reach the canvas.
  Vec2 out;
  // The viewport starts at 0.1 * 1920 = 192 pixels, so x = 50 falls in the left bar and the
  // conversion reports failure. The viewport is symmetric, so the screen centre still maps to the
  // camera's position.
  EXPECT_FALSE(canvas->screenToOutput({50, 500}, out));
  ASSERT_TRUE(canvas->screenToOutput({960, 540}, out));
  expectNear(out, {3, 1}, "centre of the screen is the camera's position");
}

TEST_F(CanvasLayout, ImagesDrawInHierarchyOrderAndKeepTheirAspectWhenAsked) {
  Canvas* canvas = overlayCanvas();
  canvas->sortingOrder = 7;
  Image* wide = image(canvas->object(), "Wide", {0, 0}, {400, 100});
  // A 2 x 2 picture at four bytes per pixel needs these 16 bytes.
  wide->picture = Asset<Picture>(std::make_shared<Picture>(2, 2, std::vector<std::uint8_t>(16, 255)), "square");
  wide->preserveAspect = true;
  Image* hidden = image(canvas->object(), "Hidden", {0, 0}, {10, 10});
  hidden->color.a = 0;  // fully transparent: nothing to draw
  image(canvas->object(), "Top", {0, 0}, {10, 10});

  DrawList out;
  canvas->draw(out);
  // Three images were added, but the transparent one must leave no entry, so index 1 below is Top.
  ASSERT_EQ(out.size(), 2u);
  const DrawItem& a = out.entries()[0].item;
  EXPECT_EQ(a.space, DrawSpace::Screen);
  EXPECT_EQ(a.sortingOrder, 7);
  EXPECT_FLOAT_EQ(a.size.x, 100);  // a square picture fitted into 400 x 100
  EXPECT_FLOAT_EQ(a.size.y, 100);
  expectNear(a.transform.apply({0, 0}), {960, 540}, "centred");
  EXPECT_EQ(out.entries()[1].item.picture, nullptr);  // no picture: a solid quad, drawn last
}
