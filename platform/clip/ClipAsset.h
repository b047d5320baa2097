#pragma once
#include <string>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"

namespace plat {

// An ordered list of pictures shown at a frame rate. Loaded by resource name
// from "<name>.clip.json":
//   { "frameRate": 15, "loop": true, "frames": ["Art/x/0", "Art/x/1"] }
// frames are picture resource names; a missing picture shows the placeholder.
struct ClipAsset {
  std::vector<Asset<Picture>> frames;
  float frameRate = 12;
  bool loop = true;  // what the author meant the clip to do; the controller starts with it

  int frameCount() const { return static_cast<int>(frames.size()); }
  // Seconds from the first frame to the end of the last.
  float duration() const { return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0; }
};

// One named animation of a skeletal figure: its frames spread over its duration.
struct SkeletonAnimation {
  std::string name;
  float duration = 1;
  std::vector<Asset<Picture>> frames;
  // The frame shown at t seconds (t clamped into the animation).
  int frameAt(float t) const;
};

// The stand-in for a skeletal figure: a set-up pose picture and named
// animations drawn as frames of pictures. "<name>.skeleton.json":
//   { "setupPose": "Art/x/pose",
//     "animations": { "idle": { "duration": 1.2, "frames": ["Art/x/idle0", ...] } } }
struct SkeletonData {
  Asset<Picture> setupPose;
  std::vector<SkeletonAnimation> animations;
  const SkeletonAnimation* find(std::string_view name) const;
};

// Registers the "clip" (.clip.json) and "skeleton" (.skeleton.json) kinds with
// Resources. A broken file logs one error line naming it and loads as an
// empty clip or figure. Safe to call more than once.
void registerClipKinds();

// Parsers behind the kinds (throw std::runtime_error naming the problem).
std::shared_ptr<ClipAsset> parseClip(const std::string& text, const std::string& nameForErrors);
std::shared_ptr<SkeletonData> parseSkeleton(const std::string& text, const std::string& nameForErrors);

}  // namespace plat
