// Checks the shipped content as a whole: every text and every voiced line
// exists in Korean and in English, and every scene and template names only
// pictures, sounds, clips, templates, sound keys and word keys that exist.
#include <BuildPaths.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "Loudness.h"
#include "app/dev/DevTypes.h"
#include "app/registry/AppRegistry.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipKind.h"
#include "platform/clip/ClipAsset.h"
#include "platform/core/Log.h"
#include "platform/render/Picture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneFormat.h"
#include "platform/scene/TypeRegistry.h"

namespace fs = std::filesystem;

namespace {

fs::path contentDir() {
  return fs::path(BRAMBLE_SOURCE_ROOT) / "content";
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string part;
  while (std::getline(ss, part, '\t')) out.push_back(part);
  return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<fs::path> filesEndingWith(const std::string& tail) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(contentDir()))
    if (entry.is_regular_file() && endsWith(entry.path().filename().string(), tail)) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::set<std::string> wordKeys() {
  std::set<std::string> keys;
  pugi::xml_document doc;
  if (doc.load_file((contentDir() / "Xml" / "words.xml").c_str()))
    for (pugi::xml_node row : doc.child("data").children()) keys.insert(row.attribute("key").value());
  return keys;
}

// Every component of a file as read (template instances made), with the path of its object.
void eachComponent(const std::vector<plat::ObjectDesc>& objects,
                   const std::function<void(const std::string&, const plat::ComponentDesc&)>& fn) {
  for (const auto& o : objects) {
    for (const auto& c : o.components) fn(o.path, c);
    eachComponent(o.children, fn);
  }
}

// Every callback list anywhere under a component's fields.
void eachCallback(const plat::Json& value, const std::function<void(const plat::Json&)>& fn) {
  if (value.is_object()) {
    if (value.contains("method") && value["method"].is_string()) fn(value);
    for (const auto& [k, v] : value.items()) eachCallback(v, fn);
  } else if (value.is_array()) {
    for (const auto& v : value) eachCallback(v, fn);
  }
}

class ContentFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Bramblecove::RegisterAllTypes(plat::types());
    Bramblecove::RegisterDevTypes(plat::types());
    plat::registerPictureKind();
    plat::registerAudioClipKind();
    plat::registerClipKinds();
    plat::Resources::resetForTests();  // the source content, then the generated content
  }

  // Empty when the asset a field names loads; else what is wrong. Clips and
  // figures must have every frame too.
  static std::string missing(std::type_index type, const std::string& name) {
    using plat::Resources;
    auto log = std::make_shared<plat::CaptureLogSink>();
    plat::Log::addSink(log);
    std::shared_ptr<void> asset = Resources::preload(type, name);
    plat::Log::removeSink(log);
    if (!asset || log->contains("cannot load")) return log->lines.empty() ? "cannot load" : log->lines.back().text;
    auto frames = [](const std::vector<plat::Asset<plat::Picture>>& list) -> std::string {
      for (const auto& f : list)
        if (!Resources::exists<plat::Picture>(f.name())) return "its frame " + f.name() + " is missing";
      return "";
    };
    if (type == typeid(plat::ClipAsset)) {
      auto clip = std::static_pointer_cast<plat::ClipAsset>(asset);
      return clip->frames.empty() ? "a clip without frames" : frames(clip->frames);
    }
    if (type == typeid(plat::SkeletonData))
      for (const auto& a : std::static_pointer_cast<plat::SkeletonData>(asset)->animations)
        if (std::string f = frames(a.frames); !f.empty()) return a.name + ": " + f;
    return "";
  }
};

}  // namespace

// Hand edits and tools leave the files in one layout (bramble-scenefmt content).
TEST(Content, SceneAndTemplateFilesAreLaidOut) {
  std::vector<fs::path> files = filesEndingWith(".scene.json");
  for (const fs::path& t : filesEndingWith(".template.json")) files.push_back(t);
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(plat::formatSceneText(text, file.string()) == text)
        << fs::relative(file, contentDir()).string()
        << " is not laid out: run build/release/tools/scenefmt/bramble-scenefmt content";
  }
}

