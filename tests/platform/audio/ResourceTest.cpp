/*
 * Loads audio clips by name from a temporary resource root and plays the results through a
 * headless world. The fixture writes one good and one broken file, registers the clip kind and
 * then points the resources at the root. A handle that failed to load is passed on to a source,
 * which has to take it without playing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClipKind.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Resources.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/testkit/Headless.h"

namespace {

namespace fs = std::filesystem;

class ClipResourceTest : public testkit::HeadlessTest {
 protected:
  ClipResourceTest() {
    fs::create_directories(root / "Sound/Sfx");
    fs::copy_file(audiotest::fixture("tone.ogg"), root / "Sound/Sfx/tone.ogg", fs::copy_options::overwrite_existing);
    std::ofstream(root / "Sound/Sfx/bad.ogg", std::ios::binary) << "OggS but nothing after";
    plat::registerAudioClipKind();
    plat::registerAudioClipKind();  // twice is harmless
    plat::Resources::setRoots({root});
  }
  ~ClipResourceTest() override {
    plat::Resources::resetForTests();
    fs::remove_all(root);
  }
  // The process id keeps test processes running side by side out of each other's files.
  fs::path root = fs::temp_directory_path() / ("bramble-clips-" + std::to_string(::getpid()));
  plat::AudioSystem audio{world()};
};

TEST_F(ClipResourceTest, LoadsByNameAndTurnsBrokenOrMissingFilesIntoClipsOfNone) {
  auto tone = plat::Resources::load<plat::AudioClip>("Sound/Sfx/tone");
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->name(), "Sound/Sfx/tone");
  EXPECT_NEAR(tone->length(), 0.25f, 0.01f);
  EXPECT_EQ(plat::Resources::load<plat::AudioClip>("Sound/Sfx/tone").get(), tone.get()) << "cached";

  auto bad = plat::Resources::load<plat::AudioClip>("Sound/Sfx/bad");
  auto missing = plat::Resources::load<plat::AudioClip>("Sound/Sfx/missing");
  EXPECT_FALSE(bad);
  EXPECT_FALSE(missing);
  // One error for the broken file and one for the missing file.
  EXPECT_EQ(h.log().errorCount(), 2u);
  EXPECT_TRUE(h.log().contains("Sound/Sfx/bad"));

  auto* s = world().createObject("snd")->add<plat::AudioSource>();
  s->setClip(bad.shared());
  s->play();
  EXPECT_FALSE(s->isPlaying());
  s->setClip(tone.shared());
  s->play();
  // The clip lasts about 0.25 s: seven frames of 1/30 s reach 0.233 s, and the eighth reaches
  // 0.267 s.
  h.stepFrames(7);
  EXPECT_TRUE(s->isPlaying());
  h.stepFrames(1);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
