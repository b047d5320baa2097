#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip/ClipAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace plat {

class Sprite;

// The stand-in for a skeletal figure: named animations of a SkeletonData set
// on numbered tracks, played on scaled frame time and drawn as frames of
// pictures through the Sprite on its object (added when created). The
// highest track that has an animation is the one shown; with none, the
// set-up pose.
class SkeletalFigure : public Component {
 public:
  static constexpr int kMaxTracks = 8;

  const Asset<SkeletonData>& data() const { return data_; }
  void setData(Asset<SkeletonData> data);
  void setData(std::string_view resourceName);

  bool hasAnimation(std::string_view name) const;
  // Seconds, or 0 for an unknown name.
  float animationDuration(std::string_view name) const;

  // Starts the named animation on the track from its beginning. An unknown
  // name or track logs an error line and changes nothing (returns false).
  bool setAnimation(int track, std::string_view name, bool loop);
  void clearTrack(int track);
  void clearTracks();
  // Shows the set-up pose now; tracks that still play take over on their next step.
  void setToSetupPose();

  // Name on the track, "" when empty.
  const std::string& animationOn(int track) const;
  float trackTime(int track) const;
  bool isLooping(int track) const;

  // Set on track 0 when play begins, if no track was set before.
  std::string startAnimation;
  bool startLoop = true;

  // Multiplies the frame time of every track.
  float timeScale = 1;
  Color color() const { return color_; }
  void setColor(Color c);
  void setAlpha(float a) { setColor(color_.withAlpha(a)); }

  // Raised each time an animation reaches its end: once when played once, at
  // the end of every loop when looping. Arguments: track, animation name.
  Event<int, const std::string&> completed;

  Sprite* sprite() const;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  struct Track {
    const SkeletonAnimation* anim = nullptr;
    std::string name;
    float time = 0;
    bool loop = false;
    bool done = false;
  };
  void show();
  const Track* shownTrack() const;

  Asset<SkeletonData> data_;
  Track tracks_[kMaxTracks];
  Color color_{};
  bool setupPose_ = false;  // the set-up pose is shown until a track steps
  // The name handed to completed handlers; reused so a completion does not allocate.
  std::string completedName_;
};

}  // namespace plat
