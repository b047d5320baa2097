/*
 * Draws UI into a small offscreen surface and judges it by reading pixels back, along with the
 * text component's render counter and the log. Each test builds a canvas, steps frames so that the
 * render system draws it, and then probes the surface. The surface is 320 x 180 against a
 * reference of 1920 x 1080, so six canvas units make one pixel and the centre is (160, 90). Tests
 * that depend on a video driver or particular fonts skip themselves where these are absent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/render/Camera.h"
#include "platform/render/RenderSurface.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "tests/platform/ui/UiFixture.h"

using namespace plat;

class UIRender : public uitest::UiTest {
 protected:
  void SetUp() override {
    // A skip here prevents the test body from running, but TearDown still runs, so it has to work
    // with no surface created.
    if (!initVideo()) GTEST_SKIP() << "no video driver";
    surface = std::make_unique<OffscreenSurface>(320, 180);  // a sixth of the reference resolution
    render.setSurface(surface.get());
  }
  void TearDown() override {
    // The render system lives in the base class and outlasts the surface, a member of this class,
    // so the raw pointer is withdrawn before the surface goes.
    render.setSurface(nullptr);
    // Font choices are held statically; resetting them keeps one test's default font from reaching
    // the next.
    Fonts::resetForTests();
  }
  Text* text(SceneObject& parent, const char* s, Vec2 pos, Vec2 size, float fontSize) {
    auto* obj = world().createObject("Text", &parent);
    // Size, position and font size are canvas units: a font size of 180 comes out about 30 pixels
    // high here.
    obj->add<UIRect>()->setFixed({0.5f, 0.5f}, size, pos);
    Text* t = obj->add<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = Color::white();
    return t;
  }
  // Pixels of a region brighter than the black background.
  int litPixels(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Color c = surface->probe(x, y);
        // The three channels are summed, so a pure red glyph counts as well as a white one, while
        // very faint edge pixels do not.
        n += c.r + c.g + c.b > 0.5f;
      }
    return n;
  }
  std::unique_ptr<OffscreenSurface> surface;
};

TEST_F(UIRender, ImageAndGroupAlphaReachThePixels) {
  Canvas* c = overlayCanvas();
  // 300 units make 50 pixels, so the square covers x 55 to 105 and y 65 to 115; x = 200 is well
  // clear of it.
  Image* img = image(c->object(), "Red", {-480, 0}, {300, 300});  // centre at x = 80 px
  img->color = {1, 0, 0, 1};
  h.stepFrames(1);
  Color px = surface->probe(80, 90);
  EXPECT_GT(px.r, 0.95f);
  EXPECT_LT(px.g, 0.05f);
  EXPECT_LT(surface->probe(200, 90).r, 0.05f);  // outside the image

  c->object().add<UIGroup>()->setAlpha(0.5f);
  h.stepFrames(1);
  // Full red at half alpha over black leaves about 0.5 in the red channel.
  EXPECT_NEAR(surface->probe(80, 90).r, 0.5f, 0.03f);
}

TEST_F(UIRender, KoreanTextIsDrawnAndRenderedOnlyWhenItChanges) {
  if (Fonts::defaultFont().empty()) GTEST_SKIP() << "no Korean font on this machine";
  Canvas* c = overlayCanvas();
  // Left half of the screen, middle band.
  Text* t = text(c->object(), "가나다", {-480, 0}, {900, 300}, 180);
  t->alignment = TextAnchor::MiddleCenter;
  h.stepFrames(1);
  ASSERT_NE(t->rendered(), nullptr);
  EXPECT_EQ(h.log().errorCount(), 0u);
  EXPECT_GT(litPixels(0, 60, 160, 120), 100);   // glyphs in the text's rectangle
  // The text rectangle is 150 pixels wide around x = 80 and ends at 155, so a lit pixel from 170
  // on would mean text outside it.
  EXPECT_EQ(litPixels(170, 0, 320, 180), 0);    // nothing on the right half

  h.stepFrames(3);
  t->setAlpha(0.4f);  // fading does not render the glyphs again
  h.stepFrames(1);
  // Five frames and an alpha change have passed, yet the glyphs were rendered once; only the new
  // string below raises the count to 2.
  EXPECT_EQ(t->renderCount(), 1);
  t->text = "<color=#FF0000>빨강</color> red";
  h.stepFrames(1);
  EXPECT_EQ(t->renderCount(), 2);
  EXPECT_EQ(t->lineCount(), 1u);
}

TEST_F(UIRender, TextWrapsAtItsRectangle) {
  if (Fonts::defaultFont().empty()) GTEST_SKIP() << "no Korean font on this machine";
  Canvas* c = overlayCanvas();
  Text* t = text(c->object(), "하나 둘 셋 넷 다섯 여섯 일곱", {0, 0}, {400, 600}, 60);
  h.stepFrames(1);
  EXPECT_GT(t->lineCount(), 1u);
  // The rectangle and text stay the same, so the drop to one line comes from the flag alone and
  // shows that changing it causes a new layout.
  t->wrap = false;
  h.stepFrames(1);
  EXPECT_EQ(t->lineCount(), 1u);
}

TEST_F(UIRender, MissingFontLogsOneLineAndDrawsNothing) {
  // An empty path stands for no font at all. Four frames and two different strings must still
  // produce a single log line.
  Fonts::setDefaultFont({});
  Canvas* c = overlayCanvas();
  Text* t = text(c->object(), "안녕", {0, 0}, {900, 300}, 180);
  h.stepFrames(2);
  t->text = "다시";
  h.stepFrames(2);
  EXPECT_EQ(h.log().count(Fonts::kMissingFontLine), 1u);
  EXPECT_EQ(t->rendered(), nullptr);
  EXPECT_EQ(litPixels(0, 0, 320, 180), 0);
}

TEST_F(UIRender, FontsComeFromFontconfigWithTheKoreanFacePreferred) {
  std::error_code ec;
  if (!std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", ec)) GTEST_SKIP() << "fonts-nanum is not installed";
  EXPECT_EQ(Fonts::defaultFont().filename(), "NanumGothic.ttf");
}

// A machine without a Korean face: fontconfig is pointed at the system's
// configuration with every Korean face refused, as if fonts-nanum were gone.
TEST_F(UIRender, WithoutAKoreanFaceLatinTextIsDrawnAndTheGapLoggedOnce) {
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's file.
  const std::filesystem::path conf = std::filesystem::temp_directory_path() / ("no-korean-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(conf) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <glob>*/nanum/*</glob>
    <pattern><patelt name="lang"><string>ko</string></patelt></pattern>
  </rejectfont></selectfont>
</fontconfig>
)";
  const char* before = std::getenv("FONTCONFIG_FILE");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  const std::string saved = before ? before : "";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  // Drops any font choice already made, so that the next call searches under the changed
  // configuration.
  Fonts::resetForTests();
  const std::filesystem::path face = Fonts::defaultFont();
  // Restored straight after the lookup and before any skip or expectation can leave the test, so
  // later tests see the environment they started with.
  if (before) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  else unsetenv("FONTCONFIG_FILE");
  std::filesystem::remove(conf);
  if (face.empty()) GTEST_SKIP() << "no Latin face either on this machine";

  EXPECT_EQ(face.filename().string().rfind("Nanum", 0), std::string::npos) << face;
  Canvas* c = overlayCanvas();
  text(c->object(), "Play", {-480, 0}, {900, 300}, 180)->alignment = TextAnchor::MiddleCenter;
  // Korean text with no Korean face available; drawn over two frames, it must cause the log line
  // once only.
  text(c->object(), "놀자", {480, 0}, {900, 300}, 180);
  h.stepFrames(2);
  EXPECT_GT(litPixels(0, 60, 160, 120), 100);  // the Latin word is drawn
  EXPECT_EQ(h.log().count("no font with Korean glyphs found (install fonts-nanum)"), 1u);
}

TEST_F(UIRender, CameraCanvasFillsOnlyTheCamerasViewport) {
  auto* camObj = world().createObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->add<Camera>();
  // On 320 pixels the viewport runs from 80 to 240, so the probes at 82 and 75 straddle its left
  // edge and 245 lies past the right one.
  cam->viewport = {0.25f, 0, 0.5f, 1};  // bars at the sides
  cam->backgroundColor = Color::black();
  auto* obj = world().createObject("Canvas");
  obj->add<UIRect>();
  obj->add<Canvas>();
  auto* fill = world().createObject("Fill", obj);
  fill->add<UIRect>()->setStretch();
  fill->add<Image>()->color = {0, 1, 0, 1};
  h.stepFrames(1);
  EXPECT_GT(surface->probe(160, 90).g, 0.95f);
  EXPECT_GT(surface->probe(82, 5).g, 0.95f);   // just inside the viewport
  EXPECT_LT(surface->probe(75, 90).g, 0.05f);  // in the bar
  EXPECT_LT(surface->probe(245, 90).g, 0.05f);
}
