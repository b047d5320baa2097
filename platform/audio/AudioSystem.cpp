/*
 * Ties a mixer to an output and keeps the list of what was played. Each frame it steps the output,
 * checks whether a device was lost or should be looked for again, closes the records of sounds
 * that ended, and releases voices that have faded out. Sources report starts and stops through
 * record ids, while natural ends are found by polling the mixer. Once constructed there is an
 * output at every frame, either a device or the null one.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace plat {

namespace {
std::uint32_t nextSerial() {
  // The first serial is 1, while a source starts out with 0.
  static std::uint32_t serial = 0;
  return ++serial;
}
}  // namespace

AudioSystem::AudioSystem(World& world, AudioOptions options)
    : world_(world), options_(std::move(options)), probeWait_(options_.probeSeconds), serial_(nextSerial()) {
  order = -100;  // before anything that reads whether a sound still plays
  if (!options_.openDevice)
    options_.openDevice = [](Mixer& m, std::string& error) -> std::unique_ptr<AudioOutput> {
      return SdlAudioOutput::open(m, error);
    };
  plays_.reserve(options_.record ? 1024 : 0);
  open_.reserve(256);
  fading_.reserve(64);
  if (options_.output == AudioOptions::Output::Device) tryDevice(true);
  if (!output_) useNull();
  world_.addSystem(this);
  world_.setService<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
  // Another system may have taken over the service by now; its registration is left alone.
  if (world_.service<AudioSystem>() == this) world_.setService<AudioSystem>(nullptr);
  world_.removeSystem(this);
  // The output stops reading the mixer before the fading clips go.
  output_.reset();
  fading_.clear();
}

void AudioSystem::useNull() {
  // The record goes to the first null output only (a device that turns up later ends it).
  output_ = std::make_unique<NullAudioOutput>(mixer_, options_.recordWav);
  options_.recordWav.clear();
}

bool AudioSystem::tryDevice(bool logFailure) {
  std::string error;
  std::unique_ptr<AudioOutput> dev;
  // An opener that throws is treated like one that found nothing. On failure the present output is
  // left untouched, so a failed look during play on the null output disturbs nothing.
  try {
    dev = options_.openDevice(mixer_, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!dev) {
    if (logFailure)
      Log::error("No audio device (" + (error.empty() ? std::string("none found") : error) +
                 "): sound goes to the null device");
    return false;
  }
  output_.reset();  // the old output stops feeding the mixer before the new one starts
  output_ = std::move(dev);
  Log::info("Audio plays on " + output_->name());
  return true;
}

void AudioSystem::checkOutput(float unscaledDt) {
  if (options_.output != AudioOptions::Output::Device) return;
  if (!output_->isNull()) {
    if (!output_->lost()) return;
    // A copy, because name() refers to a string inside the output that the next line destroys.
    const std::string gone = output_->name();
    output_.reset();
    sinceProbe_ = 0;
    probeWait_ = options_.probeSeconds;
    // The voices keep their places: playback goes on where it was.
    if (!tryDevice(false)) useNull();
    Log::error("Audio device " + gone + " was lost: sound goes to " + output_->name());
    return;
  }
  // With a first wait of 3 s and a limit of 60 s, failed looks follow after 3, 6, 12, 24, 48 and
  // then 60 s each. A limit set below the first wait is ignored, so the wait does not shrink under
  // probeSeconds.
  sinceProbe_ += unscaledDt;
  if (sinceProbe_ < probeWait_) return;
  sinceProbe_ = 0;
  // Each failed look costs the driver's own complaints on stderr and a
  // subsystem start, so a machine without sound is asked less and less often.
  if (tryDevice(false)) probeWait_ = options_.probeSeconds;
  else probeWait_ = std::min(probeWait_ * 2, std::max(options_.probeSeconds, options_.maxProbeSeconds));
}

void AudioSystem::beforeFrame(World& world) {
  const float dt = world.time.unscaledDeltaTime;
  // The output goes first so that sounds which run out during this step are noted and released in
  // the same frame.
  output_->step(dt);
  checkOutput(dt);
  noteEnds();
  releaseFaded();
}

void AudioSystem::fadeAndRelease(VoiceId voice, std::shared_ptr<const AudioClip> clip, double seconds) {
  if (!mixer_.valid(voice)) return;
  mixer_.fadeOut(voice, seconds);
  // The mixer ends a paused voice, or a fade of no length, at once. Then there is nothing to wait
  // for and the voice goes back right away.
  if (!mixer_.state(voice).playing) {
    mixer_.release(voice);
    return;
  }
  fading_.push_back(Fading{voice, std::move(clip)});
}

void AudioSystem::releaseFaded() {
  for (std::size_t i = 0; i < fading_.size();) {
    if (mixer_.state(fading_[i].voice).playing) {
      ++i;
      continue;
    }
    // The mixer is done with the clip: only now may it go.
    mixer_.release(fading_[i].voice);
    // The last entry fills the gap and i stays put, so the moved entry is looked at next.
    fading_[i] = std::move(fading_.back());
    fading_.pop_back();
  }
}

void AudioSystem::setSuspended(bool suspended) {
  suspended_ = suspended;
  mixer_.setMuted(suspended);
}

int AudioSystem::beginRecord(const AudioClip* clip, ObjectId object, float volume, bool loop, VoiceId voice) {
  if (!options_.record) return -1;
  PlayRecord r;
  r.clip = clip ? clip->name() : std::string();
  r.object = object;
  r.loop = loop;
  r.playable = clip && clip->playable();
  r.volume = r.lastVolume = volume;
  r.startFrame = world_.time.frameCount;
  r.startTime = world_.time.unscaledTime;
  plays_.push_back(std::move(r));
  // After ten records were cleared base_ is 10, so the next record has id 10 and index 0. An old
  // id such as 4 gives index -6, which recordById() turns away.
  const int id = base_ + static_cast<int>(plays_.size() - 1);
  VoiceState s = mixer_.state(voice);
  // The voice's count of ends at this moment is the mark that noteEnds() compares against later.
  if (s.playing) open_.push_back(Open{id, voice, s.ends});
  else endRecord(id, PlayRecord::End::Ended);
  return id;
}

PlayRecord* AudioSystem::recordById(int id) {
  int index = id - base_;
  if (id < 0 || index < 0 || index >= static_cast<int>(plays_.size())) return nullptr;
  return &plays_[index];
}

void AudioSystem::endRecord(int record, PlayRecord::End how) {
  PlayRecord* found = recordById(record);
  if (!found) return;
  PlayRecord& r = *found;
  // The first end stands: a sound that ran out stays Ended even if its source is stopped
  // afterwards.
  if (r.end != PlayRecord::End::Playing) return;
  r.end = how;
  r.stopFrame = world_.time.frameCount;
  r.stopTime = world_.time.unscaledTime;
}

void AudioSystem::noteVolume(int record, float volume) {
  if (PlayRecord* r = recordById(record)) r->lastVolume = volume;
}

void AudioSystem::noteEnds() {
  for (std::size_t i = 0; i < open_.size();) {
    Open& o = open_[i];
    PlayRecord* r = recordById(o.record);
    bool closed = !r || r->end != PlayRecord::End::Playing;
    if (!closed) {
      VoiceState s = mixer_.state(o.voice);
      // The count is compared instead of the playing flag, since a voice could end and be started
      // again between two looks. A voice that has been released is closed as Ended too.
      if (s.ends != o.ends || !mixer_.valid(o.voice)) {
        endRecord(o.record, PlayRecord::End::Ended);
        closed = true;
      }
    }
    if (closed) {
      o = open_.back();
      open_.pop_back();
    } else {
      ++i;
    }
  }
}

std::size_t AudioSystem::playCount(std::string_view clip) const {
  return static_cast<std::size_t>(
      std::count_if(plays_.begin(), plays_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

// The pointer leads into plays_, so it holds only until the next record is added or the list is
// cleared.
const PlayRecord* AudioSystem::lastPlay(std::string_view clip) const {
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
    if (it->clip == clip) return &*it;
  return nullptr;
}

void AudioSystem::clearPlays() {
  base_ += static_cast<int>(plays_.size());
  plays_.clear();
  open_.clear();
}

}  // namespace plat
