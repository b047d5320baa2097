/*
 * Checks the judging of notes against a beat clock, the reading of charts, and the scene component
 * that shows the notes and drives the clock. The core tests use RhythmGameBase alone: they put
 * CurBit where they want it or advance it with Tick, and read the verdicts a Recorder collected.
 * The chart tests write small XML files to a temporary folder and load them. The component tests
 * let RhythmGame move the clock from frame time, so beats follow from frames of 1/30 s and the
 * tempo, and they check that the core's events come out again with the note's scene object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "app/kits/rhythm/RhythmGame.h"
#include "app/kits/rhythm/RhythmGameBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Resources.h"
#include "tests/app/kits/KitsMotionFixture.h"

namespace kits_motion {
namespace {

using S = RhythmGameBase::ESuccessType;

RhythmGame_Note Note(float bit, int line = 0) {
  RhythmGame_Note n;
  n.bit = bit;
  n.lineIndex = line;
  return n;
}

// Keeps the beat and the verdict by value, so a test can read them without holding on to the note
// that was passed to the listener.
struct Judged {
  float bit;
  S state;
};

// Records every judgement of a core as (note bit, state).
struct Recorder {
  std::vector<Judged> seen;
  // The listener holds a pointer to this recorder, so the recorder must stay where it was built
  // and the core must raise nothing once it is gone. Declaring it right after the core, as the
  // tests do, keeps it alive through all their calls.
  explicit Recorder(RhythmGameBase& b) {
    b.noteStateChanged.add([this](const RhythmGame_Note& n, S s) { seen.push_back({n.bit, s}); });
  }
};

class RhythmCoreTest : public KitsMotionTest {};

TEST_F(RhythmCoreTest, TapWindowsAreStrictAtTheirEdges) {
  // Values chosen so that note - clock is exactly the float the window uses.
  struct Case {
    // The distance counts alike before and after the note: below 0.2 is Perfect, from 0.2 to below
    // 0.4 is Good, and from 0.4 on the tap finds nothing. One operand is 0 in each row, so the
    // subtraction cannot round a value across an edge.
    float bit, clock;
    bool found;
    S state;
  } cases[] = {
      {0.0f, 0.0f, true, S::Perfect},   {0.19f, 0.0f, true, S::Perfect}, {0.2f, 0.0f, true, S::Good},
      {0.0f, 0.2f, true, S::Good},      {0.39f, 0.0f, true, S::Good},    {0.4f, 0.0f, false, S::None},
      {0.0f, 0.4f, false, S::None},     {0.45f, 0.0f, false, S::None},   {0.0f, 0.45f, false, S::None},
  };
  for (const Case& c : cases) {
    // A fresh core for each case, because a note that has been judged would not be found again.
    RhythmGameBase b;
    Recorder rec(b);
    b.SetNotes({Note(c.bit)});
    b.CurBit = c.clock;
    EXPECT_EQ(b.TryClickNote(0), c.found) << "note " << c.bit << " clock " << c.clock;
    if (c.found) {
      ASSERT_EQ(rec.seen.size(), 1u);
      EXPECT_EQ(rec.seen[0].state, c.state) << "note " << c.bit << " clock " << c.clock;
    } else {
      EXPECT_TRUE(rec.seen.empty()) << "a tap on an empty lane is not a miss";
    }
  }
}

TEST_F(RhythmCoreTest, TapLooksOnlyAtItsLaneAndJudgesTheEarlierOfTwoNearNotes) {
  RhythmGameBase b;
  Recorder rec(b);
  // Given out of order on purpose. At clock 1.15 both notes of lane 0 are about 0.15 away, so the
  // order by beat decides and 1.0 wins; the note at 1.1 is nearer still but lies in lane 1.
  b.SetNotes({Note(1.3f, 0), Note(1.0f, 0), Note(1.1f, 1)});
  ASSERT_FLOAT_EQ(b.notes[0].bit, 1.0f) << "sorted by beat";
  b.CurBit = 1.15f;
  EXPECT_TRUE(b.TryClickNote(0));
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_FLOAT_EQ(rec.seen[0].bit, 1.0f);
  EXPECT_EQ(rec.seen[0].state, S::Perfect);
  EXPECT_FALSE(b.TryClickNote(2)) << "a lane without notes";
}

TEST_F(RhythmCoreTest, ANoteIsJudgedOnceSoTheScoreNeverPassesAllNotes) {
  RhythmGameBase b;
  Recorder rec(b);
  b.SetNotes({Note(1.0f), Note(1.3f)});
  b.CurBit = 1.0f;
  EXPECT_TRUE(b.TryClickNote(0));   // the first note, Perfect
  EXPECT_TRUE(b.TryClickNote(0));   // the second tap finds the next note (0.3 away), Good
  EXPECT_FALSE(b.TryClickNote(0));  // both judged: nothing left in the window
  ASSERT_EQ(rec.seen.size(), 2u);
  EXPECT_FLOAT_EQ(rec.seen[0].bit, 1.0f);
  EXPECT_EQ(rec.seen[0].state, S::Perfect);
  EXPECT_FLOAT_EQ(rec.seen[1].bit, 1.3f);
  EXPECT_EQ(rec.seen[1].state, S::Good);
  EXPECT_EQ(b.ResultOf(0), S::Perfect);
}

TEST_F(RhythmCoreTest, AMissIsReportedOnceJustPastHalfABeatAndNeverForATappedNote) {
  RhythmGameBase b;
  Recorder rec(b);
  int completes = 0;
  b.complete.add([&] { ++completes; });
  b.SetNotes({Note(0.0f), Note(0.25f, 1), Note(2.0f)});
  // The clock is put on the note at 0.25 to tap it and then set back to 0. The run below therefore
  // passes one note that was already judged and two that were not.
  b.CurBit = 0.25f;
  ASSERT_TRUE(b.TryClickNote(1));  // the note at 0.25, Perfect
  rec.seen.clear();
  b.CurBit = 0;
  // 0.5 has an exact float value, so the clock stands precisely on the limit; 0.01 more is needed
  // to make the note at beat 0 a miss.
  b.Tick(0.5f);
  EXPECT_TRUE(rec.seen.empty()) << "0.5 beats past is not yet a miss";
  b.Tick(0.01f);
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_FLOAT_EQ(rec.seen[0].bit, 0.0f);
  EXPECT_EQ(rec.seen[0].state, S::Miss);
  for (int i = 0; i < 10; ++i) b.Tick(0.1f);  // clock 1.51: the tapped note is far past too
  EXPECT_EQ(rec.seen.size(), 1u) << "no repeats, and no miss for the tapped note";
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(b.IsAllNoteComplete());

  // The last note, at beat 2, becomes a miss past 2.5. The same Tick also raises complete, since
  // no unjudged note remains.
  b.Tick(1.0f);  // 2.51: the last note is missed and the song is over
  ASSERT_EQ(rec.seen.size(), 2u);
  EXPECT_FLOAT_EQ(rec.seen[1].bit, 2.0f);
  EXPECT_TRUE(b.IsAllNoteComplete());
  EXPECT_EQ(completes, 1);
  b.Tick(1.0f);
  EXPECT_EQ(completes, 1) << "complete is raised once";
}

TEST_F(RhythmCoreTest, MissesOfOneTickComeLastNoteFirstAndSyncShiftsEveryNote) {
  RhythmGameBase b;
  Recorder rec(b);
  b.SetNotes({Note(0.0f), Note(0.5f), Note(1.0f)});
  // The effective beats become 1, 1.5 and 2, read through CurBit(), while the stored bit keeps its
  // chart value. That is why the misses below are reported as 1.0 and 0.5.
  b.SetSync(1.0f);
  EXPECT_FLOAT_EQ(b.notes[2].CurBit(), 2.0f);
  b.CurBit = 1.0f;
  EXPECT_TRUE(b.TryClickNote(0)) << "the note at beat 0 now sounds at beat 1";
  rec.seen.clear();
  b.CurBit = 0;
  // One long tick carries the clock past both remaining limits, 2.0 and 2.5, so two misses fall
  // into a single call and their order can be seen. The tapped note at beat 0 is not among them.
  b.Tick(3.0f);
  ASSERT_EQ(rec.seen.size(), 2u);
  EXPECT_FLOAT_EQ(rec.seen[0].bit, 1.0f);
  EXPECT_FLOAT_EQ(rec.seen[1].bit, 0.5f);
}

TEST_F(RhythmCoreTest, AnEmptyChartIsCompleteInsteadOfReadingANoteItDoesNotHave) {
  RhythmGameBase b;
  int completes = 0;
  b.complete.add([&] { ++completes; });
  EXPECT_TRUE(b.IsAllNoteComplete());
  EXPECT_FALSE(b.TryClickNote(0));
  b.Tick(0.1f);
  EXPECT_EQ(completes, 1);
}

// A chart resource in a folder of its own.
class RhythmChartTest : public KitsMotionTest {
 protected:
  // The process id in the name keeps test processes running at the same time from writing into, or
  // deleting, each other's charts.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("kits_motion_chart_" + std::to_string(::getpid()));
  RhythmChartTest() {
    std::filesystem::create_directories(root / "Xml");
    plat::Resources::setRoots({root});
  }
  ~RhythmChartTest() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, so it is closed at the end of the statement and the chart is
  // complete on disk before a test loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Xml" / (name + ".xml")) << text; }
};

TEST_F(RhythmChartTest, MissingAttributesTakeTheirDefaultsAndNotesWithUnreadableNumbersAreLeftOut) {
  // Rows count from 0 and an element's name does not matter: <n> is row 1. Rows 3 to 6 each hold
  // one unreadable number and are dropped, which leaves rows 0, 1, 2 and 7. Sorted by beat they
  // give 0, 1.25, 3.5 and 5, where row 2 has no bit and so starts at 0, and row 7 has no lineIndex
  // and so goes to lane 0.
  Write("song",
        "<data>\n"
        "  <note bit=\"3.5\" type=\"SingleNote\" lineIndex=\"2\"/>\n"
        "  <n bit=\"1.25\" type=\"DoubleNote\" lineIndex=\"1\"/>\n"
        "  <note lineIndex=\"3\"/>\n"
        "  <note bit=\"soon\" type=\"\" lineIndex=\"1\"/>\n"
        "  <note bit=\"2\" lineIndex=\"1.5\"/>\n"
        "  <note bit=\"\"/>\n"
        "  <note bit=\"4\" lineIndex=\"x\"/>\n"
        "  <note bit=\"5\"/>\n"
        "</data>\n");
  RhythmGameBase b;
  b.Load_Chaebo("song");
  struct Want {
    float bit;
    int line;
  } want[] = {{0, 3}, {1.25f, 1}, {3.5f, 2}, {5, 0}};
  ASSERT_EQ(b.notes.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_FLOAT_EQ(b.notes[i].bit, want[i].bit) << i;
    EXPECT_EQ(b.notes[i].lineIndex, want[i].line) << i;
    // This covers the row that says DoubleNote as well: it too comes out as SingleNote.
    EXPECT_EQ(b.notes[i].type, ENoteType::SingleNote) << i;
  }
  // One error line per note left out, naming the chart, the row and the attribute.
  for (const char* line : {"table \"song\", row 3, attribute \"bit\": not a number: \"soon\"",
                           "table \"song\", row 4, attribute \"lineIndex\": not a whole number: \"1.5\"",
                           "table \"song\", row 5, attribute \"bit\": not a number: \"\"",
                           "table \"song\", row 6, attribute \"lineIndex\": not a whole number: \"x\""})
    EXPECT_EQ(h.log().count(line), 1u) << line;
  EXPECT_EQ(h.log().count("the note is left out"), 4u);
}

TEST_F(RhythmChartTest, AChartThatCannotBeReadKeepsThePresentOne) {
  Write("good", "<data><note bit=\"1\"/><note bit=\"2\"/></data>");
  // Cut off inside an element, so the file exists but does not parse; "absent" below covers the
  // other failure, a file that is not there.
  Write("broken", "<data><note bit=\"1\"");
  plat::SceneObject* tmpl = world().createInactiveObject("Note");
  plat::SceneObject* mark = world().createObject("Mark");
  auto* game = world().createObject("Game")->add<RhythmGame>();
  game->noteTemplate = tmpl;
  game->lineZeroTimePositions = {mark};
  game->LoadChaebo("good", 120, 0);
  ASSERT_EQ(game->rhythmGameBase().notes.size(), 2u);
  game->LoadChaebo("broken", 90, 0.5f);
  game->LoadChaebo("absent", 90, 0.5f);
  EXPECT_EQ(game->rhythmGameBase().notes.size(), 2u);
  // The tempo passed with a failed load is dropped too. Taking 90 while keeping the old notes
  // would play the old chart at the wrong speed.
  EXPECT_EQ(game->bpm, 120);
  EXPECT_EQ(h.log().count("RhythmGame: cannot load the chart"), 2u);
  EXPECT_EQ(game->noteObjDic.size(), 2u);
}

// The scene component with a template, three lanes and a silent song.
class RhythmGameComponentTest : public KitsMotionTest {
 protected:
  // Declared ahead of the other members so that it exists before the constructor adds an
  // AudioSource to the world.
  plat::AudioSystem audio{world()};
  plat::SceneObject* tmpl = nullptr;
  std::vector<plat::SceneObject*> marks;
  RhythmGame* game = nullptr;
  plat::AudioSource* music = nullptr;
  std::vector<std::pair<plat::SceneObject*, S>> relayed;
  int completes = 0;

  RhythmGameComponentTest() {
    tmpl = world().createInactiveObject("NoteTemplate");
    tmpl->add<plat::Sprite>(Solid(50, 50));
    for (int i = 0; i < 3; ++i) {
      plat::SceneObject* m = world().createObject("Mark" + std::to_string(i));
      // The marks stand at x = -3, 0 and 3, all at y = -3, the height a note reaches on its own
      // beat.
      m->setPosition({-3.0f + 3.0f * i, -3, 0});
      marks.push_back(m);
    }
    plat::SceneObject* g = world().createObject("Game");
    music = g->add<plat::AudioSource>();
    // The length matters although nothing is heard: 60 s together with the tempo gives the last
    // beat a note may have.
    music->setClip(plat::AudioClip::silence("song", 60));
    game = g->add<RhythmGame>();
    game->music = music;
    game->noteTemplate = tmpl;
    game->lineZeroTimePositions = {marks[0], marks[1], marks[2]};
    game->noteStateChanged.add([this](plat::SceneObject* o, S s) { relayed.emplace_back(o, s); });
    game->gameComplete.add([this] { ++completes; });
  }
};

TEST_F(RhythmGameComponentTest, AwakeLineAndOneActiveCopyPerNoteOnItsLane) {
  EXPECT_TRUE(h.log().contains("Awake : "));
  // After sorting by beat the lanes read 0, 1, 2, 7, so notes[3] is the one on a lane without a
  // mark.
  game->LoadNotes({Note(2, 1), Note(1, 0), Note(3, 2), Note(4, 7)}, 120, 0);
  const auto& notes = game->rhythmGameBase().notes;
  ASSERT_EQ(game->noteObjDic.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    plat::SceneObject* o = game->NoteObject(notes[i]);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o, tmpl);
    EXPECT_TRUE(o->activeSelf());
    // With the clock at 0 a note stands 5 units above its mark for each beat still to come: beat 2
    // on lane 1 is at -3 + 10 = 7.
    const plat::Vec3 want = marks[notes[i].lineIndex]->position() + plat::Vec3(0, notes[i].bit * 5, 0);
    EXPECT_NEAR(o->position().x, want.x, 1e-4f);
    EXPECT_NEAR(o->position().y, want.y, 1e-4f);
  }
  EXPECT_FALSE(game->NoteObject(notes[3])->activeSelf()) << "a lane without a mark is not shown";
  EXPECT_TRUE(h.log().contains("names lane 7"));
  EXPECT_FALSE(tmpl->activeSelf());
}

TEST_F(RhythmGameComponentTest, ClockFollowsScaledTimeAtTheTempoAndNotesComeDown) {
  game->LoadNotes({Note(4, 0)}, 120, 0);
  h.stepFrames(3);
  EXPECT_FLOAT_EQ(game->rhythmGameBase().CurBit, 0) << "not playing yet";
  game->Play();
  EXPECT_TRUE(game->IsPlaying());
  EXPECT_TRUE(music->isPlaying());
  h.stepFrames(30);  // one second at 120 bpm: two beats
  EXPECT_NEAR(game->rhythmGameBase().CurBit, 2.0f, 1e-3f);
  plat::SceneObject* o = game->NoteObject(game->rhythmGameBase().notes[0]);
  EXPECT_NEAR(o->position().y, -3 + (4 - 2) * 5.0f, 1e-2f);
  // At time scale 0 frames still run but no scaled time passes, so the beat must hold even though
  // the game is playing.
  world().time.timeScale = 0;
  h.stepFrames(10);
  EXPECT_NEAR(game->rhythmGameBase().CurBit, 2.0f, 1e-3f);
  world().time.timeScale = 1;
  game->Stop();
  h.stepFrames(10);
  EXPECT_NEAR(game->rhythmGameBase().CurBit, 2.0f, 1e-3f);
  EXPECT_TRUE(music->isPlaying()) << "Stop leaves the music alone";
}

TEST_F(RhythmGameComponentTest, JudgementsAreRelayedWithTheObjectAndTheSongEndsOnce) {
  game->LoadNotes({Note(1, 0), Note(1, 1), Note(2, 2)}, 60, 0);
  const auto& notes = game->rhythmGameBase().notes;
  plat::SceneObject* hit = game->NoteObject(notes[0]);
  plat::SceneObject* missed = game->NoteObject(notes[1]);
  game->Play();
  h.stepFrames(30);  // 60 bpm: beat 1
  // Two notes share beat 1, so the lane is read from the note itself; the test then does not
  // depend on which of the two is sorted first.
  game->ClickLine(notes[0].lineIndex);
  ASSERT_EQ(relayed.size(), 1u);
  EXPECT_EQ(relayed[0].first, hit);
  EXPECT_EQ(relayed[0].second, S::Perfect);
  EXPECT_FALSE(hit->activeSelf()) << "a hit note is hidden";
  // Three more seconds at 60 bpm bring the clock well past 1.5 and 2.5, where the two remaining
  // notes become misses. The end therefore comes from the last judgement, long before the 60 s
  // clip is over.
  h.stepFrames(90);  // beat 4: everything passed
  ASSERT_EQ(relayed.size(), 3u);
  EXPECT_EQ(relayed[1].second, S::Miss);
  EXPECT_EQ(relayed[2].second, S::Miss);
  EXPECT_TRUE(missed->activeSelf()) << "a missed note goes on below its mark";
  EXPECT_EQ(completes, 1);
  const float frozen = game->rhythmGameBase().CurBit;
  h.stepFrames(30);
  EXPECT_FLOAT_EQ(game->rhythmGameBase().CurBit, frozen) << "the clock stops with the song";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(relayed.size(), 3u);
}

// The song lasts 60 s: at 120 bpm its last beat is 120.
TEST_F(RhythmGameComponentTest, NotesAfterTheSongsEndAreLeftOutAndTheRestPlaysToTheEnd) {
  game->LoadNotes({Note(1, 0), Note(2, 1), Note(119.5f, 2), Note(121, 0), Note(5000, 1)}, 120, 0);
  const auto& notes = game->rhythmGameBase().notes;
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_FLOAT_EQ(notes.back().bit, 119.5f);
  EXPECT_EQ(game->noteObjDic.size(), 3u);
  EXPECT_TRUE(h.log().contains("the note at beat 121 on lane 0 comes after the end of the song (beat 120.0); it is left out"));
  EXPECT_TRUE(h.log().contains("the note at beat 5000 on lane 1 comes after the end of the song"));
  game->Play();
  // The last note kept becomes a miss just past beat 120, which is the moment the clip ends. The
  // clock has to run on a little beyond the music, here to at most beat 121, or the end would
  // never be raised.
  h.stepSeconds(60.5f);
  EXPECT_EQ(completes, 1) << "the dance ends with its song";
}

TEST_F(RhythmGameComponentTest, TheAppsPauseAndResumeReachTheMusicWhileEnabled) {
  game->LoadNotes({Note(8, 0)}, 120, 0);
  game->Play();
  h.stepFrames(2);
  // The pause events are static, so raising them stands in for the app and reaches the game
  // through its own subscription, with no call on the game itself.
  GameManager::onPaused.raise();
  EXPECT_TRUE(music->isPaused());
  GameManager::onResumed.raise();
  EXPECT_FALSE(music->isPaused());
  EXPECT_TRUE(music->isPlaying());
  game->setEnabled(false);
  // The music is playing again after the resume above, so it would be paused here if the
  // subscription had survived the disabling.
  GameManager::onPaused.raise();
  EXPECT_FALSE(music->isPaused()) << "a disabled game no longer listens";
}

}  // namespace
}  // namespace kits_motion
