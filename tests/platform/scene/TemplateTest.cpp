/*
 * Checks how templates become objects: where copies are placed, when their hooks run, where their
 * references lead, and how nested instances and overrides are resolved. The tests load templates
 * from the fixtures folder or parse scene text that names them, then read the result through
 * Probe. Probe records the position and active state its hooks saw, which shows whether placement
 * came before activation. The last test covers instances that must be refused while the text is
 * being parsed.
 */
#include <gtest/gtest.h>

#include "tests/platform/scene/TestTypes.h"

using namespace plat;
using namespace scenetest;

namespace {

class TemplateTest : public SceneTest {};

TEST_F(TemplateTest, CopiesPointIntoThemselvesAndWakeUpAtTheirPlace) {
  SceneObject* parent = world().createObject("Parent");
  // Moves the parent off the origin so that local and world positions differ. The copies are
  // expected at world position 5, 5, 0, so Placement::position is not relative to the parent.
  parent->setPosition({10, 0, 0});
  // Taken after the parent exists, so loading the template must add nothing at all to the world.
  std::size_t before = world().objectCount();
  Asset<Template> card = Resources::load<Template>("Templates/Card");
  ASSERT_TRUE(card);
  EXPECT_EQ(world().objectCount(), before) << "a loaded template is not live";

  Placement at;
  at.parent = parent;
  at.position = Vec3{5, 5, 0};
  SceneObject* a = instantiate(*card, at);
  // A second copy from the same loaded template. Anything the first copy had changed in the
  // template, or any reference shared between the copies, would show up in the loop below.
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
    // A reference to the template's own root must become a reference to this copy's root.
    EXPECT_EQ(p->items[0].get(), copy);
    // The card and its face refer to each other, so references must be resolved in both
    // directions, to a child and back to its parent.
    EXPECT_EQ(face->get<Probe>()->partner.get(), p);
    // The hooks ran once, after placement, with the copy active.
    EXPECT_EQ(p->creates, 1);
    EXPECT_TRUE(p->createdActive);
    EXPECT_EQ(p->positionAtCreate, Vec3(5, 5, 0));
    EXPECT_EQ(p->positionAtEnable, Vec3(5, 5, 0));
    // The face sits one unit to the right of the card, so it must see 6, 5, 0. A hook that ran
    // before the root was placed would have recorded a different position.
    EXPECT_EQ(face->get<Probe>()->positionAtCreate, Vec3(6, 5, 0));
  }
}

TEST_F(TemplateTest, WithoutAPlaceACopyKeepsTheTemplatesLocalPose) {
  SceneObject* parent = world().createObject("Parent");
  parent->setPosition({10, 0, 0});
  // With only a parent given, the template's pose of 100, 100 is taken as local, and the parent's
  // 10 is added on x to make the world position 110, 100.
  SceneObject* c = instantiate(*Resources::load<Template>("Templates/Card"), parent);
  EXPECT_EQ(c->localPosition(), Vec3(100, 100, 0));
  EXPECT_EQ(c->position(), Vec3(110, 100, 0));
}

TEST_F(TemplateTest, TemplatesAreFoundByBareNameInTheTemplatesFolderToo) {
  auto plain = Resources::load<Template>("Plain");  // templates/Plain.template.json
  ASSERT_TRUE(plain);
  EXPECT_EQ(instantiate(*plain)->get<Other>()->value, 9);
  // The same bare name finds no text asset, so the extra folder does not apply to that kind.
  EXPECT_FALSE(Resources::exists<TextAsset>("Plain"));
}

TEST_F(TemplateTest, AnInactiveTemplateGivesAnInactiveCopyWhoseHooksWait) {
  SceneObject* c = instantiate(*Resources::load<Template>("Templates/Hidden"));
  EXPECT_FALSE(c->activeSelf());
  // The hook has not run yet, because the copy came out inactive. The first setActive(true) below
  // is what triggers it, once.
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
  // The creates counter is not a registered field, so the copy does not take it over from the
  // original. The value 1 stands for the copy's own single onCreate.
  EXPECT_EQ(p->creates, 1);
  // The original was never moved, so this position can only have come from the placement, and it
  // was already set when the hook ran.
  EXPECT_EQ(p->positionAtCreate, Vec3(-2, 4, 0));
  EXPECT_NEAR(copy->rotation(), 30.0f, 1e-4);
}

TEST_F(TemplateTest, AMissingTemplateLogsOnceAndABrokenOneIsRefused) {
  EXPECT_FALSE(Resources::load<Template>("Templates/Nope"));
  // Asked for twice, reported once: the total error count below confirms that no second line with
  // other wording was logged.
  EXPECT_FALSE(Resources::load<Template>("Templates/Nope"));
  EXPECT_EQ(h.log().count("Templates/Nope"), 1u);
  EXPECT_EQ(h.log().errorCount(), 1u);
  try {
    // A template that exists but cannot be read throws, whereas a missing one gives an empty
    // handle. The error points into the template's own file, with a path that starts at the
    // template's root.
    Resources::load<Template>("Templates/Bad");
    FAIL() << "broken template accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Bad.template.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.objectPath(), "Bad");
    EXPECT_EQ(e.field(), "Probe.count");
  }
}

