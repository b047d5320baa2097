// Every shipped scene on the narrowest, the common and the widest screen: what
// a child must see or touch (touch areas, buttons, drag items, objects marked
// KeepInView) lies inside the view, and no picture of a canvas is drawn past it.
// Every stage and screen of a scene is looked at, shown or not, where the
// scene's author placed it (what code moves is played by autoplay at every
// size).
#include <BuildPaths.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "app/camera/CameraController.h"
#include "app/util/KeepInView.h"
#include "app/games/crocodile_bus/CrocodileBus_Bat.h"
#include "app/input/CustomUIButton.h"
#include "app/input/DragItem.h"
#include "app/input/UserInput.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/registry/AppRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderable.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "tests/testkit/Headless.h"

namespace fs = std::filesystem;

namespace {

fs::path contentDir() {
  return fs::path(BRAMBLE_SOURCE_ROOT) / "content";
}

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool empty() const { return x1 < x0; }
  void add(plat::Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool inside(const plat::Rect& r, float slack) const {
    return x0 >= r.x - slack && y0 >= r.y - slack && x1 <= r.x + r.w + slack && y1 <= r.y + r.h + slack;
  }
  bool covers(const plat::Rect& r) const { return x0 <= r.x && y0 <= r.y && x1 >= r.x + r.w && y1 >= r.y + r.h; }
  bool meets(const plat::Rect& r) const { return x0 < r.x + r.w && x1 > r.x && y0 < r.y + r.h && y1 > r.y; }
};

// What the object shows: its UI rectangle, else every quad its subtree draws,
// else its collider.
Box boundsOf(plat::SceneObject& o) {
  Box b;
  if (auto* r = o.get<plat::UIRect>()) {
    plat::Vec2 c[4];
    r->worldCorners(c);
    for (const auto& p : c) b.add(p);
    return b;
  }
  std::vector<plat::Renderable*> drawers;
  o.getAllInChildren<plat::Renderable>(drawers, true);
  plat::DrawList list;
  for (plat::Renderable* d : drawers)
    if (!dynamic_cast<plat::Canvas*>(d)) d->draw(list);
  for (const auto& e : list.entries()) {
    const plat::DrawItem& it = e.item;
    if (it.space != plat::DrawSpace::World) continue;
    const float x0 = -it.pivot.x * it.size.x, y0 = -it.pivot.y * it.size.y;
    for (plat::Vec2 p : {plat::Vec2{x0, y0}, {x0 + it.size.x, y0}, {x0, y0 + it.size.y}, {x0 + it.size.x, y0 + it.size.y}})
      b.add(it.transform.apply(p));
  }
  if (!b.empty()) return b;
  if (auto* box = o.get<plat::BoxCollider>()) {
    const plat::Vec3 s = o.lossyScale();
    const plat::Vec2 c = o.localToWorld().apply(box->offset());
    const plat::Vec2 h{std::fabs(box->size().x * s.x) / 2, std::fabs(box->size().y * s.y) / 2};
    b.add({c.x - h.x, c.y - h.y});
    b.add({c.x + h.x, c.y + h.y});
  } else if (auto* circle = o.get<plat::CircleCollider>()) {
    const plat::Vec3 s = o.lossyScale();
    const plat::Vec2 c = o.localToWorld().apply(circle->offset());
    const float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    b.add({c.x - r, c.y - r});
    b.add({c.x + r, c.y + r});
  }
  return b;
}

bool needed(plat::SceneObject& o) {
  return o.get<Nuvra::Module::Core::KeepInView>() || o.get<Nuvra::Module::Core::UserInput>() ||
         o.get<Nuvra::Module::Core::DragItem>() || o.get<Nuvra::Module::Core::InteractableObject>() ||
         o.get<Nuvra::Module::Core::CustomUIButton>() || o.get<plat::Button>() || o.get<plat::Toggle>();
}

class ScreenShapes : public testkit::HeadlessTest {
 protected:
  ScreenShapes() : render(world()) {
    Bramblecove::RegisterAllTypes(plat::types());
    world().addSystem(&render);
  }
  ~ScreenShapes() override {
    world().removeSystem(&render);
    plat::Resources::resetForTests();
  }

