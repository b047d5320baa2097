#pragma once
#include <cstdint>
#include <vector>

#include "app/input/DragController.h"
#include "app/input/DragEventData.h"
#include "app/input/DragItem.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace plat {
class Sprite;
}

namespace Nuvra::Module::Core {

// The drag-the-right-thing-to-the-right-place mechanic: owns a drag controller
// on its own object, keeps the ordered list of items in play, judges every drop
// with the variant's rule and reports the outcome through five events.
class DragGame : public plat::Component {
 public:
  enum class ESuccessType : std::int32_t { Success = 0, Wrong = 1, Fail = 2 };
  enum class EItemAppearType : std::int32_t { Instantly = 0, Fade = 1, UpDown = 2 };

  static constexpr float APPEAR_FADE_TIME = 1.0f;

  // --- set by the scene's author
  std::vector<plat::Ref<DragItem>> dragItems;
  plat::ObjectRef itemBackPanel;
  bool shufflePosition = false;
  bool checkWhileDragging = false;
  // Assist levels (set from the scene's AssistTuning): items also go by
  // tap-then-tap, and drop areas grow by this factor around their middle.
  bool tapToPlace = false;
  float dropAreaScale = 1;
  // Whether point lies in the drop area, grown by dropAreaScale.
  bool InDropArea(const plat::Collider* range, plat::Vec2 point) const;

  // --- run time
  // An item's place here is its item index for the judgement.
  std::vector<plat::Ref<DragItem>> curDraggableItems;
  plat::Ref<DragController> dragController;

  plat::Event<const DragEventData&> itemSelected;
  // Raised after every drop, after its outcome event.
  plat::Event<const DragEventData&> itemDeSelected;
  plat::Event<const DragEventData&> itemSuccess;
  plat::Event<const DragEventData&> itemFail;
  plat::Event<const DragEventData&> itemWrong;

  void AddItem(DragItem* item);
  // Later items move down one index.
  void RemoveItem(DragItem* item);
  void RemoveAllItems();
  // Puts the item straight into the pointer's finger, as if it had pressed it.
  void SelectItem(DragItem* item, const PointerActionPtr& dragPointer);
  int GetIndexOfDragItem(const DragItem* item) const;
  void AppearItem(EItemAppearType type);
  void DisappearItem(EItemAppearType type);
  void ShufflePosition();
  // Tweens only the sprite's alpha (its colour stays live).
  static void FadeSprite(plat::Sprite& sprite, float alpha, float seconds);
  // The variant's judgement of the drag with the pointer where it is now.
  virtual ESuccessType CheckIsSuccess(const DragEventData& data) = 0;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

  // The pointer's present world point; false without a pointer or camera.
  static bool PointerWorldPosition(const DragEventData& data, plat::Vec2& out);

 private:
  void OnControllerItemSelected(const DragEventData& data);
  void OnControllerItemDeSelected(const DragEventData& data);
  void SetItemsAlpha(float alpha, EItemAppearType type);
  void CollectSprites(std::vector<plat::Sprite*>& out) const;
  DragController* EnsureController();

  // Plain tokens: the controller may be destroyed before this component.
};

}  // namespace Nuvra::Module::Core
