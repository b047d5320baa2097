/*
 * Tests how sound files become 16-bit clips, and how bad ones are turned away. The inputs are WAV
 * files built in memory and Ogg files from the fixtures folder. Two ways in are covered: decode
 * and decodeFile, where decode throws on bad input, and the forgiving fromBytes and load, which
 * log an error and hand back a broken clip instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/AudioFixtures.h"

using audiotest::WavLayout;
using plat::AudioClip;

namespace {

// Takes ints so that values such as 0x80 or 0xFF can be written plainly, without a cast for each
// char.
std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

// Each case pins down how one encoding scales. 8-bit samples are centred on 0x80 and shifted up,
// so 0xFF gives 127 * 256 = 0x7F00. 24-bit and 32-bit integers keep their top 16 bits: the bytes
// 00 34 12 are 0x123400 and give 0x1234. Floats are multiplied by 32767 and rounded, so 0.5 gives
// 16383.5 and then 16384, while -1 gives -32767 and not -32768.
TEST(AudioClip, DecodesWavEncodingsToSixteenBit) {
  float half = 0.5f, minusOne = -1.0f;
  std::string floats(reinterpret_cast<const char*>(&half), 4);
  floats.append(reinterpret_cast<const char*>(&minusOne), 4);
  struct Case {
    const char* what;
    WavLayout layout;
    std::string data;
    int channels;
    std::vector<std::int16_t> expect;
  } cases[] = {
      {"8-bit unsigned", {1, 1, 8000, 8}, bytes({0x80, 0xFF, 0x00}), 1, {0, 0x7F00, -0x8000}},
      {"16-bit", {1, 1, 8000, 16}, audiotest::pcm16({1000, -1000}), 1, {1000, -1000}},
      {"24-bit keeps the top bits", {1, 1, 8000, 24}, bytes({0x00, 0x34, 0x12, 0x00, 0x00, 0x80}), 1, {0x1234, -0x8000}},
      {"32-bit int", {1, 1, 8000, 32}, bytes({0, 0, 0x34, 0x12}), 1, {0x1234}},
      {"32-bit float", {3, 1, 8000, 32}, floats, 1, {16384, -32767}},
      {"stereo", {1, 2, 8000, 16}, audiotest::pcm16({1, 2, 3, 4}), 2, {1, 2, 3, 4}},
      {"four channels keep the first two", {1, 4, 8000, 16}, audiotest::pcm16({1, 2, 3, 4, 5, 6, 7, 8}), 2, {1, 2, 5, 6}},
      {"extensible PCM", {0xFFFE, 1, 8000, 16, 1}, audiotest::pcm16({7, 8}), 1, {7, 8}},
      {"a partial last frame is dropped", {1, 2, 8000, 16}, audiotest::pcm16({1, 2, 3}), 2, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = audiotest::wav(c.layout, c.data);
    auto clip = AudioClip::decode(file.data(), file.size(), "x");
    EXPECT_EQ(clip->sampleRate(), 8000);
    // Must stop here on a mismatch, because the channel count sets how many samples are read
    // below: frameCount counts frames, not single samples.
    ASSERT_EQ(clip->channels(), c.channels);
    std::vector<std::int16_t> got(clip->samples(), clip->samples() + clip->frameCount() * clip->channels());
    EXPECT_EQ(got, c.expect);
  }
}

TEST(AudioClip, DataSizeLargerThanTheFileTakesWhatIsThere) {
  std::string file = audiotest::wav({1, 1, 8000, 16}, audiotest::pcm16({5, 6, 7, 8}));
  // A streaming writer that never came back to fill in the size.
  std::size_t at = file.find("data") + 4;
  // The size field is the four bytes right after the letters "data". All set to 0xFF they claim
  // about 4 GiB, while only 8 bytes follow, which is four mono 16-bit frames.
  file[at] = file[at + 1] = file[at + 2] = file[at + 3] = static_cast<char>(0xFF);
  auto clip = AudioClip::decode(file.data(), file.size(), "open-ended");
  EXPECT_EQ(clip->frameCount(), 4u);
}

// Vorbis is lossy, so length and loudness are checked within bounds and not sample by sample.
// Without a name argument the clip is called after the file, less its folder and extension; a
// given name wins.
TEST(AudioClip, DecodesOggVorbis) {
  auto mono = AudioClip::decodeFile(audiotest::fixture("tone.ogg"));
  EXPECT_EQ(mono->name(), "tone");
  EXPECT_EQ(mono->sampleRate(), 22050);
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_NEAR(mono->length(), 0.25f, 0.01f);
  int peak = 0;
  for (std::size_t i = 0; i < mono->frameCount(); ++i) peak = std::max(peak, std::abs(int(mono->samples()[i])));
  EXPECT_GT(peak, 8000);  // a half-scale tone, not silence

  auto stereo = AudioClip::decodeFile(audiotest::fixture("stereo.ogg"), "Sound/Music/x");
  EXPECT_EQ(stereo->name(), "Sound/Music/x");
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->sampleRate(), 44100);
  EXPECT_NEAR(stereo->length(), 0.5f, 0.01f);
}

// A file that cannot be opened gives an empty string, not an error, so callers have to check the
// size.
std::string readFixture(const std::string& name) {
  std::ifstream in(audiotest::fixture(name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(AudioClip, RejectsWhatItCannotDecode) {
  std::string ogg = readFixture("tone.ogg");
  // With a missing fixture the cut-off case below would be an empty input, and would be rejected
  // for the wrong reason.
  ASSERT_GT(ogg.size(), 1000u);
  WavLayout noData{1, 1, 8000, 16};
  noData.withData = false;
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"text", "hello, this is no sound"},
      {"RIFF header only", std::string("RIFF\0\0\0\0WAVE", 12)},
      {"no data chunk", audiotest::wav(noData, "")},
      {"compressed WAV", audiotest::wav({2, 1, 8000, 16}, audiotest::pcm16({1, 2}))},
      {"zero sample rate", audiotest::wav({1, 1, 0, 16}, audiotest::pcm16({1, 2}))},
      {"12-bit samples", audiotest::wav({1, 1, 8000, 12}, audiotest::pcm16({1, 2}))},
      {"Ogg page header then noise", "OggS" + std::string(400, '\x5A')},
      {"Ogg cut inside its headers", ogg.substr(0, 120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Reaching the line after this call means nothing was thrown, which is the failure. An
      // exception of another type is not caught here and fails the test as well.
      AudioClip::decode(c.file.data(), c.file.size(), "Sound/Sfx/bad");
      ADD_FAILURE() << "decoded";
    } catch (const plat::AudioDecodeError& e) {
      // The message has to carry the clip's name, or a log would not tell which sound is bad.
      EXPECT_NE(std::string(e.what()).find("Sound/Sfx/bad"), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClip, ForgivingLoadsLogOneErrorAndYieldABrokenClip) {
  auto log = std::make_shared<plat::CaptureLogSink>();
  plat::Log::addSink(log);
  plat::Log::setTerminalEnabled(false);
  std::string junk = "OggS garbage";
  auto fromBytes = AudioClip::fromBytes(junk.data(), junk.size(), "Sound/Sfx/junk");
  auto missing = AudioClip::load(audiotest::fixture("no-such-file.ogg"));
  auto good = AudioClip::load(audiotest::fixture("tone.ogg"));
  // Sink and terminal switch are shared by the whole process, so they are put back before the
  // checks: a failing ASSERT leaves the function at once and would skip the clean-up.
  plat::Log::removeSink(log);
  plat::Log::setTerminalEnabled(true);

  EXPECT_TRUE(fromBytes->broken());
  EXPECT_FALSE(fromBytes->playable());
  EXPECT_EQ(fromBytes->length(), 0.0f);
  EXPECT_EQ(fromBytes->name(), "Sound/Sfx/junk");
  EXPECT_TRUE(missing->broken());
  EXPECT_EQ(missing->name(), "no-such-file");
  EXPECT_FALSE(good->broken());
  EXPECT_TRUE(good->playable());
  // One error for the junk bytes, one for the missing file and none for the good clip.
  ASSERT_EQ(log->errorCount(), 2u);
  EXPECT_TRUE(log->contains("Sound/Sfx/junk"));
  EXPECT_TRUE(log->contains("no-such-file"));
}
