/*
 * Shows one shared indicator for as long as the id list is not empty. AddLoadingId and
 * RemoveLoadingId keep the list and call the show and hide methods, which can also be called
 * directly and leave the ids alone.
 */
#include "app/flow/Loading.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"

namespace Nuvra::Module::Core {
namespace {

struct State {
  std::vector<std::string> ids;
  plat::Asset<plat::Template> indicator;  // loaded once, kept
  plat::ObjectRef object;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

const std::vector<std::string>& Loading::loading_ids() { return state().ids; }
plat::SceneObject* Loading::loadingObject() { return state().object.get(); }

void Loading::AddLoadingId(const std::string& id) {
  auto& ids = state().ids;
  // Ids are a set, not a count: adding the same id twice still needs just one removal.
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  ids.push_back(id);
  ShowLoadingImg();
}

void Loading::RemoveLoadingId(const std::string& id) {
  auto& ids = state().ids;
  auto it = std::find(ids.begin(), ids.end(), id);
  // An unknown id returns early, so it cannot hide an indicator that was shown directly.
  if (it == ids.end()) return;
  ids.erase(it);
  if (ids.empty()) HideLoadingImg();
}

void Loading::ShowLoadingImg() {
  State& s = state();
  if (s.object) return;
  if (!s.indicator) s.indicator = plat::Resources::load<plat::Template>(TEMPLATE_NAME);
  if (!s.indicator) return;
  s.object = plat::instantiate(*s.indicator);
}

void Loading::HideLoadingImg() {
  State& s = state();
  if (plat::SceneObject* o = s.object.get()) plat::World::current().destroy(o);
  s.object = {};
}

void Loading::ResetForTests() { state() = State{}; }

}  // namespace Nuvra::Module::Core
