/*
 * Turns scene files into live objects and back, and checks each step: parsing, building,
 * activation, copying, serializing, the schema text and enumeration names. The good path starts in
 * loadAllKinds, which parses one fixture, builds it inactive and then activates it; expectAllKinds
 * holds the expected values and runs on both the loaded tree and its copy. The bad path feeds
 * small faulty documents in and expects a SceneError that carries file, object path and field,
 * with the world's object count unchanged. The types used come from TestTypes.h and are registered
 * again before each test.
 */
#include <gtest/gtest.h>

#include "tests/platform/scene/TestTypes.h"

using namespace plat;
using namespace scenetest;

namespace {

class RegistryTest : public SceneTest {
 protected:
  // Building and activating are two steps in a fixed order: buildInactive creates the trees from
  // the description, and activateBuilt needs the same description together with the roots it
  // produced. Only the first root is returned; the fixture also has a second one, which a test
  // reaches through the world.
  SceneObject* loadAllKinds() {
    desc_ = parseSceneFile(fixtures() / "scenes/AllKinds.scene.json");
    auto roots = buildInactive(world(), desc_);
    activateBuilt(desc_, roots);
    return roots.front();
  }
  SceneDesc desc_;
};

// Expected references are looked up under the root passed in, so the same function can check a
// copy: a reference that still led to the original tree would not equal the copy's own child. A
// failed ASSERT leaves just this function, and the calling test goes on.
void expectAllKinds(SceneObject& root) {
  SCOPED_TRACE(root.path());
  EXPECT_EQ(root.localPosition(), Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(root.localRotation(), 90);
  EXPECT_EQ(root.localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(root.tag, "stage");
  EXPECT_EQ(root.layer, 5);
  auto* p = root.get<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "안녕 hello");
  EXPECT_EQ(p->mood, EMood::Happy);
  EXPECT_EQ(p->size, Vec2(3, 4));
  EXPECT_EQ(p->offset, Vec3(1, 2, -3));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // A channel of 128 is divided by 255, giving about 0.50196. Dividing by 256 would give 0.5,
  // which is off by about 0.002 and far outside the tolerance.
  EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(p->tint.b, 0);
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->moods, (std::vector<EMood>{EMood::Sleepy, EMood::Calm}));
  SceneObject* child = root.find("Child");
  SceneObject* items = root.find("Items");
  // Stops here if a child is missing or Items is too short, since the lines below dereference
  // child, items and items->child(1).
  ASSERT_TRUE(child && items && items->childCount() == 2);
  EXPECT_EQ(p->target.get(), child);
  EXPECT_EQ(p->partner.get(), items->child(1)->get<Probe>());
  ASSERT_EQ(p->items.size(), 3u);
  EXPECT_EQ(p->items[0].get(), items->child(0));
  EXPECT_EQ(p->items[1].get(), items->child(1));
  // An empty reference keeps its slot in the list: the size is 3 although only two entries lead to
  // an object.
  EXPECT_FALSE(p->items[2]);
  ASSERT_TRUE(p->text);
  EXPECT_EQ(p->text.name(), "Xml/hello");
  // The name alone would not prove a load; finding text from inside the asset does.
  EXPECT_NE(p->text->text.find("<words>"), std::string::npos);
  EXPECT_EQ(p->pose.position, Vec3(5, 6, 7));
  EXPECT_FLOAT_EQ(p->pose.angle, 45);
  ASSERT_EQ(p->poses.size(), 2u);
  EXPECT_FLOAT_EQ(p->poses[0].angle, 1);
  EXPECT_EQ(p->poses[1].position, Vec3(1, 1, 0));
  // Only the number of callbacks is checked here. Their effect is covered by
  // AuthorCallbacksCallRegisteredMethodsInOrder.
  EXPECT_EQ(p->onHit.size(), 3u);
  // Child: inactive object, disabled component, reference back to the root.
  EXPECT_FALSE(child->activeSelf());
  auto* cp = child->get<Probe>();
  EXPECT_FALSE(cp->enabled());
  EXPECT_EQ(cp->target.get(), &root);
  EXPECT_EQ(items->child(1)->get<Other>()->value, 4);
}

TEST_F(RegistryTest, EveryFieldKindLoadsFromAFile) {
  SceneObject* root = loadAllKinds();
  expectAllKinds(*root);
  // The second root is inactive in the file and must stay so, although activateBuilt was given all
  // the roots.
  ASSERT_EQ(world().rootObjects(world().activeScene()).size(), 2u);
  EXPECT_FALSE(world().rootObjects(world().activeScene())[1]->activeSelf());
}

TEST_F(RegistryTest, CopyOfALiveObjectRoundTripsEveryFieldAndRemapsReferencesIntoTheCopy) {
  SceneObject* root = loadAllKinds();
  SceneObject* copy = copyObject(*root);
  ASSERT_NE(copy, root);
  expectAllKinds(*copy);
  // References point into the copy, never back into the original.
  EXPECT_TRUE(copy->get<Probe>()->target->isDescendantOf(copy));
  // The partner reference leads to a component, so the check goes through the object that owns it.
  EXPECT_TRUE(copy->get<Probe>()->partner->object().isDescendantOf(copy));
  // Written out again, the copy reads exactly like the original.
  EXPECT_EQ(serializeObject(*copy), serializeObject(*root));
}

TEST_F(RegistryTest, AuthorCallbacksCallRegisteredMethodsInOrder) {
  SceneObject* root = loadAllKinds();
  auto* child = root->find("Child")->get<Probe>();
  // The effects are told apart by what they touch: said is set only by Probe::Say and hits grows
  // only in Probe::Hit, so each of those two methods must have run, Hit exactly once.
  root->get<Probe>()->onHit.invoke();
  EXPECT_EQ(child->said, "ouch");
  EXPECT_EQ(child->hits, 1);
  EXPECT_FALSE(root->find("Items")->activeSelf());
  // A target that is gone is skipped.
  world().destroyImmediate(root->find("Child"));
  // The check is that this call returns normally. The local child pointer must not be used any
  // more, because its object was destroyed just above.
  root->get<Probe>()->onHit.invoke();
}

// The counterpart of remapping: a reference that leads out of the copied subtree has no twin in
// the copy, so it must keep its original target. This goes for object references, component
// references and callback targets alike.
TEST_F(RegistryTest, CopyKeepsReferencesToObjectsOutsideTheCopiedSubtree) {
  SceneObject* outside = world().createObject("Outside");
  SceneObject* original = world().createObject("Original");
  auto* p = original->add<Probe>();
  p->target = outside;
  p->partner = outside->add<Probe>();
  // The entry holds the target, the registered type to look for on it, the method name and the
  // argument. Invoking the copy's list once calls Add(5) on the outside Probe, taking its count
  // from 0 to 5.
  p->onHit.entries.push_back(AuthorCallback{outside, types().find("Probe"), "Add", 5});
  SceneObject* copy = copyObject(*original);
  auto* cp = copy->get<Probe>();
  EXPECT_EQ(cp->target.get(), outside);
  EXPECT_EQ(cp->partner.get(), outside->get<Probe>());
  cp->onHit.invoke();
  EXPECT_EQ(outside->get<Probe>()->count, 5);
}

TEST_F(RegistryTest, CopyOfAnUnregisteredComponentIsRefusedAndLeavesNothing) {
  SceneObject* original = world().createObject("Original");
  // The component that cannot be copied sits on a child, so the message has to give the path
  // Original/Kid and not just the name of the object that was passed to copyObject.
  world().createObject("Kid", original)->add<Unregistered>();
  // Counted after the setup, so any object left over from the abandoned copy makes the final
  // comparison fail.
  std::size_t before = world().objectCount();
  try {
    copyObject(*original);
    FAIL() << "copy accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Original/Kid"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("scenetest.Unregistered"), std::string::npos) << e.what();
  }
  EXPECT_EQ(world().objectCount(), before);
}

