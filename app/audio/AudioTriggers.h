#pragma once
// Components that play a sound without code: when created, when enabled, or
// when the frame clip on their object reaches a frame.
#include "app/audio/AudioClipActivator.h"
#include "app/audio/AudioClipPicker.h"
#include "platform/core/Event.h"

namespace plat {
class ClipController;
}

namespace Nuvra::Module::Core {

// Watches the frame clip player on the component's object from the first
// frame on; every time its current frame becomes `frame` (each loop again) it
// calls back. Unsubscribes when its owner is destroyed.
class ClipFrameWatch {
 public:
  template <class F>
  void Start(plat::Component& owner, F onFrame);
  void Stop() { connection_.reset(); }

 private:
  void Subscribe(plat::Component& owner, std::function<void(int)> handler);
  plat::Connection connection_;
};

// Plays its clip when created (playOnAwake), at every enabling (playOnEnable)
// and on Play(). Both flags on an object active at creation: it plays twice.
class PlayAudClip : public plat::Component {
 public:
  AudioClipAsset clip;
  bool playOnAwake = true;
  bool playOnEnable = false;
  void Play();

 protected:
  void onCreate() override;
  void onEnable() override;
};

class PlayAudClip_Obsolete : public PlayAudClip {};

// An activator that plays itself when created and/or enabled.
class PlayAudClipOnLifetime : public AudioClipActivator {
 public:
  bool playOnAwake = true;
  bool playOnEnalbe = false;

 protected:
  void onCreate() override;
  void onEnable() override;
};

// An activator that plays itself when the clip on its object reaches `frame`.
class PlayAudClipOnFrame : public AudioClipActivator {
 public:
  int frame = 1;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  ClipFrameWatch watch_;
};

// PlaySound(audClip, volume) when the clip on its object reaches `frame`.
class PlayClipOnFrame : public plat::Component {
 public:
  int frame = 1;
  float volume = 1;
  AudioClipAsset audClip;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  ClipFrameWatch watch_;
};

class PlayAudOnFrame_Obsolete : public PlayClipOnFrame {};

class AudioBundleComponent_Obsolete : public plat::Component {
 public:
  AudioBundle audBundle;
  bool playOnAwake = true;
  bool playOnEnable = false;
  void Play();

 protected:
  void onCreate() override;
  void onEnable() override;
};

template <class F>
void ClipFrameWatch::Start(plat::Component& owner, F onFrame) {
  Subscribe(owner, std::function<void(int)>(std::move(onFrame)));
}

}  // namespace Nuvra::Module::Core
