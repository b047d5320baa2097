#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace plat {

class FrameClip;

enum class ClipDirection { Forward = 0, Backward = 1 };
enum class ClipLoopMode { Once = 0, Loop = 1 };

// Plays the FrameClip on its object on scaled frame time (standing still at
// time scale 0): each 1 / (frame rate × rate scale) seconds it moves one frame
// in its direction. At the end a looping clip goes back to the direction's
// first frame (rewound, then frameChanged); a clip played once shows its last
// frame for a full frame time and then stops (stopped).
class ClipController : public Component {
 public:
  // Plays whenever the component is enabled.
  bool autoPlay = true;
  // Multiplies the clip's frame rate; 0 or less holds the frame.
  float rateScale = 1;
  ClipDirection direction = ClipDirection::Forward;

  // Starts with the clip's own setting unless set before.
  ClipLoopMode loopMode() const { return loopMode_; }
  void setLoopMode(ClipLoopMode mode);

  bool isPlaying() const { return playing_; }
  // rewind: from the direction's first frame. A clip played once that stands
  // at its end starts again from the beginning either way.
  void play(bool rewind = false);
  // play(true), for author-wired callbacks.
  void playFromStart() { play(true); }
  void stop();
  // To the direction's first frame.
  void rewind();
  // Clamped into the clip; the playing state is kept.
  void gotoFrame(int frame);
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);

  int currentFrame() const;
  int frameCount() const;
  FrameClip* clip() const;

  Event<int> frameChanged;  // the new frame index
  Event<> rewound;
  Event<> stopped;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  friend class FrameClip;
  // The FrameClip got another clip: take its loop setting (unless set) and start it fresh.
  void clipChanged();
  int firstFrame() const;
  int lastFrame() const;
  // Returns false if a handler destroyed this component.
  bool changeFrame(int frame, bool always);
  bool stepOnce();

  ClipLoopMode loopMode_ = ClipLoopMode::Loop;
  bool loopModeSet_ = false;
  bool playing_ = false;
  bool finished_ = false;  // a once clip that ran to its end
  float elapsed_ = 0;      // time spent on the current frame
};

}  // namespace plat