TEST(Content, EveryVoicedLineHasKoreanAndEnglish) {
  int lines = 0;
  for (const fs::path& file : filesEndingWith(".voice.tsv")) {
    std::ifstream in(file);
    std::string line;
    int lineNo = 0;
    std::vector<std::string> keys;
    while (std::getline(in, line)) {
      ++lineNo;
      if (line.empty() || line[0] == '#') continue;
      auto cols = splitTabs(line);
      const std::string where = file.string() + ":" + std::to_string(lineNo);
      ASSERT_EQ(cols.size(), 4u) << where << ": key, speaker, Korean, English";
      EXPECT_FALSE(cols[2].empty()) << where << ": no Korean line for " << cols[0];
      EXPECT_FALSE(cols[3].empty()) << where << ": no English line for " << cols[0];
      EXPECT_EQ(std::count(keys.begin(), keys.end(), cols[0]), 0) << where << ": key twice: " << cols[0];
      keys.push_back(cols[0]);
      ++lines;
    }
  }
  EXPECT_GT(lines, 0);
}

TEST(Content, EveryWordHasKoreanAndEnglish) {
  const fs::path words = contentDir() / "Xml" / "words.xml";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(words.c_str())) << words;
  int index = 0;
  for (pugi::xml_node row : doc.child("data").children()) {
    const std::string key = row.attribute("key").value();
    EXPECT_FALSE(key.empty()) << "row " << index << " has no key";
    EXPECT_FALSE(std::string(row.attribute("korWord").value()).empty()) << key << " has no Korean";
    EXPECT_FALSE(std::string(row.attribute("engWord").value()).empty()) << key << " has no English";
    ++index;
  }
  EXPECT_GT(index, 0);
}

// Each scene and template file is read as the app reads it; every asset its
// fields name must be in the content, every sound key a callback plays must be
// an activator key of the same file, and every word key must be in the table.
TEST_F(ContentFiles, ScenesAndTemplatesNameOnlyWhatExists) {
  ASSERT_TRUE(fs::is_directory(BRAMBLE_GEN_CONTENT_DIR)) << "build the content first (target content)";
  const std::set<std::string> words = wordKeys();
  std::vector<fs::path> files = filesEndingWith(".scene.json");
  for (const fs::path& t : filesEndingWith(".template.json")) files.push_back(t);
  ASSERT_FALSE(files.empty());
  std::map<std::string, std::set<std::string>> keysByScene;

  for (const fs::path& file : files) {
    const std::string rel = fs::relative(file, contentDir()).string();
    SCOPED_TRACE(rel);
    plat::SceneDesc desc;
    try {
      desc = endsWith(rel, ".template.json") ? plat::parseTemplateFile(file).desc : plat::parseSceneFile(file);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    for (const auto& [type, name] : desc.assets) {
      if (name.empty()) continue;
      std::string what = missing(type, name);
      EXPECT_TRUE(what.empty()) << rel << " names \"" << name << "\": " << what;
    }

    std::set<std::string>& keys = keysByScene[rel];
    std::vector<std::pair<std::string, std::string>> played;  // object path, key
    eachComponent(desc.roots, [&](const std::string& path, const plat::ComponentDesc& c) {
      const plat::Json& fields = c.fields;
      const std::string& type = c.type->name;
      if (fields.contains("activatorKey")) keys.insert(fields["activatorKey"].get<std::string>());
      if (type == "TextByLanguage" && fields.contains("key")) {
        EXPECT_TRUE(words.count(fields["key"].get<std::string>()))
            << rel << " object " << path << " shows the word key \"" << fields["key"] << "\", not in Xml/words.xml";
      }
      eachCallback(fields, [&](const plat::Json& cb) {
        if (cb.value("component", "") == "AudioController" && cb.contains("arg") && cb["arg"].is_string())
          played.emplace_back(path, cb["arg"].get<std::string>());
      });
    });
    for (const auto& [path, key] : played)
      EXPECT_TRUE(keys.count(key)) << rel << " object " << path << " plays the sound key \"" << key
                                   << "\", which no AudioClipActivator of the file has";
  }

  // The lobby's code plays these keys; its scene must carry them.
  const auto& lobby = keysByScene["scenes/Bramblecove_Lobby.scene.json"];
  for (const char* key : {"bgm", "title", "bus", "play_btn", "guess_who_title", "lesser_panda_title",
                          "crocodile_bus_title", "banana_title", "vuravu_house_title"})
    EXPECT_TRUE(lobby.count(key)) << "the lobby scene has no sound key \"" << key << "\"";
}

// The check above must itself notice a missing picture, clip or key.
TEST_F(ContentFiles, AMissingPictureClipOrSoundIsNoticed) {
  EXPECT_NE(missing(typeid(plat::Picture), "Art/Lobby/no_such_picture"), "");
  EXPECT_NE(missing(typeid(plat::ClipAsset), "Art/Characters/no_such_clip"), "");
  EXPECT_NE(missing(typeid(plat::AudioClip), "Sound/Voice/Lobby/ko/no_such_key"), "");
  EXPECT_EQ(missing(typeid(plat::Picture), "Art/Lobby/background"), "");
  EXPECT_EQ(missing(typeid(plat::ClipAsset), "Art/Characters/tovik_jump"), "");
}

// --- loudness

std::vector<float> decodedMono(const fs::path& file) {
  auto clip = plat::AudioClip::decodeFile(file, file.filename().string());
  std::vector<float> out(clip->frameCount());
  const int ch = clip->channels();
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < ch; ++c) sum += clip->samples()[i * ch + c] / 32768.0f;
    out[i] = sum / static_cast<float>(ch);
  }
  return out;
}

