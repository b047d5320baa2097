/*
 * Runs one puzzle from the first enable to the closing fade. BeginPlay has the JigsawPuzzle create
 * pieces and board, gives each piece a collider and a DragItem, adds one target circle per cell,
 * and then fills the tray. From there events drive it: an item success places the piece through
 * SuccessPiece, moves the waiting pieces up and passes the event on. Placing the last piece raises
 * the puzzle's complete event inside that same call, so OnComplete runs before OnItemSuccess has
 * finished. The tray follows the order of the puzzle's curPieces list.
 */
#include "app/kits/drag/JigsawPuzzleGame.h"

#include <algorithm>
#include <vector>

#include "app/flow/GameSceneController.h"
#include "app/util/NuvraExtensionMethod.h"
#include "app/util/VisualBounds.h"
#include "app/effects/NuvraEffect.h"
#include "app/input/DragItem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tweens.h"

namespace Nuvra::Module::Core {

namespace {

constexpr float TRAY_TILT = 20.0f;
constexpr float TRAY_SCALE_MIN = 0.45f, TRAY_SCALE_MAX = 0.55f;
constexpr float TRAY_X_SPREAD = 0.22f;
constexpr float TRAY_STEP = -2.0f, TRAY_FIRST = 0.7f;
constexpr plat::Vec3 PARKED{0, -100, 0};
constexpr float TRAY_ROOM = 0.9f;  // of a slot a tray piece may fill

}  // namespace

// Only looks up the two neighbours and subscribes to them; nothing is built until the first
// enable, which leaves time to set the picture. The background stays hidden until BeginPlay shows
// it.
void JigsawPuzzleGame::onCreate() {
  puzzle_ = get<JigsawPuzzle>();
  dragGame_ = get<DragGame_OneToOne>();
  if (JigsawPuzzle* p = puzzle_.get()) p->complete.add(this, &JigsawPuzzleGame::OnComplete);
  else plat::Log::error("JigsawPuzzleGame: no JigsawPuzzle on \"" + object().path() + "\"");
  if (DragGame_OneToOne* g = dragGame_.get()) {
    g->checkWhileDragging = true;
    g->itemSuccess.add(this, &JigsawPuzzleGame::OnItemSuccess);
  } else {
    plat::Log::error("JigsawPuzzleGame: no DragGame_OneToOne on \"" + object().path() + "\"");
  }
  if (plat::Sprite* b = bg.get()) b->setEnabled(false);
}

void JigsawPuzzleGame::SetPuzzleImage(const plat::Asset<plat::Picture>& sprite) {
  // Before onCreate has run puzzle_ is still empty, so the component is looked up directly.
  if (JigsawPuzzle* p = puzzle_ ? puzzle_.get() : get<JigsawPuzzle>()) p->targetSprite = sprite;
}

void JigsawPuzzleGame::SetBackgroundImage(const plat::Asset<plat::Picture>& sprite) {
  if (plat::Sprite* b = bg.get()) b->setPicture(sprite);
}

void JigsawPuzzleGame::onEnable() {
  // Enabling the object again must not build a second set of pieces and target circles.
  if (begun_) return;
  begun_ = true;
  BeginPlay();
}

void JigsawPuzzleGame::BeginPlay() {
  if (plat::Sprite* b = bg.get()) b->setEnabled(true);
  JigsawPuzzle* puzzle = puzzle_.get();
  DragGame_OneToOne* game = dragGame_.get();
  if (!puzzle || !game) return;
  if (!puzzle->HasLayout()) {
    // A puzzle without pieces could never be finished.
    GameSceneController::LeaveBrokenScene("JigsawPuzzleGame: the puzzle on \"" + object().path() + "\" has no layout");
    return;
  }
  puzzle->CreatePieces();
  puzzle->CreateBoard();
  plat::SceneObject* boardObj = puzzle->board.get();
  // The board has to be in its final place before the loop over the target circles, since
  // GetPieceCenterPosition works from the board's position.
  if (plat::SceneObject* at = boardPosition.get()) boardObj->setPosition(at->position());

  const float pieceSize = puzzle->PieceSize();
  for (const plat::Ref<JigsawPiece>& ref : puzzle->allPieces) {
    JigsawPiece* piece = ref.get();
    if (!piece) continue;
    plat::SceneObject& obj = piece->object();
    auto* click = obj.add<plat::CircleCollider>();
    click->setTrigger(true);
    click->setRadius(pieceSize * 0.5f);
    auto* item = obj.add<DragItem>();
    // Records the full board size as the drag pose. This must happen before ArrangePiecesToRandom,
    // which tilts and shrinks the same object for the tray.
    item->dragTransformData.scale = obj.localScale();
    item->dragTransformData.rotation = {0, 0, 0};
    if (auto* group = obj.get<plat::SortingGroup>()) group->sortingOrder = itemOrder;
    item->dragOrder = itemDragOrder;
    game->AddItem(item);
  }

  // The circles are added in piece index order, the same order in which the items were added
  // above, so entry i of the list is the cell of piece i.
  game->successRanges.clear();
  game->successRanges.reserve(puzzle->data->piecesOffset.size());
  const plat::Vec3 boardScale = boardObj->lossyScale();
  for (std::size_t i = 0; i < puzzle->data->piecesOffset.size(); ++i) {
    // On a board scaled by 0.5 the circle's object gets a scale of 2, and successRadius keeps its
    // size in the world.
    plat::SceneObject* range = world().createObject("success range", boardObj);
    // The radius is in world units: undo the board's scale.
    range->setLocalScale({1.0f / boardScale.x, 1.0f / boardScale.y, 1.0f});
    const plat::Vec2 at = puzzle->GetPieceCenterPosition(static_cast<int>(i));
    range->setPosition({at.x, at.y, boardObj->position().z});
    auto* circle = range->add<plat::CircleCollider>();
    circle->setTrigger(true);
    circle->setRadius(successRadius);
    game->successRanges.emplace_back(circle);
  }
  ArrangePiecesToRandom();
}

// Shuffles the waiting list only, then gives each unplaced piece its tray look: a random shrink, a
// tilt to either side and a small sideways shift. The vertical places come last, from
// ArrangePieces, because they depend on the final size and tilt.
void JigsawPuzzleGame::ArrangePiecesToRandom() {
  JigsawPuzzle* puzzle = puzzle_.get();
  if (!puzzle) return;
  NuvraExtensionMethod::Shuffle(puzzle->curPieces);
  plat::SceneObject* tray = piecesRect.get();
  const VisualBounds* area = tray ? tray->get<VisualBounds>() : nullptr;
  for (const plat::Ref<JigsawPiece>& ref : puzzle->allPieces) {
    JigsawPiece* piece = ref.get();
    if (!piece || piece->isSuccess) continue;
    plat::SceneObject& obj = piece->object();
    const float v = plat::Random::value();
    obj.setLocalScale(obj.localScale() * plat::Random::range(TRAY_SCALE_MIN, TRAY_SCALE_MAX));
    obj.setLocalRotation(v > 0.5f ? TRAY_TILT : -TRAY_TILT);
    obj.setParent(tray, true);
    plat::Vec3 p = obj.localPosition();
    p.x = (area ? area->offset.x : 0) + plat::Random::range(-TRAY_X_SPREAD, TRAY_X_SPREAD);
    obj.setLocalPosition(p);
    // Comes after scaling, tilting and parenting, because it measures the outline's world bounds,
    // which all three can affect.
    if (area) FitIntoSlot(obj, *area);
  }
  ArrangePieces();
}

// Places pieces by their rank in curPieces, so calling it after a piece has left the list moves
// the others up and brings the next one into view. Pieces past the first three are parked far
// below the tray. When the tray has no VisualBounds, the places are fixed steps down from its
// origin: -1.4, -3.4 and -5.4.
void JigsawPuzzleGame::ArrangePieces() {
  JigsawPuzzle* puzzle = puzzle_.get();
  if (!puzzle) return;
  const std::size_t n = std::min<std::size_t>(puzzle->curPieces.size(), TRAY_VISIBLE);
  plat::SceneObject* tray = piecesRect.get();
  const VisualBounds* area = tray ? tray->get<VisualBounds>() : nullptr;
  for (std::size_t j = 0; j < puzzle->curPieces.size(); ++j) {
    JigsawPiece* piece = puzzle->curPieces[j].get();
    if (!piece) continue;
    plat::SceneObject& obj = piece->object();
    if (j >= n) obj.setLocalPosition(PARKED);
    else if (area) {
      // The shape's middle, not the piece's origin, goes to the slot's middle.
      obj.setLocalPosition({obj.localPosition().x, SlotY(*area, j), 0});
      // Measured after the first move, so the correction below is just the gap between the
      // outline's middle and the slot's middle. If the slot's middle is at y = 2.0 and the
      // outline's at 1.7, the piece goes up by 0.3.
      const plat::Rect b = ShapeBounds(obj);
      const plat::Vec2 want = tray->transformPoint({obj.localPosition().x, SlotY(*area, j)});
      const plat::Vec3 at = obj.position();
      obj.setPosition({at.x, at.y + want.y - (b.y + b.h / 2), at.z});
    }
    else obj.setLocalPosition({obj.localPosition().x, (static_cast<float>(j) + TRAY_FIRST) * TRAY_STEP, 0});
  }
}

// Without a border the result is an empty rectangle at the piece's position. Its middle is then
// the origin itself, and FitIntoSlot leaves such a piece's scale alone.
plat::Rect JigsawPuzzleGame::ShapeBounds(const plat::SceneObject& piece) {
  // The outline is the piece's shape; the picture under the mask is the whole image.
  const JigsawPiece* p = piece.get<JigsawPiece>();
  const plat::Sprite* border = p ? p->borderObj.get() : nullptr;
  return border ? border->worldBounds() : plat::Rect{piece.position().x, piece.position().y, 0, 0};
}

// Slot 0 is the top one. For an area 9 high with offset 0, each slot is 3 high and the middles are
// at 3, 0 and -3, in the tray's local units.
float JigsawPuzzleGame::SlotY(const VisualBounds& area, std::size_t slot) {
  const float slotH = area.scale.y / TRAY_VISIBLE;
  return area.offset.y + area.scale.y / 2 - (static_cast<float>(slot) + 0.5f) * slotH;
}

void JigsawPuzzleGame::FitIntoSlot(plat::SceneObject& piece, const VisualBounds& area) {
  // The piece, tilted and with its tabs, fits one of the tray's slots with a
  // little room, whatever the puzzle's size: big 2 x 2 pieces shrink more.
  const plat::Rect b = ShapeBounds(piece);
  const float w = b.w, h = b.h;
  // The area is in the tray's local units but the outline was measured in the world, so the room
  // is converted by the tray's scale. The absolute value keeps it positive when the tray is
  // mirrored.
  const plat::Vec3 trayScale = area.object().lossyScale();
  const float roomW = area.scale.x * std::fabs(trayScale.x) * TRAY_ROOM;
  const float roomH = area.scale.y / TRAY_VISIBLE * std::fabs(trayScale.y) * TRAY_ROOM;
  if (!(w > 0) || !(h > 0)) return;
  // One factor for both axes keeps the piece's proportions, and the 1 means a small piece is never
  // enlarged. With room 1.8 x 2.7 and an outline of 2 x 3.6, the ratios are 0.9 and 0.75, so k is
  // 0.75.
  const float k = std::min({1.0f, roomW / w, roomH / h});
  piece.setLocalScale(piece.localScale() * k);
}

void JigsawPuzzleGame::OnItemSuccess(const DragEventData& data) {
  JigsawPuzzle* puzzle = puzzle_.get();
  plat::Collider* dragged = data.dragObj.get();
  JigsawPiece* piece = dragged ? dragged->object().get<JigsawPiece>() : nullptr;
  if (!puzzle || !piece) return;
  // SuccessPiece can raise complete, whose listeners may destroy this component or the piece. Both
  // are therefore held by references that are checked again before further use.
  const plat::Ref<JigsawPuzzleGame> self(this);
  const plat::ObjectRef pieceObj(&piece->object());
  puzzle->SuccessPiece(piece);
  if (!self) return;
  ArrangePieces();
  if (pieceObj) startSequence(CSettle(pieceObj));
  pieceSuccess.raise(data);
}

// A piece dropped within the pick-up pose's tween time would be scaled by that
// tween after it moved under the board; put it back once the tween is over.
plat::Task JigsawPuzzleGame::CSettle(plat::ObjectRef piece) {
  // The piece may be destroyed during the wait, so the coroutine holds a reference and looks the
  // object up afterwards.
  co_await plat::seconds(0.1f);
  co_await plat::nextFrame();
  if (plat::SceneObject* obj = piece.get()) {
    // Scale 1 under the board is full size, since the board carries the puzzle's scale. The
    // position is set again from the layout, as SuccessPiece did.
    obj->setLocalScale({1, 1, 1});
    obj->setLocalRotation(0);
    if (JigsawPuzzle* puzzle = puzzle_.get(); puzzle && puzzle->HasLayout()) {
      const int index = obj->get<JigsawPiece>() ? obj->get<JigsawPiece>()->pieceIndex : -1;
      if (index >= 0 && index < puzzle->data->PiecesCount()) {
        const plat::Vec2 off = puzzle->data->piecesOffset[static_cast<std::size_t>(index)];
        obj->setLocalPosition({off.x, off.y, 0});
      }
    }
  }
}

void JigsawPuzzleGame::OnComplete() {
  if (Nuvra::NuvraEffect* effects = Nuvra::NuvraEffect::Instance()) effects->ShowTwinkleOnScreen();
  JigsawPuzzle* puzzle = puzzle_.get();
  if (puzzle) {
    for (const plat::Ref<JigsawPiece>& ref : puzzle->allPieces) {
      JigsawPiece* piece = ref.get();
      if (!piece) continue;
      std::vector<plat::Sprite*> sprites;
      piece->object().getAllInChildren(sprites, true);
      for (plat::Sprite* s : sprites) Core::DragGame::FadeSprite(*s, 0.0f, CLOSING_FADE_TIME);
      // The delayed call captures only a reference to the piece's object, not this component, so
      // it still works if the component is gone by then, and does nothing if the piece is.
      const plat::ObjectRef obj(&piece->object());
      plat::delayedCall(CLOSING_FADE_TIME, [obj] {
        if (plat::SceneObject* o = obj.get()) o->world().destroy(o);
      });
    }
    // The cut lines go at once while the board's background picture stays, so the whole picture
    // remains as the pieces fade.
    if (plat::SceneObject* line = puzzle->puzzleLine.get()) world().destroy(line);
  }
  allPieceSuccess.raise();
}

}  // namespace Nuvra::Module::Core
