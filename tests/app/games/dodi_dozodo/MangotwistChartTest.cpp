// The dance chart against the note list the song is synthesised from: every
// note, played with the stage's sync, falls on a beat where the lead starts a note.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/XmlManager.h"
#include "app/games/dodi_dozodo/DodiDozodo_RhythmGame.h"
#include "app/kits/RhythmGame_Note.h"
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

class MangotwistChartTest : public testkit::ShellTest {};

TEST_F(MangotwistChartTest, EveryNoteFallsOnAStartOfTheLeadAtTheStagesSync) {
  std::error_code ec;
  if (Synth().empty() || !fs::exists(Synth(), ec)) GTEST_SKIP() << "the synthesiser is not built";
  const std::vector<double> lead = LeadBeats();
  ASSERT_GT(lead.size(), 20u);
  std::set<long> leadStarts;
  for (double b : lead) leadStarts.insert(std::lround(b * 4));  // quarter beats

  plat::Resources::setRoots(plat::Resources::defaultRoots());
  const Bramblecove::DodiDozodo_RhythmGame stage;
  std::vector<RhythmGame_Note> chart;
  XmlManager::ReadXmlToList(stage.xmlChaeboFileName, chart);
  ASSERT_FALSE(chart.empty());
  EXPECT_EQ(stage.targetBpm, 140);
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

}  // namespace