// Two same-named instances of a template that nests another: each copy's
// references point into itself, overrides land on the copy they name and may
// point outside it.
TEST_F(TemplateTest, NestedInstancesPointIntoThemselvesAndTakeTheirOverrides) {
  // The two instances share the name P, so a lookup by name from the top of the file could not
  // tell them apart. Override keys are paths inside the instance: the empty key means its root,
  // and Card/Face leads two levels down. The first instance has no overrides and serves as the
  // control for the second.
  SceneDesc desc = parseSceneText(R"({"objects": [
    {"name": "Outside", "components": [{"type": "Other"}]},
    {"name": "P", "template": "Templates/Pair", "position": [5, 0]},
    {"name": "P", "template": "Templates/Pair", "overrides": {
      "": {"components": {"Probe": {"label": "second", "target": "Outside"}}},
      "Card/Face": {"active": false, "components": {"Probe": {"count": 3}}},
      "Card": {"children": [{"name": "Extra", "components": [{"type": "Other", "fields": {"value": 4}}]}]}
    }}
  ]})",
                                  "pairs.scene.json");
  std::vector<SceneObject*> roots = buildInactive(world(), desc);
  activateBuilt(desc, roots);
  // Roots come back in file order, which the three indexes below rely on.
  ASSERT_EQ(roots.size(), 3u);
  SceneObject* outside = roots[0];
  SceneObject* first = roots[1];
  SceneObject* second = roots[2];

  auto* p1 = first->get<Probe>();
  SceneObject* card1 = first->find("Card");
  ASSERT_TRUE(p1 && card1);
  // The template's own label, untouched by the override on the other instance.
  EXPECT_EQ(p1->label, "plain");
  EXPECT_EQ(p1->target.get(), card1);
  ASSERT_EQ(p1->items.size(), 2u);
  EXPECT_EQ(p1->items[0].get(), first);
  // Leads through the nested template: the reference is held by the pair, while Face belongs to
  // the card nested in it.
  EXPECT_EQ(p1->items[1].get(), card1->find("Face"));
  EXPECT_EQ(first->localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(card1->localPosition(), Vec3(1, 2, 0)) << "the nesting template's pose wins over the nested one's";
  EXPECT_EQ(card1->get<Probe>()->target.get(), card1->find("Face"));
  EXPECT_EQ(card1->find("Face")->get<Probe>()->partner.get(), card1->get<Probe>());
  // The extra child was added for the second instance only. Finding it here would mean that the
  // override had changed the shared template.
  EXPECT_EQ(card1->find("Extra"), nullptr);

  auto* p2 = second->get<Probe>();
  SceneObject* card2 = second->find("Card");
  ASSERT_TRUE(p2 && card2);
  EXPECT_EQ(p2->label, "second");
  // An override's reference may name an object of the surrounding file. The template's own value
  // for this field led to the nested card.
  EXPECT_EQ(p2->target.get(), outside);
  EXPECT_EQ(p2->items[0].get(), second);
  EXPECT_EQ(p2->items[1].get(), card2->find("Face"));
  EXPECT_FALSE(card2->find("Face")->activeSelf());
  EXPECT_EQ(card2->find("Face")->get<Probe>()->count, 3);
  // The same field on the first instance keeps its default, while the second one has 3.
  EXPECT_EQ(card1->find("Face")->get<Probe>()->count, 0);
  ASSERT_NE(card2->find("Extra"), nullptr);
  EXPECT_EQ(card2->find("Extra")->get<Other>()->value, 4);
}

TEST_F(TemplateTest, AnInstanceThatCannotBeMadeIsRefusedWithItsPlace) {
  // The entry is one object, wrapped into a full document in the loop. The error may arise in the
  // scene text or deep inside a template file, so file, object and field are given for each case.
  struct Case {
    const char* entry;
    const char* file;  // the end of the file's name
    const char* object;
    const char* field;
    const char* says;
  } cases[] = {
      {R"({"name": "X", "template": "Templates/Nope"})", "bad.scene.json", "X", "template",
       "no template \"Templates/Nope\""},
      {R"({"name": "X", "template": "../Templates/Card"})", "bad.scene.json", "X", "template", "resource name"},
      // found where the circle closes
      {R"({"name": "X", "template": "Templates/Loop"})", "LoopBack.template.json", "LoopBack/Again", "template",
       "template \"Templates/Loop\" contains itself"},
      {R"({"name": "X", "template": "Templates/Card", "overrides": {"Back": {"active": false}}})", "bad.scene.json",
       "X", "overrides", "no object \"Back\""},
      {R"({"name": "X", "template": "Templates/Card", "overrides": {"Face": {"components": {"Other": {}}}}})",
       "bad.scene.json", "X/Face", "Other", "no Other component"},
      {R"({"name": "X", "template": "Templates/Card", "overrides": {"": {"components": {"Probe": {"nope": 1}}}}})",
       "bad.scene.json", "X", "Probe.nope", "unknown field"},
      {R"({"name": "X", "template": "Templates/Card", "overrides": {"": {"components": {"Probe": {"count": "many"}}}}})",
       "bad.scene.json", "X", "Probe.count", "wrong type"},
      {R"({"name": "X", "template": "Templates/Card", "overrides": {"": {"components": {"Probe": {"target": "Gone"}}}}})",
       "bad.scene.json", "X", "Probe.target", "dangling reference \"Gone\""},
      {R"({"name": "X", "template": "Templates/Card", "components": []})", "bad.scene.json", "X", "components",
       "unknown key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    try {
      // There is no build step: templates are expanded and overrides applied during parsing, so
      // the faults must surface in this call.
      parseSceneText(std::string(R"({"objects": [)") + c.entry + "]}", "bad.scene.json");
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      const std::string file = e.file(), end = c.file;
      // Compares only the end of the file name, because a template's name may come with its folder
      // in front. The size is tested first, since the subtraction is unsigned and would wrap
      // around for a name shorter than the expected ending.
      EXPECT_TRUE(file.size() >= end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0) << file;
      EXPECT_EQ(e.objectPath(), c.object);
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
