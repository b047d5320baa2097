// Copies of a 21-object tree: built by hand (the floor), from a template, and
// from a live object through the field registry; and the parse a background
// load does on its worker.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/scene/Scene.h"

namespace {

class Item : public plat::Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  plat::ObjectRef target;
  std::vector<int> numbers;
};

constexpr int kChildren = 20;

std::string treeJson() {
  std::string j = R"({"objects":[{"name":"Root","components":[{"type":"BenchItem","fields":{"count":1}}],"children":[)";
  for (int i = 0; i < kChildren; ++i) {
    if (i) j += ",";
    j += R"({"name":"C)" + std::to_string(i) +
         R"(","position":[1,2],"components":[{"type":"BenchItem","fields":{"count":3,"speed":1.5,"label":"item","target":"Root","numbers":[1,2,3]}}]})";
  }
  return j + "]}]}";
}

void registerBenchTypes() {
  plat::types()
      .component<Item>("BenchItem")
      .field("count", &Item::count)
      .field("speed", &Item::speed)
      .field("label", &Item::label)
      .field("target", &Item::target)
      .field("numbers", &Item::numbers);
}

plat::SceneObject* buildByHand(plat::World& w) {
  plat::SceneObject* root = w.createInactiveObject("Root");
  root->add<Item>()->count = 1;
  for (int i = 0; i < kChildren; ++i) {
    plat::SceneObject* c = w.createObject("C" + std::to_string(i), root);
    c->setLocalPosition({1, 2, 0});
    auto* it = c->add<Item>();
    it->count = 3;
    it->speed = 1.5f;
    it->label = "item";
    it->target = root;
    it->numbers = {1, 2, 3};
  }
  root->setActive(true);
  return root;
}

void BM_BuildByHand(benchmark::State& state) {
  plat::World w;
  for (auto _ : state) {
    w.destroyImmediate(buildByHand(w));
    w.step(0);  // lets the world compact its frame list, as a real frame does
  }
}
BENCHMARK(BM_BuildByHand);

void BM_InstantiateTemplate(benchmark::State& state) {
  registerBenchTypes();
  plat::World w;
  plat::Template t{plat::parseSceneText(treeJson(), "bench")};
  for (auto _ : state) {
    w.destroyImmediate(plat::instantiate(t));
    w.step(0);
  }
}
BENCHMARK(BM_InstantiateTemplate);

void BM_CopyLiveObject(benchmark::State& state) {
  registerBenchTypes();
  plat::World w;
  plat::SceneObject* original = buildByHand(w);
  for (auto _ : state) {
    w.destroyImmediate(plat::copyObject(*original));
    w.step(0);
  }
}
BENCHMARK(BM_CopyLiveObject);

void BM_ParseSceneText(benchmark::State& state) {
  registerBenchTypes();
  const std::string text = treeJson();
  for (auto _ : state) benchmark::DoNotOptimize(plat::parseSceneText(text, "bench"));
}
BENCHMARK(BM_ParseSceneText);

// The floor of the parse: the JSON library alone on the same text.
void BM_JsonParseOnly(benchmark::State& state) {
  const std::string text = treeJson();
  for (auto _ : state) benchmark::DoNotOptimize(plat::Json::parse(text));
}
BENCHMARK(BM_JsonParseOnly);

}  // namespace

BENCHMARK_MAIN();
