/*
 * Describes the audio components, their records and one enumeration to the type registry, under
 * the names that scene files use. Fields and methods pair a name string with a member pointer, so
 * a C++ member can be renamed without touching scenes as long as its string stays. Value types are
 * entered before the components that hold them, and bases before the types derived from them.
 */
#include "app/audio/AudioTriggerTypes.h"

#include "app/audio/AudioController.h"
#include "app/audio/AudioTriggers.h"
#include "platform/scene/TypeRegistry.h"

namespace Nuvra::Module::Core {

void RegisterAudioTriggerTypes(plat::TypeRegistry& r) {
  // Both enumerators are listed by hand; a new one needs its own entry here to be known by name.
  r.enumeration<EAudioClipType>("EAudioClipType", {{"Music", EAudioClipType::Music}, {"Sound", EAudioClipType::Sound}});
  r.record<AudioClipPlayData>("AudioClipPlayData")
      .field("type", &AudioClipPlayData::type)
      .field("volume", &AudioClipPlayData::volume)
      .field("trackName", &AudioClipPlayData::trackName)
      .field("loop", &AudioClipPlayData::loop)
      .field("dontPlaySameTrack", &AudioClipPlayData::dontPlaySameTrack);
  r.record<AudioBundle>("AudioBundle")
      .field("defaultClips", &AudioBundle::defaultClips)
      .field("engClips", &AudioBundle::engClips);

  // GetAudioClip is pure virtual, so no plain picker can be created; this entry serves as the base
  // named by the two pickers below.
  r.component<AudioClipPicker>("AudioClipPicker");
  r.component<PickAudioClipRandom>("PickAudioClipRandom").base<AudioClipPicker>().field("clips", &PickAudioClipRandom::clips);
  r.component<PickAudioClipRandomByLanguage>("PickAudioClipRandomByLanguage")
      .base<AudioClipPicker>()
      .field("korClips", &PickAudioClipRandomByLanguage::korClips)
      .field("engClips", &PickAudioClipRandomByLanguage::engClips);

  // PlayClip is overloaded, so the cast selects the form without arguments; the bare member
  // address would be ambiguous.
  r.component<AudioClipActivator>("AudioClipActivator")
      .field("activatorKey", &AudioClipActivator::activatorKey)
      .field("clip", &AudioClipActivator::clip)
      .field("clipPicker", &AudioClipActivator::clipPicker)
      .field("clipData", &AudioClipActivator::clipData)
      .field("loopSoundClipIndex", &AudioClipActivator::loopSoundClipIndex)
      .method("PlayClip", static_cast<void (AudioClipActivator::*)()>(&AudioClipActivator::PlayClip))
      .method("AppendClip", &AudioClipActivator::AppendClip)
      .method("StopClip", &AudioClipActivator::StopClip);
  // No field is entered for audioClips, because onCreate clears that list and refills it from the
  // scene objects.
  r.component<AudioController>("AudioController")
      .method("PlayClipByKey", &AudioController::PlayClipByKey)
      .method("AppendClipByKey", &AudioController::AppendClipByKey)
      .method("StopClipByKey", &AudioController::StopClipByKey);

  r.component<PlayAudClip>("PlayAudClip")
      .field("clip", &PlayAudClip::clip)
      .field("playOnAwake", &PlayAudClip::playOnAwake)
      .field("playOnEnable", &PlayAudClip::playOnEnable)
      .method("Play", &PlayAudClip::Play);
  // Adds no members of its own; the entry keeps its separate name available beside PlayAudClip.
  r.component<PlayAudClip_Obsolete>("PlayAudClip_Obsolete").base<PlayAudClip>();
  r.component<PlayAudClipOnLifetime>("PlayAudClipOnLifetime")
      .base<AudioClipActivator>()
      .field("playOnAwake", &PlayAudClipOnLifetime::playOnAwake)
      .field("playOnEnalbe", &PlayAudClipOnLifetime::playOnEnalbe);
  r.component<PlayAudClipOnFrame>("PlayAudClipOnFrame").base<AudioClipActivator>().field("frame", &PlayAudClipOnFrame::frame);
  r.component<PlayClipOnFrame>("PlayClipOnFrame")
      .field("frame", &PlayClipOnFrame::frame)
      .field("volume", &PlayClipOnFrame::volume)
      .field("audClip", &PlayClipOnFrame::audClip);
  r.component<PlayAudOnFrame_Obsolete>("PlayAudOnFrame_Obsolete").base<PlayClipOnFrame>();
  r.component<AudioBundleComponent_Obsolete>("AudioBundleComponent_Obsolete")
      .field("audBundle", &AudioBundleComponent_Obsolete::audBundle)
      .field("playOnAwake", &AudioBundleComponent_Obsolete::playOnAwake)
      .field("playOnEnable", &AudioBundleComponent_Obsolete::playOnEnable)
      .method("Play", &AudioBundleComponent_Obsolete::Play);
}

}  // namespace Nuvra::Module::Core