// One faulty document and the error it must give. The field is empty when the fault is not in a
// field, has the form Probe.count for a component's field, and is a bare key such as colour for a
// key of the object itself. The problem is only a part of the message, so the rest of the wording
// may change.
struct BadCase {
  const char* what;
  const char* json;
  const char* path;
  const char* field;
  const char* problem;
};

// Each file puts the fault in object "A/B" so the message must point there.
const BadCase kBadCases[] = {
    {"unknown type", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})", "A/B", "",
     "unknown type \"Nope\""},
    {"unknown field", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"speeed":1}}]}]}]})",
     "A/B", "Probe.speeed", "unknown field"},
    {"string for int", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"count":"7"}}]}]}]})",
     "A/B", "Probe.count", "wrong type: expected an integer, found a string"},
    {"fraction for int", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"count":1.5}}]}]}]})",
     "A/B", "Probe.count", "wrong type: expected an integer"},
    {"list element", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"numbers":[1,true]}}]}]}]})",
     "A/B", "Probe.numbers", "wrong type: expected an integer, found a boolean"},
    {"enum member", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"mood":"Angry"}}]}]}]})",
     "A/B", "Probe.mood", "\"Angry\" is not a member of EMood"},
    {"colour", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"tint":"#12345"}}]}]}]})",
     "A/B", "Probe.tint", "wrong type"},
    {"dangling object", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"target":"A/Nope"}}]}]}]})",
     "A/B", "Probe.target", "dangling reference \"A/Nope\""},
    {"dangling component",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"partner":"A"}}]}]}]})", "A/B",
     "Probe.partner", "dangling reference \"A\""},
    {"ambiguous path",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"target":"A/X"}}]},{"name":"X"},{"name":"X"}]}]})",
     "A/B", "Probe.target", "ambiguous reference \"A/X\""},
    {"outside id in a file",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"target":{"$object":[1,1]}}}]}]}]})",
     "A/B", "Probe.target", "not allowed"},
    {"callback method",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"onHit":[{"target":"A/B","component":"Probe","method":"Jump"}]}}]}]}]})",
     "A/B", "Probe.onHit", "unknown method \"Jump\""},
    {"callback argument",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"onHit":[{"target":"A/B","component":"Probe","method":"Add","arg":"x"}]}}]}]}]})",
     "A/B", "Probe.onHit", "wrong type: expected an integer"},
    {"callback target",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"onHit":[{"target":"A","component":"Probe","method":"Hit"}]}}]}]}]})",
     "A/B", "Probe.onHit", "dangling reference"},
    {"record field", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"pose":{"angel":1}}}]}]}]})",
     "A/B", "Probe.pose", "unknown field \"angel\""},
    {"object key", R"({"objects":[{"name":"A","children":[{"name":"B","colour":1}]}]})", "A/B", "colour", "unknown key"},
    {"component key", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","count":1}]}]}]})", "A/B",
     "Probe.count", "unknown key"},
    {"position", R"({"objects":[{"name":"A","children":[{"name":"B","position":[1]}]}]})", "A/B", "position", "wrong type"},
};

