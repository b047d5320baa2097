/*
 * Carries the mixer's sound out in two ways. The null output is pushed: step() turns frame time
 * into a count of output frames, then either just moves the voices on or mixes them into a WAV
 * file. The SDL output is pulled: SDL's thread calls back for each buffer, and step() stays the
 * empty one of the base class. Both keep a plain reference to the mixer, so it must outlive them.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

#include "platform/audio/Mixer.h"

namespace plat {

namespace {
constexpr int kRecordBlock = 1024;

void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 16-bit stereo header for the given number of frames.
void wavHeader(unsigned char (&h)[44], int rate, std::uint64_t frames) {
  const std::uint64_t bytes64 = frames * 4;
  // Sizes in the header are 32 bits wide. The cap leaves room for the 36 added below: 0xFFFFFFD3 +
  // 36 = 0xFFFFFFF7 still fits, where a larger size could wrap to a tiny one.
  const std::uint32_t bytes = bytes64 > 0xFFFFFFD3u ? 0xFFFFFFD3u : static_cast<std::uint32_t>(bytes64);
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  h[20] = 1, h[21] = 0, h[22] = 2, h[23] = 0;  // PCM, two channels
  put32(h + 24, static_cast<std::uint32_t>(rate));
  put32(h + 28, static_cast<std::uint32_t>(rate) * 4);
  h[32] = 4, h[33] = 0, h[34] = 16, h[35] = 0;
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, bytes);
}
}  // namespace

NullAudioOutput::NullAudioOutput(Mixer& mixer, const std::string& recordPath) : mixer_(mixer) {
  if (recordPath.empty()) return;
  file_ = std::fopen(recordPath.c_str(), "wb");
  if (!file_) {
    Log::error("cannot write the sound record " + recordPath);
    return;
  }
  name_ = "null (recording to " + recordPath + ")";
  mixed_.resize(2 * kRecordBlock);
  pcm_.resize(2 * kRecordBlock);
  // A header for 0 frames holds the first 44 bytes, so samples can be appended at once;
  // finishFile() overwrites it when the count is known.
  unsigned char h[44];
  wavHeader(h, mixer_.outputRate(), 0);
  std::fwrite(h, 1, sizeof h, file_);
}

NullAudioOutput::~NullAudioOutput() { finishFile(); }

void NullAudioOutput::finishFile() {
  if (!file_) return;
  unsigned char h[44];
  wavHeader(h, mixer_.outputRate(), framesWritten_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, file_);
  std::fclose(file_);
  file_ = nullptr;
}

void NullAudioOutput::step(float unscaledDt) {
  if (!(unscaledDt > 0)) return;
  double frames = carry_ + static_cast<double>(unscaledDt) * mixer_.outputRate();
  // Whole frames are used now and the rest is carried, so rounding does not add up over time:
  // 484.8 frames give 484 and carry 0.8, and the next 484.8 make 485.6 and give 485. The 1e-6 lets
  // a sum that lands a hair under a whole number count as whole, which can leave a tiny negative
  // rest, hence the clamp to 0.
  double whole = std::floor(frames + 1e-6);
  carry_ = frames - whole;
  if (carry_ < 0) carry_ = 0;
  if (!file_) {
    mixer_.advance(static_cast<int>(whole));
    return;
  }
  // The buffers hold one block, so a long frame goes in pieces: 2500 frames become 1024, 1024 and
  // 452.
  for (int left = static_cast<int>(whole); left > 0;) {
    const int n = std::min(left, kRecordBlock);
    mixer_.mix(mixed_.data(), n);
    for (int i = 0; i < 2 * n; ++i)
      pcm_[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed_[i], -1.0f, 1.0f) * 32767.0f));
    std::fwrite(pcm_.data(), sizeof(std::int16_t), 2 * static_cast<std::size_t>(n), file_);
    framesWritten_ += static_cast<std::uint64_t>(n);
    left -= n;
  }
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Mixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
  SDL_AudioSpec want{};
  want.freq = mixer.outputRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::callback;
  // The callback gets this raw address, so the object has to stay where it is until the device is
  // closed.
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the
  // mixer always writes float stereo at its own rate.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    // The destructor of out gives back the one reference this init took; a
    // second shutdown here would also drop one of the event system's.
    error = SDL_GetError();
    return nullptr;
  }
  out->device_ = dev;
  const char* driver = SDL_GetCurrentAudioDriver();
  out->name_ = std::string("SDL ") + (driver ? driver : "?") + " default device";
  SDL_PauseAudioDevice(dev, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing waits for the callback to return, so the mixer is free afterwards.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::lost() const { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

void SdlAudioOutput::callback(void* self, unsigned char* stream, int len) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // SDL counts bytes and the mixer counts stereo frames of 8 bytes: 8192 bytes are 1024 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace plat
