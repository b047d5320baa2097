/*
 * Starts sounds from component events: creation, enabling, or a frame number reported by the clip
 * player on the same object. Frame triggers subscribe in onStart through ClipFrameWatch and let go
 * in onDestroy.
 */
#include "app/audio/AudioTriggers.h"

#include "app/audio/SoundExtensionMethod.h"
#include "platform/clip/ClipController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Nuvra::Module::Core {

void ClipFrameWatch::Subscribe(plat::Component& owner, std::function<void(int)> handler) {
  // Drops an earlier subscription first, so a repeated Start leaves one handler; without a clip
  // player the watch stays unconnected.
  Stop();
  plat::ClipController* player = owner.object().get<plat::ClipController>();
  if (!player) return;
  connection_ = player->frameChanged.connect(std::move(handler));
}

void PlayAudClip::Play() { SoundExtensionMethod::PlaySound(clip.shared()); }
void PlayAudClip::onCreate() {
  if (playOnAwake) Play();
}
void PlayAudClip::onEnable() {
  if (playOnEnable) Play();
}

void PlayAudClipOnLifetime::onCreate() {
  if (playOnAwake) PlayClip();
}
void PlayAudClipOnLifetime::onEnable() {
  if (playOnEnalbe) PlayClip();
}

void PlayAudClipOnFrame::onStart() {
  // The handler holds this, so the connection must not outlive the component; onDestroy cuts it.
  watch_.Start(*this, [this](int f) {
    if (f == frame) PlayClip();
  });
}
void PlayAudClipOnFrame::onDestroy() { watch_.Stop(); }

void PlayClipOnFrame::onStart() {
  watch_.Start(*this, [this](int f) {
    if (f == frame) SoundExtensionMethod::PlaySound(audClip.shared(), volume);
  });
}
void PlayClipOnFrame::onDestroy() { watch_.Stop(); }

void AudioBundleComponent_Obsolete::Play() { audBundle.Play(); }
void AudioBundleComponent_Obsolete::onCreate() {
  if (playOnAwake) Play();
}
void AudioBundleComponent_Obsolete::onEnable() {
  if (playOnEnable) Play();
}

}  // namespace Nuvra::Module::Core