  // The problems of one scene on one screen, one line each.
  std::vector<std::string> check(const plat::SceneDesc& desc, plat::Vec2 screen) {
    render.setFallbackOutputSize(screen);
    std::vector<plat::SceneObject*> roots = plat::buildInactive(world(), desc);
    std::vector<plat::SceneObject*> all;
    for (plat::SceneObject* r : roots) {
      std::vector<plat::SceneObject*> stack{r};
      while (!stack.empty()) {
        plat::SceneObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
      }
    }
    std::vector<std::string> problems;
    plat::SceneObject* camObj = nullptr;
    for (plat::SceneObject* r : roots)
      if (r->get<plat::Camera>()) camObj = r;
    if (!camObj) return {"no camera"};
    camObj->setActive(true);  // the camera fits itself to the screen when created
    plat::Camera* cam = camObj->get<plat::Camera>();
    for (plat::SceneObject* o : all)
      if (auto* c = o->get<plat::Canvas>(); c && c->isRootCanvas()) c->refresh();
    const plat::Rect view = cam->worldRect();
    constexpr float kSlack = 0.02f;  // a fraction of a pixel at any size
    // The camera shows the whole 17.8 x 10 safe area on every shape.
    if (view.x > -8.8889f + kSlack || view.x + view.w < 8.8889f - kSlack || view.y > -5 + kSlack || view.y + view.h < 5 - kSlack) {
      std::ostringstream line;
      line << "the view x " << view.x << ".." << view.x + view.w << ", y " << view.y << ".." << view.y + view.h
           << " cuts the safe area";
      problems.push_back(line.str());
    }
    for (plat::SceneObject* o : all) {
      const auto* mark = o->get<Nuvra::Module::Core::KeepInView>();
      const bool offStage = mark && mark->offStage;
      const bool isNeeded = needed(*o);
      const bool isPicture = o->get<plat::Image>() != nullptr;
      if (!isNeeded && !isPicture) continue;
      const Box b = boundsOf(*o);
      if (b.empty()) continue;
      if (offStage ? !b.meets(view) : b.inside(view, kSlack)) continue;
      // A touch area for the whole screen may reach past it, as long as it covers all of it.
      if (!offStage && !mark && o->get<Nuvra::Module::Core::UserInput>() && b.covers(view)) continue;
      std::ostringstream line;
      line << o->path() << (offStage ? " (off-stage)" : isNeeded ? " (needed)" : " (picture)") << " spans x " << b.x0 << ".." << b.x1 << ", y "
           << b.y0 << ".." << b.y1 << "; the view is x " << view.x << ".." << view.x + view.w << ", y " << view.y
           << ".." << view.y + view.h;
      problems.push_back(line.str());
    }
    for (plat::SceneObject* r : roots) world().destroyImmediate(r);
    return problems;
  }

  plat::RenderSystem render;
};

const plat::Vec2 kScreens[] = {{1024, 768}, {1280, 720}, {2520, 1080}};

TEST_F(ScreenShapes, EveryShippedSceneShowsWhatAChildMustSeeOnEveryShape) {
  ASSERT_TRUE(fs::is_directory(BRAMBLE_GEN_CONTENT_DIR)) << "build the content first (target content)";
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(contentDir() / "scenes")) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const plat::SceneDesc desc = plat::parseSceneFile(entry.path());
    ++scenes;
    for (plat::Vec2 screen : kScreens) {
      const std::vector<std::string> problems = check(desc, screen);
      EXPECT_TRUE(problems.empty()) << name << " at " << screen.x << "x" << screen.y << ":\n  " << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n  ";
        return all;
      }();
    }
  }
  EXPECT_GE(scenes, 13);
}

