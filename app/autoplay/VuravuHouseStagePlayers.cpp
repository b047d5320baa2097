#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay/AutoplayContext.h"
#include "app/autoplay/StagePlayer.h"
#include "app/games/vuravu_house/VuravuHouse.h"
#include "app/input/DragItem.h"
#include "app/kits/drag/DragGame_OneTarget.h"
#include "platform/core/SceneObject.h"

namespace Bramblecove::Autoplay {

namespace {

using Type = VuravuHouse::EVuravuHousePropType;

// Takes loads from the walking helpers and carries them onto the house. Its
// first carry ends beside the house and its second brings the wrong thing, so
// a run also goes through the "dropped elsewhere" and "not this one" paths.
class VuravuHousePlayer : public StagePlayer {
 public:
  void begin(AutoplayContext&, Nuvra::Module::Core::GameBase&) override {
    carries_ = 0;
    rest_ = 0;
  }

  void step(AutoplayContext& ctx, Nuvra::Module::Core::GameBase& stage) override {
    auto& house = static_cast<VuravuHouse&>(stage);
    if (ctx.busy() || house.isSuccess) return;
    if (rest_ > 0) {
      --rest_;
      return;
    }
    // No bubble: the stage has not asked yet, or it is between a tool and a material.
    if (!house.curHintBubble) return;
    const auto* item = house.dragItem.get();
    if (item && item->object().activeSelf()) return;
    const int stepIndex = house.MakeStep();
    if (stepIndex < 0 || stepIndex >= static_cast<int>(house.makingHouseData.size())) return;
    const Type need = house.makingHouseData[static_cast<std::size_t>(stepIndex)].type;

    Type want = need;
    if (carries_ == 1) want = need == Type::Brick ? Type::Wood : Type::Brick;
    const plat::SceneObject* helper = NearestCarrier(house, want);
    if (!helper) return;  // wait for one to walk into view

    const auto* game = dynamic_cast<const Nuvra::Module::Core::DragGame_OneTarget*>(house.dragGame.get());
    const plat::Collider* range = game ? game->successRange.get() : nullptr;
    if (!range) return;
    plat::Vec3 drop = range->object().position();
    if (carries_ == 0) drop = {drop.x + 5.5f, drop.y + 2.5f, 0};  // the sky beside the house
    const plat::Vec3 from = helper->position() + plat::Vec3{0, 0.3f, 0};
    ctx.placeWorld(from, drop, 14);
    ++carries_;
    rest_ = 8;
  }

 private:
  // The helper carrying `type` nearest the middle of the screen, if one is well in view.
  static const plat::SceneObject* NearestCarrier(const VuravuHouse& house, Type type) {
    const plat::SceneObject* best = nullptr;
    float bestX = std::numeric_limits<float>::max();
    const std::size_t n = std::min(house.characters.size(), house.characterDatas.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (house.characterDatas[i].propData.type != type) continue;
      const plat::SceneObject* c = house.characters[i].get();
      if (!c || !c->activeInHierarchy()) continue;
      const float x = std::fabs(c->position().x);
      if (x < 6.5f && x < bestX) {
        best = c;
        bestX = x;
      }
    }
    return best;
  }

  int carries_ = 0;
  int rest_ = 0;
};

}  // namespace

void RegisterVuravuHouseStagePlayers(StagePlayerRegistry& registry) {
  registry.add<VuravuHouse, VuravuHousePlayer>();
}

}  // namespace Bramblecove::Autoplay
