/*
 * Holds a chart sorted by beat beside a parallel list of results, and judges each note at most
 * once. Tick moves the clock and marks overdue notes as Miss, while TryClickNote marks tapped
 * ones. Both write the result before raising the event, so a handler already sees it through
 * ResultOf. SetNotes clears results and completion but leaves the clock alone.
 */
#include "app/kits/rhythm/RhythmGameBase.h"

#include <algorithm>
#include <cmath>

#include "app/tables/XmlManager.h"
#include "platform/core/Log.h"

namespace Nuvra::Module::Core {

std::vector<RhythmGame_Note> RhythmGameBase::ReadChart(const std::string& xmlFileName) {
  std::vector<RhythmGame_Note> chart;
  XmlManager::ReadXmlToList(xmlFileName, chart, [](const TableError& e) {
    plat::Log::error(std::string("RhythmGame: ") + e.what() + "; the note is left out");
  });
  return chart;
}

void RhythmGameBase::Load_Chaebo(const std::string& xmlFileName) { SetNotes(ReadChart(xmlFileName)); }

void RhythmGameBase::SetNotes(std::vector<RhythmGame_Note> chart) {
  // Stable, so notes at the same beat keep their chart order.
  std::stable_sort(chart.begin(), chart.end());
  notes = std::move(chart);
  results_.assign(notes.size(), ESuccessType::None);
  completeRaised_ = false;
}

// With the default thresholds and the clock at 4, a note at 4.1 is Perfect, 3.7 is Good and 3.4 is
// Miss; one at 3.55 is None, too late to tap but not yet missed.
RhythmGameBase::ESuccessType RhythmGameBase::GetNoteState(const RhythmGame_Note& note) const {
  const float x = note.CurBit() - CurBit;
  if (std::fabs(x) < perfectThresholdTime) return ESuccessType::Perfect;
  if (std::fabs(x) < goodThresholdTime) return ESuccessType::Good;
  if (x < -missThresholdTime) return ESuccessType::Miss;
  return ESuccessType::None;
}

void RhythmGameBase::Tick(float tickTime) {
  CurBit += tickTime;
  for (std::size_t i = notes.size(); i-- > 0;) {
    if (results_[i] != ESuccessType::None) continue;
    if (GetNoteState(notes[i]) != ESuccessType::Miss) continue;
    results_[i] = ESuccessType::Miss;
    noteStateChanged.raise(notes[i], ESuccessType::Miss);
  }
  if (!completeRaised_ && IsAllNoteComplete()) {
    completeRaised_ = true;
    complete.raise();
  }
}

bool RhythmGameBase::TryClickNote(int lineIndex) {
  const float window = ClickNoteThresholdTime();
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const RhythmGame_Note& note = notes[i];
    if (note.lineIndex != lineIndex) continue;
    const float d = note.CurBit() - CurBit;
    // Notes are sorted and share one sync, so once one lies beyond the window, the later ones do
    // too.
    if (d > window) return false;
    if (results_[i] != ESuccessType::None) continue;
    if (std::fabs(d) < window) {
      // The window equals the Good threshold, so the state here is Perfect or Good.
      const ESuccessType state = GetNoteState(note);
      results_[i] = state;
      noteStateChanged.raise(note, state);
      return true;
    }
  }
  return false;
}

bool RhythmGameBase::IsAllNoteComplete() const {
  if (notes.empty()) return true;
  return notes.back().CurBit() + missThresholdTime < CurBit;
}

}  // namespace Nuvra::Module::Core