TEST_F(RegistryTest, BadFilesAreRejectedNamingFileObjectAndField) {
  // Parsing and building share one try block, so a fault may be found at either stage as long as
  // the error is the same. ADD_FAILURE is used because FAIL would leave the test and skip the
  // remaining cases.
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.what);
    std::size_t before = world().objectCount();
    try {
      // The text comes from memory, and the second argument is only the name it goes by. That name
      // must come back in the error, both through file() and inside the message.
      SceneDesc d = parseSceneText(c.json, "content/scenes/bad.scene.json");
      buildInactive(world(), d);
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      std::string m = e.what();
      EXPECT_EQ(e.file(), "content/scenes/bad.scene.json");
      EXPECT_EQ(e.objectPath(), c.path) << m;
      EXPECT_EQ(e.field(), c.field) << m;
      EXPECT_NE(m.find("content/scenes/bad.scene.json"), std::string::npos) << m;
      EXPECT_NE(m.find(c.problem), std::string::npos) << m;
    }
    // Runs for each case, so a build that stops halfway must also remove the objects it had
    // already made, such as the parent A.
    EXPECT_EQ(world().objectCount(), before);
  }
}

TEST_F(RegistryTest, FilesThatAreNotSceneDocumentsAreRejected) {
  // In order: cut-off JSON, a list at the top level, objects that is not a list, an object without
  // a name, and an unknown top-level key. Parsing alone must refuse each of them.
  for (const char* text : {"{", "[]", R"({"objects":{}})", R"({"objects":[{"components":[]}]})", R"({"objects":[], "extra":1})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseSceneText(text, "x.scene.json"), SceneError);
  }
}

TEST_F(RegistryTest, RegisteringATypeAgainReplacesItsFieldsAndNamesStayUnique) {
  // The fixture's constructor has already registered the types, so these are repeat calls. If
  // fields were appended instead of replaced, Probe would end up with 17 for each registration
  // rather than 17 in total.
  registerTestTypes();
  registerTestTypes();
  const TypeInfo* t = types().find("Probe");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fields.size(), 17u);
  // Lookup by name and lookup by C++ type must lead to the same entry.
  EXPECT_EQ(t, types().find(std::type_index(typeid(Probe))));
  // Another type under a taken name would change what existing files mean.
  EXPECT_THROW(types().component<Unregistered>("Probe"), std::logic_error);
  // The refused registration must leave the old entry in place, at the same address.
  EXPECT_EQ(types().find("Probe"), t);
}

