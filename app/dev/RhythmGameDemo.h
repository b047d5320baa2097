#pragma once
#include <string>
#include <vector>

#include "app/kits/rhythm/RhythmGame.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace plat {
class Sprite;
}

namespace Nuvra::Module::Core {

// Drives a rhythm game in a development scene: loads a chart (by name, or
// the notes written in the scene), plays it, takes lane taps from the
// scene's touch areas, lights the tapped lane and shows a sign at the end.
class RhythmGameDemo : public plat::Component {
 public:
  plat::Ref<RhythmGame> game;
  // A chart resource under "Xml/"; empty: the notes below.
  std::string chartName;
  std::vector<RhythmGame_Note> chart;
  int bpm = 140;
  float sync = 0;
  std::vector<plat::Ref<plat::Sprite>> laneLights;
  plat::ObjectRef doneSign;

  int perfectCount = 0, goodCount = 0, missCount = 0;
  bool IsDone() const { return done_; }

  // Bound by the author to each lane's touch area.
  void OnPressedLine(int lineIndex);
  void OnReleasedLine(int lineIndex);

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  void SetLight(int lineIndex, float alpha);
  bool done_ = false;
  plat::Connections subscriptions_;
};

}  // namespace Nuvra::Module::Core