// The meter reads a steady tone as the broadcast measure does: a full-scale
// 997 Hz sine in one channel is -3.01 LUFS, and loudness follows level.
TEST(Loudness, SteadyTonesReadAsTheBroadcastMeasure) {
  auto sine = [](double amplitude, double hz, double seconds) {
    std::vector<float> s(static_cast<std::size_t>(48000 * seconds));
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 48000));
    return s;
  };
  EXPECT_NEAR(bramble::loudness::integrated(sine(1.0, 997, 2), 48000), -3.01, 0.1);
  EXPECT_NEAR(bramble::loudness::integrated(sine(0.1, 997, 2), 48000), -23.01, 0.1);
  // Short effects are one block over their length.
  EXPECT_NEAR(bramble::loudness::integrated(sine(0.1, 997, 0.1), 48000), -23.01, 0.3);
  // The low end counts for less, as the ear hears it.
  EXPECT_LT(bramble::loudness::integrated(sine(0.1, 40, 2), 48000), -25.0);
  // Silence after a phrase is gated out (a plain mean would read -27.8).
  std::vector<float> gappy = sine(0.1, 997, 1);
  gappy.resize(48000 * 3, 0.0f);
  EXPECT_NEAR(bramble::loudness::integrated(gappy, 48000), -23.01, 1.0);
}

// Every generated sound sits at its category's loudness and under the peak
// ceiling, so voices stay on top and nothing a child triggers is harsh.
TEST(Loudness, EveryGeneratedSoundSitsAtItsCategoryLevel) {
  const std::map<std::string, double> targets = {{"voice", -16},  {"cry", -18},      {"praise", -19}, {"effect", -22},
                                                 {"frequent", -25}, {"negative", -27}, {"music", -24}};
  const auto table = bramble::loudness::Table::read(std::string(BRAMBLE_CONTENT_DIR) + "/Sound/loudness.txt");
  const fs::path gen = BRAMBLE_GEN_CONTENT_DIR;
  ASSERT_TRUE(fs::is_directory(gen)) << "build the content first (target content)";
  std::size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(gen)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".ogg") continue;
    std::string resource = fs::relative(entry.path(), gen).replace_extension().generic_string();
    const auto* row = table.find(resource);
    ASSERT_NE(row, nullptr) << resource << " has no loudness category";
    ASSERT_TRUE(targets.count(row->category)) << resource << ": unknown category " << row->category;
    const std::vector<float> s = decodedMono(entry.path());
    EXPECT_LE(bramble::loudness::peakDb(s), -1.0) << resource;
    EXPECT_NEAR(bramble::loudness::integrated(s, 48000), targets.at(row->category), 2.0) << resource;
    ++checked;
  }
  EXPECT_GT(checked, 100u);
}

TEST(Loudness, ResourcesTakeTheirLongestMatchingCategory) {
  const auto table = bramble::loudness::Table::read(std::string(BRAMBLE_CONTENT_DIR) + "/Sound/loudness.txt");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Sound/Voice/Lobby/ko/title", "voice"}, {"Sound/Sfx/wrong", "negative"}, {"Sound/Sfx/whoosh", "effect"},
      {"Sound/Sfx/cheer", "praise"},           {"Sound/Music/lobby_bgm", "music"}, {"Sound/Music/jingle_success", "praise"}};
  for (const auto& [resource, category] : cases) {
    const auto* row = table.find(resource);
    ASSERT_NE(row, nullptr) << resource;
    EXPECT_EQ(row->category, category) << resource;
  }
  EXPECT_EQ(table.find("Art/Lobby/background"), nullptr);
}