// What an author looks up before writing a file: every field with the kind a
// file writes and the value it has when the file leaves it out.
TEST_F(RegistryTest, TheSchemaListsFieldsWithTheirKindsAndDefaults) {
  // TemplateInstance is not among the types registered by registerTestTypes, so it is added here
  // for its expected schema lines.
  TemplateInstance::registerType(types());
  const std::string schema = describeSchema(world());
  // Each string spans several lines and must appear as one unbroken piece, which fixes the order
  // of the fields inside it but not the order of the pieces. The lines for size, offset and tint
  // fall between the first two pieces and are not compared.
  for (const char* line : {
           "component Probe\n  flag: bool = false\n  count: int = 0\n  speed: float = 0\n  label: string = \"\"\n"
           "  mood: EMood = \"Calm\"\n",
           "  numbers: list of int = []\n  moods: list of EMood = []\n  target: object = null\n"
           "  partner: reference to Probe = null\n  items: list of object = []\n  text: asset text = null\n"
           "  onHit: callbacks = []\n  pose: Pose = {\"angle\": 0, \"position\": [0, 0, 0]}\n  poses: list of Pose = []\n"
           "  methods: Hit, Say(string), Add(int)\n",
           "record Pose\n  position: Vec3 = [0, 0, 0]\n  angle: float = 0\n",
           "enumeration EMood: Calm, Happy, Sleepy\n",
           "component TemplateInstance\n  template: asset template = null\n",
       })
    EXPECT_NE(schema.find(line), std::string::npos) << line << "\nnot in:\n" << schema;
  EXPECT_EQ(world().objectCount(), 0u) << "the objects made to read defaults are gone";
}

// One list of names serves files, tables and logs.
TEST_F(RegistryTest, AnEnumerationsOneListOfNamesReadsFilesAndText) {
  // The values leave gaps on purpose of the checks below: Large is second in the list but has the
  // value 5, so a position mistaken for a value would show up.
  enum class ESize { Small = 1, Large = 5 };
  static constexpr auto kSizes = enumNames<ESize>("ESize", {{"Small", ESize::Small}, {"Large", ESize::Large}});
  types().enumeration(kSizes);
  const EnumInfo* info = types().findEnum(typeid(ESize));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "ESize");
  ASSERT_NE(info->valueOf("Large"), nullptr);
  EXPECT_EQ(*info->valueOf("Large"), 5);

  EXPECT_EQ(kSizes.parse("Small"), ESize::Small);
  // A number is accepted as text too, but only when it is the value of a member: 5 gives Large,
  // while 2 is refused below.
  EXPECT_EQ(kSizes.parse("5"), ESize::Large);
  // Matching is exact. A different case, a space before or after, trailing characters and the
  // empty string all give nullopt rather than a nearest guess.
  for (const char* refused : {"", "small", "2", "5x", " 5", "Small "}) EXPECT_EQ(kSizes.parse(refused), std::nullopt) << refused;
  EXPECT_EQ(kSizes.toString(ESize::Large), "Large");
  // A value without a name is written as its number, so it can still be read in a log.
  EXPECT_EQ(kSizes.toString(static_cast<ESize>(9)), "9");
}

}  // namespace
