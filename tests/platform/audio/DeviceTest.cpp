#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/testkit/Headless.h"

using plat::AudioOptions;
using plat::AudioOutput;
using plat::AudioSource;
using plat::AudioSystem;
using plat::Mixer;

namespace {

// A device that can be unplugged by the test. It feeds the mixer from the
// frame step (as the null output does) so the test stays on frame time.
struct FakeDevice : AudioOutput {
  FakeDevice(Mixer& m, std::string n, bool* unplugged) : mixer(m), label(std::move(n)), gone(unplugged) {}
  const std::string& name() const override { return label; }
  void step(float dt) override { mixer.advance(static_cast<int>(dt * mixer.outputRate() + 0.5f)); }
  bool lost() const override { return *gone; }
  Mixer& mixer;
  std::string label;
  bool* gone;
};

// Hands out devices from a script: each entry is whether a device is there.
struct DeviceScript {
  std::vector<bool> present;
  std::size_t calls = 0;
  bool unplugged = false;
  AudioOptions options() {
    AudioOptions o;
    o.output = AudioOptions::Output::Device;
    o.probeSeconds = 1.0f;
    o.openDevice = [this](Mixer& m, std::string& error) -> std::unique_ptr<AudioOutput> {
      bool there = calls < present.size() ? present[calls] : present.back();
      ++calls;
      if (!there) {
        error = "no hardware";
        return nullptr;
      }
      unplugged = false;
      return std::make_unique<FakeDevice>(m, "fake " + std::to_string(calls), &unplugged);
    };
    return o;
  }
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(AudioDevice, NoDeviceMeansTheNullDeviceAndOneLogLine) {
  testkit::Headless h;
  DeviceScript script{{false}};
  AudioSystem audio(h.world(), script.options());
  EXPECT_FALSE(audio.onDevice());
  EXPECT_EQ(h.log().errorCount(), 1u);
  EXPECT_TRUE(h.log().contains("no hardware"));
  auto* s = h.world().createObject("snd")->add<AudioSource>();
  s->setClip(audiotest::constant("c", 0.1f, 1000));
  s->play();
  h.stepSeconds(7.5f);  // looks after 1, 2 and 4 more seconds, none logged
  EXPECT_FALSE(s->isPlaying()) << "sound moved on with frame time";
  EXPECT_EQ(script.calls, 4u) << "each look that finds nothing doubles the wait";
  EXPECT_EQ(h.log().errorCount(), 1u);
}

TEST(AudioDevice, LostDeviceMovesPlaybackToTheNextDeviceOrTheNullOne) {
  testkit::Headless h;
  // Opened at start; after the loss no device, then one turns up.
  DeviceScript script{{true, false, false, true}};
  AudioSystem audio(h.world(), script.options());
  ASSERT_TRUE(audio.onDevice());
  auto* s = h.world().createObject("music")->add<AudioSource>();
  s->setClip(audiotest::constant("m", 10.0f, 1000));
  s->setLoop(true);
  s->play();
  h.stepFrames(3);

  script.unplugged = true;
  h.stepFrames(1);
  EXPECT_FALSE(audio.onDevice());
  EXPECT_TRUE(h.log().contains("Audio device fake 1 was lost: sound goes to null"));
  EXPECT_EQ(h.log().errorCount(), 1u);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 4.0 / 30, 1e-3) << "the place is kept";

  h.stepSeconds(2.5f);  // the look after 1 s finds nothing; the next waits 2 s
  EXPECT_FALSE(audio.onDevice());
  h.stepSeconds(1.0f);
  EXPECT_TRUE(audio.onDevice());
  EXPECT_EQ(audio.outputName(), "fake 4");
  EXPECT_TRUE(h.log().contains("Audio plays on fake 4"));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 4.0 / 30 + 3.5, 0.05);

  script.present = {true};
  script.unplugged = true;
  h.stepFrames(1);
  EXPECT_TRUE(audio.onDevice()) << "straight onto the new default device";
  EXPECT_EQ(audio.outputName(), "fake 5");
}

TEST(AudioDevice, ADeviceThatThrowsCountsAsNone) {
  testkit::Headless h;
  AudioOptions o;
  o.output = AudioOptions::Output::Device;
  o.openDevice = [](Mixer&, std::string&) -> std::unique_ptr<AudioOutput> { throw std::runtime_error("driver broke"); };
  AudioSystem audio(h.world(), o);
  EXPECT_FALSE(audio.onDevice());
  EXPECT_TRUE(h.log().contains("driver broke"));
}

TEST(AudioDevice, SdlWithoutAWorkingDriverFallsBackToNull) {
  testkit::Headless h;
  ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
  AudioOptions o;
  o.output = AudioOptions::Output::Device;
  AudioSystem audio(h.world(), o);
  EXPECT_FALSE(audio.onDevice());
  EXPECT_EQ(h.log().errorCount(), 1u);
}

TEST(AudioDevice, SdlDummyDriverOpensAndClosesWhilePlaying) {
  testkit::Headless h;
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  AudioOptions o;
  o.output = AudioOptions::Output::Device;
  {
    AudioSystem audio(h.world(), o);
    ASSERT_TRUE(audio.onDevice()) << h.log().lines.back().text;
    EXPECT_NE(audio.outputName().find("dummy"), std::string::npos);
    auto* s = h.world().createObject("snd")->add<AudioSource>();
    s->setClip(audiotest::constant("c", 5.0f, 1000));
    s->setLoop(true);
    s->play();
    audio.setSuspended(true);
    EXPECT_TRUE(audio.suspended());
    h.stepFrames(3);
    audio.setSuspended(false);
    EXPECT_TRUE(s->isPlaying());
    h.world().destroy(&s->object());
    h.stepFrames(1);
  }
  h.stepFrames(1);
}

// A driver that starts but whose device never opens, asked again and again
// over a long run: SDL's event system (which the window's input, its close
// button and a terminating signal all go through) must stay up.
TEST(AudioDevice, AFailingSdlDeviceLeavesInputAndQuittingWorking) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw");
  testkit::Headless h;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();  // as the engine holds it
  {
    int opens = 0;
    AudioOptions o;
    o.output = AudioOptions::Output::Device;
    o.probeSeconds = 0.1f;
    o.maxProbeSeconds = 0.1f;
    o.openDevice = [&](Mixer& m, std::string& error) -> std::unique_ptr<AudioOutput> {
      ++opens;
      return plat::SdlAudioOutput::open(m, error);
    };
    AudioSystem audio(h.world(), o);
    ASSERT_TRUE(h.stepUntil([&] { return opens >= 40; }));
    EXPECT_FALSE(audio.onDevice());
    EXPECT_EQ(h.log().count("No audio device"), 1u) << "one line for the state, none per look";
    EXPECT_EQ(h.log().errorCount(), 1u);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
    std::raise(SIGTERM);  // SDL turns it into a quit event while its event system is up
    std::vector<Uint32> seen;
    SDL_Event e;
    while (SDL_PollEvent(&e)) seen.push_back(e.type);
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_MOUSEBUTTONDOWN)), seen.end()) << "input arrives";
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_QUIT)), seen.end()) << "the signal quits";
  }
  EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u) << "still up after the audio system is gone";
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