// A background that runs on past its picture shows no line down its sides: an
// outline there is a seam at the screen's edge wherever the screen is wider
// than the picture. Each side column is compared with the one 10 pixels in.
TEST_F(ScreenShapes, NoBackgroundDrawsAnOutlineDownItsSides) {
  std::set<std::string> backgrounds;
  for (const auto& entry : fs::directory_iterator(contentDir() / "scenes")) {
    if (!entry.is_regular_file()) continue;
    const plat::SceneDesc desc = plat::parseSceneFile(entry.path());
    std::vector<const plat::ObjectDesc*> todo;
    for (const auto& r : desc.roots) todo.push_back(&r);
    while (!todo.empty()) {
      const plat::ObjectDesc* d = todo.back();
      todo.pop_back();
      for (const auto& c : d->components)
        if (c.type->name == "Sprite" && c.fields.value("extendEdges", false)) backgrounds.insert(c.fields.value("sprite", ""));
      for (const auto& ch : d->children) todo.push_back(&ch);
    }
  }
  ASSERT_GE(backgrounds.size(), 10u);
  for (const std::string& name : backgrounds) {
    std::ifstream in(fs::path(BRAMBLE_GEN_CONTENT_DIR) / (name + ".png"), std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto pic = plat::Picture::fromBytes(bytes, name);
    const int w = pic->width(), h = pic->height();
    for (const auto& [side, edge, inner] : {std::tuple{"left", 0, 10}, std::tuple{"right", w - 1, w - 11}}) {
      int differ = 0;
      for (int y = 0; y < h; ++y) {
        const plat::Color a = pic->pixel(edge, y), b = pic->pixel(inner, y);
        differ += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.25f;
      }
      EXPECT_LT(differ, h / 8) << name << ": " << differ << " of " << h << " rows differ at its " << side << " edge";
    }
  }
}

// Whatever a child taps, presses or drags is at least a fingertip across
// (9 mm) on a 7-inch screen of each shape, in the scene as authored. Bats are
// scaled by their stage when they fly out, so theirs is checked at the
// smallest scale it gives them.
class Fingertips : public ScreenShapes {
 protected:
  static constexpr float kFingertipMm = 9;
  static constexpr float kDiagonalMm = 7 * 25.4f;

  std::vector<std::string> small(const plat::SceneDesc& desc, plat::Vec2 screen) {
    render.setFallbackOutputSize(screen);
    std::vector<plat::SceneObject*> roots = plat::buildInactive(world(), desc);
    std::vector<plat::SceneObject*> all;
    for (plat::SceneObject* r : roots) {
      std::vector<plat::SceneObject*> stack{r};
      while (!stack.empty()) {
        plat::SceneObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
      }
    }
    plat::Camera* cam = nullptr;
    for (plat::SceneObject* r : roots)
      if (r->get<plat::Camera>()) {
        r->setActive(true);
        cam = r->get<plat::Camera>();
      }
    std::vector<std::string> problems;
    if (!cam) return {"no camera"};
    for (plat::SceneObject* o : all)
      if (auto* c = o->get<plat::Canvas>(); c && c->isRootCanvas()) c->refresh();
    const plat::Rect view = cam->worldRect();
    const float mmPerUnit = screen.y / view.h * kDiagonalMm / std::hypot(screen.x, screen.y);
    for (plat::SceneObject* o : all) {
      using namespace Nuvra::Module::Core;
      const bool tapped = o->get<UserInput>() || o->get<DragItem>() || o->get<CustomUIButton>() ||
                          o->get<plat::Button>() || o->get<plat::Toggle>() || isTappedSpawn(*o);
      if (!tapped) continue;
      Box b = hitBox(*o);
      if (b.empty() || (o->get<UserInput>() && b.covers(view))) continue;
      float scale = 1;
      if (o->get<InteractableObject>() && o->name() == "Bat") scale = Bramblecove::CrocodileBus_Bat::minBatScale / o->localScale().x;
      const float mm = std::min(b.x1 - b.x0, b.y1 - b.y0) * scale * mmPerUnit;
      if (mm >= kFingertipMm) continue;
      std::ostringstream line;
      line << o->path() << " is " << mm << " mm across";
      problems.push_back(line.str());
    }
    for (plat::SceneObject* r : roots) world().destroyImmediate(r);
    return problems;
  }

  // Spawned things a child taps (the bats, the bananas), not those a catcher catches.
  static bool isTappedSpawn(plat::SceneObject& o) {
    if (!o.get<Nuvra::Module::Core::InteractableObject>()) return false;
    for (plat::SceneObject* p = o.parent(); p; p = p->parent())
      if (p->name() == "Fish" || p->name() == "Meat") return false;
    return true;
  }
  // Where a touch counts: the collider or the UI rectangle, else what it draws.
  static Box hitBox(plat::SceneObject& o) {
    Box b;
    if (o.get<plat::UIRect>() || !o.get<plat::Collider>()) return boundsOf(o);
    if (auto* box = o.get<plat::BoxCollider>()) {
      const plat::Vec3 s = o.lossyScale();
      const plat::Vec2 c = o.localToWorld().apply(box->offset());
      const plat::Vec2 h{std::fabs(box->size().x * s.x) / 2, std::fabs(box->size().y * s.y) / 2};
      b.add({c.x - h.x, c.y - h.y});
      b.add({c.x + h.x, c.y + h.y});
    } else if (auto* circle = o.get<plat::CircleCollider>()) {
      const plat::Vec3 s = o.lossyScale();
      const plat::Vec2 c = o.localToWorld().apply(circle->offset());
      const float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
      b.add({c.x - r, c.y - r});
      b.add({c.x + r, c.y + r});
    } else {
      return boundsOf(o);
    }
    return b;
  }
};

TEST_F(Fingertips, EverythingAChildTapsIsAFingertipAcrossOnEveryShape) {
  ASSERT_TRUE(fs::is_directory(BRAMBLE_GEN_CONTENT_DIR)) << "build the content first (target content)";
  for (const auto& entry : fs::directory_iterator(contentDir() / "scenes")) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const plat::SceneDesc desc = plat::parseSceneFile(entry.path());
    for (plat::Vec2 screen : {plat::Vec2{1024, 768}, plat::Vec2{1280, 800}, plat::Vec2{1280, 720}, plat::Vec2{2520, 1080}}) {
      const std::vector<std::string> problems = small(desc, screen);
      EXPECT_TRUE(problems.empty()) << name << " at " << screen.x << "x" << screen.y << ":\n  " << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n  ";
        return all;
      }();
    }
  }
  // The buttons of the screens that open over any scene: the exit button, the
  // quit question, the popups, the settings and the parent gate.
  const plat::SceneDesc lobby = plat::parseSceneFile(contentDir() / "scenes" / "Bramblecove_Lobby.scene.json");
  int templates = 0;
  for (const auto& entry : fs::directory_iterator(contentDir() / "templates")) {
    const std::string name = entry.path().filename().string();
    if (name.find(".template.json") == std::string::npos) continue;
    plat::SceneDesc desc;
    desc.roots.push_back(lobby.roots.front());  // its camera
    desc.roots.push_back(plat::parseTemplateFile(entry.path()).root());
    ++templates;
    for (plat::Vec2 screen : {plat::Vec2{1024, 768}, plat::Vec2{2520, 1080}}) {
      const std::vector<std::string> problems = small(desc, screen);
      EXPECT_TRUE(problems.empty()) << name << " at " << screen.x << "x" << screen.y << ":\n  " << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n  ";
        return all;
      }();
    }
  }
  EXPECT_GE(templates, 10);
}

