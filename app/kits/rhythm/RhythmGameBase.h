#pragma once
#include <string>
#include <vector>

#include "app/kits/rhythm/RhythmGame_Note.h"
#include "platform/core/Event.h"

namespace Nuvra::Module::Core {

// The engine-free core of the rhythm game: the chart, the musical clock in
// beats and the judgement of taps and passed notes.
class RhythmGameBase {
 public:
  enum class ESuccessType { None = 0, Perfect = 1, Good = 2, Miss = 3 };

  // Sorted by bit; kept whole for the song (completion reads the last note).
  std::vector<RhythmGame_Note> notes;
  float CurBit = 0;
  float perfectThresholdTime = 0.2f;
  float goodThresholdTime = 0.4f;
  float missThresholdTime = 0.5f;

  plat::Event<const RhythmGame_Note&, ESuccessType> noteStateChanged;
  plat::Event<> complete;

  // The tap window, in beats.
  float ClickNoteThresholdTime() const { return goodThresholdTime; }

  // Replaces the chart with "Xml/" + xmlFileName, sorted by bit. A chart that
  // cannot be read leaves the present one as it was and throws TableError; a
  // note whose numbers do not parse is left out with an error line.
  void Load_Chaebo(const std::string& xmlFileName);
  // The notes of a chart in file order, read as Load_Chaebo reads them.
  static std::vector<RhythmGame_Note> ReadChart(const std::string& xmlFileName);
  // Replaces the chart from notes already read (sorted here).
  void SetNotes(std::vector<RhythmGame_Note> chart);
  void SetSync(float sync) { RhythmGame_Note::sync = sync; }

  // Advances the clock; reports every note that just passed the miss window
  // (once per note, and never a note a tap already judged), last note
  // first; then raises complete in the tick that finishes the song.
  void Tick(float tickTime);
  // Judges the nearest unjudged note of the lane within the tap window.
  bool TryClickNote(int lineIndex);
  // The last note lies more than the miss window behind the clock. An empty
  // chart has nothing left to play, so it counts as complete.
  bool IsAllNoteComplete() const;
  // complete has been raised for the present chart.
  bool IsCompleteRaised() const { return completeRaised_; }

  ESuccessType GetNoteState(const RhythmGame_Note& note) const;
  // The judgement a note received, None while it has none.
  ESuccessType ResultOf(std::size_t noteIndex) const { return results_[noteIndex]; }

 private:
  // One per note: a judged note is never judged again.
  std::vector<ESuccessType> results_;
  bool completeRaised_ = false;
};

}  // namespace Nuvra::Module::Core
