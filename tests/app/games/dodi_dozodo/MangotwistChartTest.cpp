// The dance charts against the note list the song is synthesised from: every
// note, played with the stage's sync, falls on a beat where the lead starts a note;
// and the chart the stage plays is one a small child can follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tables/XmlManager.h"
#include "app/games/dodi_dozodo/DodiDozodo_RhythmGame.h"
#include "app/kits/rhythm/RhythmGame_Note.h"
#include "platform/scene/Resources.h"
#include "tests/testkit/app/ShellTest.h"

namespace {

namespace fs = std::filesystem;
using namespace Nuvra::Module::Core;

// <build>/tests/<program> -> <build>/tools/synth/bramble-synth
fs::path Synth() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "tools" / "synth" / "bramble-synth";
}

// Start beats of the song's lead, from the synthesiser's own reading of the file.
std::vector<double> LeadBeats() {
  const fs::path song = testkit::sourceDir() / "content" / "Sound" / "Music" / "mangotwist.song";
  const std::string cmd = "'" + Synth().string() + "' notes '" + song.string() + "' lead";
  std::vector<double> beats;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return beats;
  char line[256];
  while (std::fgets(line, sizeof line, p)) beats.push_back(std::strtod(line, nullptr));
  pclose(p);
  return beats;
}

class MangotwistChartTest : public testkit::ShellTest {
 protected:
  MangotwistChartTest() { plat::Resources::setRoots(plat::Resources::defaultRoots()); }
  static std::vector<RhythmGame_Note> Chart(const std::string& name) {
    std::vector<RhythmGame_Note> chart;
    XmlManager::ReadXmlToList(name, chart);
    return chart;
  }
};

// Both charts, the one the stage plays and the harder one beside it.
TEST_F(MangotwistChartTest, EveryNoteFallsOnAStartOfTheLeadAtTheStagesSync) {
  std::error_code ec;
  if (Synth().empty() || !fs::exists(Synth(), ec)) GTEST_SKIP() << "the synthesiser is not built";
  const std::vector<double> lead = LeadBeats();
  ASSERT_GT(lead.size(), 20u);
  std::set<long> leadStarts;
  for (double b : lead) leadStarts.insert(std::lround(b * 4));  // quarter beats

  const Bramblecove::DodiDozodo_RhythmGame stage;
  EXPECT_EQ(stage.targetBpm, 140);
  for (const std::string& name : {stage.xmlChaeboFileName, std::string("chaebo_mangotwist")}) {
    SCOPED_TRACE(name);
    const std::vector<RhythmGame_Note> chart = Chart(name);
    ASSERT_FALSE(chart.empty());
    float last = -1;
    std::set<int> lanes;
    for (const RhythmGame_Note& n : chart) {
      SCOPED_TRACE(testing::Message() << "note at bit " << n.bit);
      const double due = n.bit + stage.sync;
      EXPECT_NEAR(due * 4, std::round(due * 4), 1e-4);
      EXPECT_EQ(leadStarts.count(std::lround(due * 4)), 1u) << "no lead note starts at beat " << due;
      EXPECT_GT(n.bit, last) << "in order, one note at a time";
      EXPECT_GE(n.lineIndex, 0);
      EXPECT_LT(n.lineIndex, 4);
      last = n.bit;
      lanes.insert(n.lineIndex);
    }
    EXPECT_EQ(lanes.size(), 4u) << "every friend dances";
    EXPECT_LE(chart.back().bit + stage.sync, lead.back()) << "the chart ends with the song";
  }
}

// What makes the stage's chart easy for a small child: few notes, on whole beats,
// mostly two friends side by side, and a new friend only after a bar's rest.
TEST_F(MangotwistChartTest, TheStagesChartIsEasy) {
  const Bramblecove::DodiDozodo_RhythmGame stage;
  const std::vector<RhythmGame_Note> chart = Chart(stage.xmlChaeboFileName);
  ASSERT_GE(chart.size(), 10u);
  const double secondsPerBeat = 60.0 / stage.targetBpm;
  const double span = (chart.back().bit - chart.front().bit) * secondsPerBeat;
  EXPECT_LE((chart.size() - 1) / span, 1.0) << "notes a second";

  int laneCount[4] = {};
  for (const RhythmGame_Note& n : chart) {
    const double due = n.bit + stage.sync;
    EXPECT_NEAR(due, std::round(due), 1e-4) << "on a whole beat";
    if (n.lineIndex >= 0 && n.lineIndex < 4) ++laneCount[n.lineIndex];
  }
  int bestPair = 0;
  for (int l = 0; l < 3; ++l) bestPair = std::max(bestPair, laneCount[l] + laneCount[l + 1]);
  EXPECT_GE(bestPair * 4, static_cast<int>(chart.size()) * 3) << "three notes in four on two neighbouring lanes";

  constexpr float kBar = 4;
  for (std::size_t i = 1; i < chart.size(); ++i) {
    const RhythmGame_Note& a = chart[i - 1];
    const RhythmGame_Note& b = chart[i];
    SCOPED_TRACE(testing::Message() << "notes at bits " << a.bit << " and " << b.bit);
    EXPECT_GE(b.bit - a.bit, 1.0f) << "a beat at least between two notes";
    if (a.lineIndex != b.lineIndex) {
      EXPECT_GE(b.bit - a.bit, kBar) << "a bar before a new friend";
      EXPECT_EQ(std::abs(a.lineIndex - b.lineIndex), 1) << "the next friend stands beside the last";
    }
  }
}

}  // namespace
