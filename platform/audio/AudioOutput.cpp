#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <cmath>

#include "platform/audio/Mixer.h"

namespace plat {

void NullAudioOutput::step(float unscaledDt) {
  if (!(unscaledDt > 0)) return;
  double frames = carry_ + static_cast<double>(unscaledDt) * mixer_.outputRate();
  double whole = std::floor(frames + 1e-6);
  carry_ = frames - whole;
  if (carry_ < 0) carry_ = 0;
  mixer_.advance(static_cast<int>(whole));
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
  out->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace plat
