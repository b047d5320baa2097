// Checks the shipped content as a whole: every text and every voiced line
// exists in Korean and in English.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path contentDir() {
  const char* src = std::getenv("BRAMBLE_SOURCE_DIR");
  return fs::path(src ? src : ".") / "content";
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string part;
  while (std::getline(ss, part, '\t')) out.push_back(part);
  return out;
}

}  // namespace

TEST(Content, EveryVoicedLineHasKoreanAndEnglish) {
  int lines = 0;
  for (const auto& entry : fs::recursive_directory_iterator(contentDir())) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 10 || name.substr(name.size() - 10) != ".voice.tsv") continue;
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    std::vector<std::string> keys;
    while (std::getline(in, line)) {
      ++lineNo;
      if (line.empty() || line[0] == '#') continue;
      auto cols = splitTabs(line);
      const std::string where = entry.path().string() + ":" + std::to_string(lineNo);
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
  if (!fs::exists(words)) GTEST_SKIP() << "no word table yet";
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
