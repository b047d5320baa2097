#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace plat {
class ClipController;
class Sprite;
}  // namespace plat

namespace Saporina {

enum class EResourceType : std::int32_t { Swf = 0, Sprite = 1 };

// One named look of a switcher: an object showing a clip or a sprite.
struct SimpleSwfAnimationContainer {
  std::string name;
  EResourceType type = EResourceType::Swf;
  plat::ObjectRef obj;

  // Found on the object on first use.
  plat::ClipController* Anim();
  plat::Sprite* Render();

 private:
  plat::Ref<plat::ClipController> anim_;
  plat::Ref<plat::Sprite> render_;
};

// Shows one container at a time by name; plays defaultAnim when created.
class SimpleSwfAnimationSwitcher : public plat::Component {
 public:
  std::string defaultAnim = "Idle";
  std::vector<SimpleSwfAnimationContainer> animations;

  SimpleSwfAnimationContainer* CurrentClip() const;
  std::string CurrentAnim() const;

  // An unknown name writes one error line and changes nothing.
  void Play(const std::string& name);
  void Play(SimpleSwfAnimationContainer& container);
  // Hides the container (rewinding a clip) but leaves CurrentClip as it is.
  void Stop(const std::string& name);
  void Stop(SimpleSwfAnimationContainer& container);
  void StopAll();
  bool IsAnimationExist(const std::string& name) const;
  SimpleSwfAnimationContainer* GetAnimationContainerByName(const std::string& name);

 protected:
  void onCreate() override;

 private:
  // Index into animations, -1 for none (the list is the author's and does not change).
  int current_ = -1;
};

}  // namespace Saporina
