#pragma once
#include <string>
#include <string_view>

#include "platform/clip/ClipAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {

class Sprite;

// Shows one frame of a clip through the Sprite on its object (added when the
// clip is created if there is none): the frame's picture, the tint, the
// sorting layer and order. Frames change through the ClipController on the
// same object, which raises the events.
class FrameClip : public Component {
 public:
  const Asset<ClipAsset>& clip() const { return clip_; }
  // Shows the new clip's first frame.
  void setClip(Asset<ClipAsset> clip);
  void setClip(std::string_view resourceName);

  int currentFrame() const { return frame_; }
  int frameCount() const { return clip_ ? clip_->frameCount() : 0; }
  float frameRate() const { return clip_ ? clip_->frameRate : 0; }

  Color tint() const { return tint_; }
  void setTint(Color tint);
  const std::string& sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(std::string name);
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);

  Sprite* sprite() const;

 protected:
  void onCreate() override;

 private:
  friend class ClipController;
  // Clamped into the clip; returns whether the shown frame changed.
  bool showFrame(int frame);
  // Asks for the pictures of the next two frames in the step's direction
  // (past the end only when it loops), so a playing clip decodes as it goes
  // (clips that never play never decode).
  void decodeAhead(int step, bool loops) const;
  void apply();

  Asset<ClipAsset> clip_;
  int frame_ = 0;
  Color tint_{};
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace plat
