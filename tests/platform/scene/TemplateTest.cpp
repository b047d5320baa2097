#include <gtest/gtest.h>

#include "tests/platform/scene/TestTypes.h"

using namespace plat;
using namespace scenetest;

namespace {

class TemplateTest : public SceneTest {};

TEST_F(TemplateTest, CopiesPointIntoThemselvesAndWakeUpAtTheirPlace) {
  SceneObject* parent = world().createObject("Parent");
  parent->setPosition({10, 0, 0});
  std::size_t before = world().objectCount();
  Asset<Template> card = Resources::load<Template>("Templates/Card");
  ASSERT_TRUE(card);
  EXPECT_EQ(world().objectCount(), before) << "a loaded template is not live";

  Placement at;
  at.parent = parent;
  at.position = Vec3{5, 5, 0};
  SceneObject* a = instantiate(*card, at);
  SceneObject* b = instantiate(*card, at);
  ASSERT_TRUE(a && b && a != b);
  for (SceneObject* copy : {a, b}) {
    SCOPED_TRACE(copy == a ? "first copy" : "second copy");
    EXPECT_EQ(copy->parent(), parent);
    SceneObject* face = copy->find("Face");
    ASSERT_NE(face, nullptr);
    auto* p = copy->get<Probe>();
    EXPECT_EQ(p->target.get(), face);
    EXPECT_EQ(p->partner.get(), face->get<Probe>());
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[0].get(), copy);
    EXPECT_EQ(face->get<Probe>()->partner.get(), p);
    // The hooks ran once, after placement, with the copy active.
    EXPECT_EQ(p->creates, 1);
    EXPECT_TRUE(p->createdActive);
    EXPECT_EQ(p->positionAtCreate, Vec3(5, 5, 0));
    EXPECT_EQ(p->positionAtEnable, Vec3(5, 5, 0));
    EXPECT_EQ(face->get<Probe>()->positionAtCreate, Vec3(6, 5, 0));
  }
}

TEST_F(TemplateTest, WithoutAPlaceACopyKeepsTheTemplatesLocalPose) {
  SceneObject* parent = world().createObject("Parent");
  parent->setPosition({10, 0, 0});
  SceneObject* c = instantiate(*Resources::load<Template>("Templates/Card"), parent);
  EXPECT_EQ(c->localPosition(), Vec3(100, 100, 0));
  EXPECT_EQ(c->position(), Vec3(110, 100, 0));
}

TEST_F(TemplateTest, TemplatesAreFoundByBareNameInTheTemplatesFolderToo) {
  auto plain = Resources::load<Template>("Plain");  // templates/Plain.template.json
  ASSERT_TRUE(plain);
  EXPECT_EQ(instantiate(*plain)->get<Other>()->value, 9);
  EXPECT_FALSE(Resources::exists<TextAsset>("Plain"));
}

TEST_F(TemplateTest, AnInactiveTemplateGivesAnInactiveCopyWhoseHooksWait) {
  SceneObject* c = instantiate(*Resources::load<Template>("Templates/Hidden"));
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(c->get<Probe>()->creates, 0);
  c->setActive(true);
  EXPECT_EQ(c->get<Probe>()->creates, 1);
}

TEST_F(TemplateTest, CopyingALiveObjectActivatesTheCopyAfterPlacement) {
  SceneObject* original = world().createObject("Original");
  original->add<Probe>()->count = 3;
  Placement at;
  at.position = Vec3{-2, 4, 0};
  at.rotation = 30.0f;
  SceneObject* copy = copyObject(*original, at);
  auto* p = copy->get<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->creates, 1);
  EXPECT_EQ(p->positionAtCreate, Vec3(-2, 4, 0));
  EXPECT_NEAR(copy->rotation(), 30.0f, 1e-4);
}

TEST_F(TemplateTest, AMissingTemplateLogsOnceAndABrokenOneIsRefused) {
  EXPECT_FALSE(Resources::load<Template>("Templates/Nope"));
  EXPECT_FALSE(Resources::load<Template>("Templates/Nope"));
  EXPECT_EQ(h.log().count("Templates/Nope"), 1u);
  EXPECT_EQ(h.log().errorCount(), 1u);
  try {
    Resources::load<Template>("Templates/Bad");
    FAIL() << "broken template accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Bad.template.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.objectPath(), "Bad");
    EXPECT_EQ(e.field(), "Probe.count");
  }
}

}  // namespace
