#pragma once
#include <vector>

#include "app/flow/GameBase.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace plat {
class ClipController;
class RigidBody;
}  // namespace plat
namespace Saporina {
class SmoothSlider;
}
namespace Nuvra::Module::Core {
class InteractableObject;
class InteractableObjectController;
class UserInput;
struct UserInputEventData;
}  // namespace Nuvra::Module::Core

namespace Bramblecove {

// A jumping monkey throws a volley of bananas and junk at the top of every
// jump; each banana the child taps fills a thirtieth of the bar.
class DodiDozodo_Catch : public Nuvra::Module::Core::GameBase {
 public:
  static constexpr float correctRatio = 0.7f;
  static constexpr int successCount = 30;
  static constexpr float SHOT_INTERVAL = 0.2f;
  static constexpr float THROW_SPEED = 4;
  static constexpr float COMPLETE_DELAY = 4;

  plat::Ref<Nuvra::Module::Core::InteractableObjectController> interactableController;
  plat::Ref<Nuvra::Module::Core::InteractableObject> correctObject;
  std::vector<plat::Ref<Nuvra::Module::Core::InteractableObject>> wrongObjects;
  plat::Ref<Saporina::SmoothSlider> slider;
  plat::ObjectRef monkey;
  plat::Ref<plat::ClipController> characters;
  std::vector<plat::ObjectRef> tutorialObjects;
  plat::Ref<Nuvra::Module::Core::UserInput> tutorialInput;

  plat::Ref<plat::RigidBody> monkeyRigidbody;
  plat::Vec2 prevMonkeyVelocity{};
  // Speed of a throw; the assist levels slow it with the fall.
  float throwSpeed = THROW_SPEED;
  bool isSuccessGame = false;
  bool monkeyDestroyed = false;

  void Activate() override;
  void SuccessGame();
  void StartThrowVolley();
  // Volleys still shooting.
  int RunningVolleys() const;
  bool InTutorial() const { return tutorial_.connected(); }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  plat::Task CThrow();
  void OnTutorial(const Nuvra::Module::Core::UserInputEventData&);
  void OnCreated(Nuvra::Module::Core::InteractableObject* item);
  void OnTouched(Nuvra::Module::Core::InteractableObject* item);
  void Play(const char* key);

  std::vector<plat::SequenceRef> volleys_;
  plat::Connections subscriptions_;
  plat::Connection tutorial_;
};

}  // namespace Bramblecove