// A child can leave every game scene: each one nests the exit button.
TEST_F(ScreenShapes, EveryGameSceneHasTheExitButton) {
  int games = 0;
  for (const auto& entry : fs::directory_iterator(contentDir() / "scenes")) {
    if (!entry.is_regular_file()) continue;
    const plat::SceneDesc desc = plat::parseSceneFile(entry.path());
    bool game = false, exit = false;
    std::vector<const plat::ObjectDesc*> todo;
    for (const auto& r : desc.roots) todo.push_back(&r);
    while (!todo.empty()) {
      const plat::ObjectDesc* d = todo.back();
      todo.pop_back();
      for (const auto& c : d->components) {
        game = game || c.type->name == "GameController";
        exit = exit || (c.type->name == "TemplateInstance" && c.fields.value("template", "") == "ExitGameButton");
      }
      for (const auto& ch : d->children) todo.push_back(&ch);
    }
    games += game;
    EXPECT_TRUE(!game || exit) << entry.path().filename().string() << " has no way out";
  }
  EXPECT_EQ(games, 10);
}

// The check notices a lobby card moved past the side of a 4:3 screen.
TEST_F(ScreenShapes, ATouchAreaMovedOutOfTheViewIsReported) {
  plat::SceneDesc desc = plat::parseSceneFile(contentDir() / "scenes" / "Bramblecove_Lobby.scene.json");
  EXPECT_TRUE(check(desc, {1024, 768}).empty());
  auto* card = const_cast<plat::ObjectDesc*>(desc.find("GameLobby/GuessWho"));
  ASSERT_NE(card, nullptr);
  card->position = {-9.5f, -0.6f, 0};
  const std::vector<std::string> problems = check(desc, {1024, 768});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("GameLobby/GuessWho (needed)"), std::string::npos) << problems[0];
  EXPECT_TRUE(check(desc, {2520, 1080}).empty()) << "a wide screen still shows it";
}

}  // namespace
