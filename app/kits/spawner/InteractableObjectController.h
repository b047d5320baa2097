#pragma once
#include <memory>
#include <vector>

#include "app/input/UIPointer.h"
#include "app/kits/spawner/InteractableObject.h"
#include "app/kits/spawner/PositionGetter.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

class Timer;

// The spawner: copies a template at a place chosen by a position getter at
// random intervals, keeps the living copies, destroys each after its
// lifetime, and reports creation, touch, death and destruction.
class InteractableObjectController : public plat::Component {
 public:
  plat::Ref<InteractableObject> objectTemplate;
  float genTime = 1;
  float deviation = 0;
  float lifeTime = 10;
  // Living copies in creation order: exactly the copies not yet destroyed.
  std::vector<plat::Ref<InteractableObject>> activeObjects;
  std::shared_ptr<PositionGetter> positionGetter;
  plat::Ref<Timer> generateTimer;

  plat::Event<InteractableObject*> onObjCreated;
  plat::Event<InteractableObject*> onObjTouch;
  plat::Event<InteractableObject*> onObjDie;
  plat::Event<InteractableObject*> onObjDestroy;

  bool IsPlaying() const { return isPlaying_; }

  void Initialize(std::shared_ptr<PositionGetter> getter);
  // Starts the countdown; the first copy comes one period later.
  void Play();
  // Stops the countdown; living copies stay.
  void Stop();
  void SetInteractableObject(InteractableObject* obj) { objectTemplate = plat::Ref<InteractableObject>(obj); }
  // One copy of any template now; null (and an error line) without one.
  InteractableObject* CreateNewObject(InteractableObject* newObjectTemplate);
  void DestroyAllObjects();
  // Fades every living copy out over fadeTime and destroys it then.
  void DestroyAllWithFade(float fadeTime);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void RestartCountdown();
  void OnGenerate();
  void OnPressed(const PointerActionPtr& pointer);
  void OnCopyDestroyed(InteractableObject* obj);
  void ScheduleDestroy(InteractableObject* obj, double at);

  struct Expiry {
    plat::ObjectRef object;
    double at;  // scaled world time
  };
  std::vector<Expiry> expiries_;
  // When the running period ends, in scaled world time: each period starts
  // where the last one was due, so frame rounding never adds up.
  double due_ = 0;
  std::vector<plat::Ref<InteractableObject>> touchScratch_;
  bool isPlaying_ = false;
  plat::Connection pressed_;
};

}  // namespace Nuvra::Module::Core
