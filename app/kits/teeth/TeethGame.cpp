/*
 * Runs a stage of germs from their making to the completion event. Creation looks up the
 * controller and the area's input, enabling connects the handlers, and start makes the germs.
 * After that, an area press swings the hammer, while a touch reported by the controller damages
 * and fades a germ, a death destroys its object, and a destruction checks whether any active germ
 * is left.
 */
#include "app/kits/teeth/TeethGame.h"

#include <memory>
#include <string>

#include "app/util/NuvraExtensionMethod.h"
#include "app/input/PointerExtensionMethod.h"
#include "app/input/UserInput.h"
#include "platform/clip/SkeletalFigure.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace Nuvra::Module::Core {

void TeethGame::onCreate() {
  controller_ = plat::Ref<InteractableObjectController>(object().get<InteractableObjectController>());
  plat::Collider* area = germMoveRange.get();
  if (area) areaInput_ = plat::Ref<UserInput>(area->object().get<UserInput>());
  if (!area) plat::Log::error("TeethGame: no germMoveRange");
  else if (!areaInput_) plat::Log::error("TeethGame: the germ area has no UserInput");
  if (InteractableObjectController* c = controller_.get()) {
    // The pointer is kept after being handed to the controller, so that onStart can set fresh
    // bounds on the same object.
    germPlaces_ = std::make_shared<PositionGetter_RandomPointInBounds>();
    if (area) germPlaces_->SetBounds(PositionGetter_RandomPointInBounds::BoundsOf(*area));
    c->Initialize(germPlaces_);
  } else {
    plat::Log::error("TeethGame: no InteractableObjectController on the same object");
  }
}

void TeethGame::onEnable() {
  if (UserInput* in = areaInput_.get()) subscriptions_ += in->onPressed.connect(this, &TeethGame::OnAreaPressed);
  if (InteractableObjectController* c = controller_.get()) {
    subscriptions_ += c->onObjTouch.connect(this, &TeethGame::OnGermTouch);
    subscriptions_ += c->onObjDie.connect(this, &TeethGame::OnGermDie);
    subscriptions_ += c->onObjDestroy.connect(this, &TeethGame::OnGermDestroy);
  }
}

// The hammer's connection is held apart in hammerDone_ and is not reset here.
void TeethGame::onDisable() { subscriptions_.reset(); }

void TeethGame::onStart() {
  if (plat::SkeletalFigure* h = hammer.get()) {
    hammerDone_ = h->completed.connect(this, &TeethGame::OnHammerCompleted);
  }
  if (created_) return;
  created_ = true;
  // Read the area again: at creation a collider further down the scene file
  // may not have joined the world yet, and its bounds would be a point.
  if (plat::Collider* area = germMoveRange.get(); area && germPlaces_)
    germPlaces_->SetBounds(PositionGetter_RandomPointInBounds::BoundsOf(*area));
  InteractableObjectController* c = controller_.get();
  int made = 0;
  if (c && !germTemplates.empty()) {
    for (int i = 0; i < germCount; ++i) {
      // Templates are used in turn: with 15 germs and 4 templates, germ 14 takes template 2. An
      // empty slot costs its own germs but not the others.
      InteractableObject* tmpl = germTemplates[static_cast<std::size_t>(i) % germTemplates.size()].get();
      if (!tmpl) {
        plat::Log::error("TeethGame: germ template " + std::to_string(i % germTemplates.size()) + " is missing");
        continue;
      }
      if (InteractableObject* germ = c->CreateNewObject(tmpl)) {
        germ->Initialize(germHealth);
        ++made;
      }
    }
  } else if (germCount > 0) {
    plat::Log::error("TeethGame: no germ templates");
  }
  // With nothing to clean the stage would wait forever.
  if (made == 0 && c && c->activeObjects.empty() && !complete_) {
    complete_ = true;
    onComplete.raise();
    authorComplete.invoke();
  }
}

void TeethGame::OnAreaPressed(const UserInputEventData& data) {
  // Raised before the checks, so listeners hear of the press even without a hammer.
  onHammerAction.raise();
  plat::SkeletalFigure* h = hammer.get();
  if (!h || !data.pointer) return;
  const UIPointer p = PointerExtensionMethod::WrapPointer(data.pointer);
  plat::SceneObject& figure = h->object();
  figure.setActive(true);
  h->setToSetupPose();
  // A figure without a parent is moved itself. The holder's z is kept, as the press gives just x
  // and y.
  plat::SceneObject* holder = figure.parent() ? figure.parent() : &figure;
  const plat::Vec3 at = holder->position();
  holder->setPosition({p.worldPosition.x, p.worldPosition.y, at.z});
  h->setAnimation(0, hammerAnimName, false);
}

void TeethGame::OnHammerCompleted(int track, const std::string& name) {
  // Another animation or track ending must not hide the hammer.
  if (track != 0 || name != hammerAnimName) return;
  if (plat::SkeletalFigure* h = hammer.get()) h->object().setActive(false);
}

void TeethGame::OnGermTouch(InteractableObject* germ) {
  if (!germ || germ->IsDie) return;
  germ->TakeDamage(1);
  plat::SceneObject& o = germ->object();
  // The damage may have led through onObjDie to OnGermDie, which destroys the object; then there
  // is nothing left to fade.
  if (o.isDestroying()) return;
  if (auto* figure = o.getInChildren<plat::SkeletalFigure>(true)) figure->setAlpha(germ->HealthRate());
  else NuvraExtensionMethod::SetChildrenAlpha(o, germ->HealthRate());
}

void TeethGame::OnGermDie(InteractableObject* germ) {
  if (germ && !germ->object().isDestroying()) world().destroy(&germ->object());
}

void TeethGame::OnGermDestroy(InteractableObject* germ) {
  (void)germ;
  InteractableObjectController* c = controller_.get();
  // The destroyed germ has to be out of activeObjects by the time this runs, or the last one would
  // not complete the stage.
  if (complete_ || !c || !c->activeObjects.empty()) return;
  // Set before the events, so a listener that causes another destruction cannot complete the stage
  // twice.
  complete_ = true;
  onComplete.raise();
  authorComplete.invoke();
}

}  // namespace Nuvra::Module::Core
