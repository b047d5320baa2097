/*
 * Ties the note logic in base_ to the scene: it loads a chart, makes one object per note, advances
 * the beat each frame and moves the objects towards their lane marks. The objects are found by the
 * address of their note inside base_->notes, so a new chart needs a new set of them. Hits and
 * completion come back as events from base_ and are passed on to this component's own listeners.
 * Loading does not start anything; the beat advances only after Play.
 */
#include "app/kits/rhythm/RhythmGame.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/GameManager.h"
#include "app/tables/XmlManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneError.h"

namespace Nuvra::Module::Core {

void RhythmGame::onCreate() {
  char line[64];
  std::snprintf(line, sizeof line, "Awake : %g", world().time.unscaledTime);
  plat::Log::info(line);
  base_->noteStateChanged.add([this](const RhythmGame_Note& n, ESuccessType s) { OnNoteStateChanged(n, s); });
  base_->complete.add([this] { gameComplete.raise(); });
}

void RhythmGame::onEnable() {
  pauses_ += GameManager::onPaused.connect([this] {
    if (plat::AudioSource* m = music.get()) m->pause();
  });
  pauses_ += GameManager::onResumed.connect([this] {
    if (plat::AudioSource* m = music.get()) m->unpause();
  });
}

// Drops both subscriptions made in onEnable, whose handlers capture this component.
void RhythmGame::onDisable() { pauses_.reset(); }

// A chart that cannot be read leaves the notes already loaded as they were. An empty one is
// reported but still loaded, replacing them.
void RhythmGame::LoadChaebo(const std::string& xmlFileName, int bitPerMinute, float sync) {
  std::vector<RhythmGame_Note> chart;
  try {
    chart = RhythmGameBase::ReadChart(xmlFileName);
  } catch (const std::exception& e) {
    plat::Log::error("RhythmGame: cannot load the chart \"" + xmlFileName + "\": " + e.what());
    return;
  }
  if (chart.empty()) plat::Log::error("RhythmGame: the chart \"" + xmlFileName + "\" has no notes");
  LoadChart(std::move(chart), bitPerMinute, sync, xmlFileName);
}

void RhythmGame::LoadNotes(std::vector<RhythmGame_Note> chart, int bitPerMinute, float sync) {
  LoadChart(std::move(chart), bitPerMinute, sync, "");
}

void RhythmGame::LoadChart(std::vector<RhythmGame_Note> chart, int bitPerMinute, float sync, const std::string& name) {
  base_->SetSync(sync);
  bpm = bitPerMinute;
  // A note after the song's end would hold the dance long after the music
  // stopped (or for ever), so it is left out.
  const plat::AudioSource* song = music.get();
  const float songSeconds = song ? song->length() : 0.0f;
  if (songSeconds > 0 && bitPerMinute > 0) {
    // A song of 120 seconds at 100 beats per minute ends at beat 200; a note exactly on that beat
    // is kept. Without a known song length or a positive tempo there is no last beat, and no note
    // is left out.
    const float lastBeat = songSeconds * static_cast<float>(bitPerMinute) / 60.0f;
    std::erase_if(chart, [&](const RhythmGame_Note& note) {
      if (note.CurBit() <= lastBeat) return false;
      char line[160];
      std::snprintf(line, sizeof line, "the note at beat %g on lane %d comes after the end of the song (beat %.1f)",
                    static_cast<double>(note.bit), note.lineIndex, static_cast<double>(lastBeat));
      plat::Log::error("RhythmGame: " + (name.empty() ? std::string() : "chart \"" + name + "\": ") + line +
                       "; it is left out");
      return true;
    });
  }
  base_->SetNotes(std::move(chart));
  // Must follow SetNotes at once, since the old objects are keyed by notes that have just been
  // replaced.
  MakeNoteObjects();
}

// Clears the previous objects before checking the template, so a missing template leaves no notes
// on screen. Notes on a lane without a mark are reported but stay in the chart.
void RhythmGame::MakeNoteObjects() {
  for (auto& entry : noteObjDic)
    if (plat::SceneObject* o = entry.second.get()) world().destroy(o);
  noteObjDic.clear();
  const int lanes = static_cast<int>(lineZeroTimePositions.size());
  for (const RhythmGame_Note& note : base_->notes)
    if (note.lineIndex < 0 || note.lineIndex >= lanes)
      plat::Log::error("RhythmGame: a note at beat " + std::to_string(note.bit) + " names lane " +
                       std::to_string(note.lineIndex) + ", which has no mark; it is not shown");
  plat::SceneObject* tmpl = noteTemplate.get();
  if (!tmpl) {
    plat::Log::error("RhythmGame: no note template");
    return;
  }
  noteObjDic.reserve(base_->notes.size());
  for (const RhythmGame_Note& note : base_->notes) {
    plat::SceneObject* copy = nullptr;
    try {
      copy = plat::copyObject(*tmpl, &object());
    } catch (const plat::SceneError& e) {
      plat::Log::error(std::string("RhythmGame: cannot copy the note template: ") + e.what());
      return;
    }
    // A note without a mark still gets its object, only inactive, so NoteObject can find one for
    // it too.
    const bool shown = note.lineIndex >= 0 && note.lineIndex < lanes;
    copy->setActive(shown);
    noteObjDic.emplace(&note, plat::ObjectRef(copy));
  }
  PlaceNotes();
}

void RhythmGame::Play() {
  isPlaying_ = true;
  if (plat::AudioSource* m = music.get()) m->play();
}

void RhythmGame::ClickLine(int lineIndex) { base_->TryClickNote(lineIndex); }

// The note must be the element of base_->notes itself; an equal copy has another address and gives
// null.
plat::SceneObject* RhythmGame::NoteObject(const RhythmGame_Note& note) const {
  auto it = noteObjDic.find(&note);
  return it == noteObjDic.end() ? nullptr : it->second.get();
}

void RhythmGame::onFrame() {
  if (!isPlaying_ || base_->IsCompleteRaised()) return;
  // Turns seconds into beats: half a second at 120 beats per minute is one beat.
  base_->Tick(world().time.deltaTime * static_cast<float>(bpm) / 60.0f);
  PlaceNotes();
}

void RhythmGame::PlaceNotes() {
  const int lanes = static_cast<int>(lineZeroTimePositions.size());
  const float now = base_->CurBit;
  for (const RhythmGame_Note& note : base_->notes) {
    if (note.lineIndex < 0 || note.lineIndex >= lanes) continue;
    plat::SceneObject* mark = lineZeroTimePositions[static_cast<std::size_t>(note.lineIndex)].get();
    plat::SceneObject* obj = NoteObject(note);
    if (!mark || !obj) continue;
    // The height above the mark is the beats still to go times the spacing. At beat 6, a note on
    // beat 8 with a spacing of 1.5 is 3 units above its mark; it reaches the mark on its beat and
    // sinks below it afterwards.
    obj->setPosition(mark->position() + plat::Vec3(0, (note.CurBit() - now) * distancePerBit, 0));
  }
}

void RhythmGame::OnNoteStateChanged(const RhythmGame_Note& note, ESuccessType state) {
  plat::SceneObject* obj = NoteObject(note);
  // Raised before the note is hidden, so listeners can still use the object where it stands, for
  // instance to show an effect there. It is looked up again afterwards because a listener may have
  // removed it. States other than Perfect and Good leave the note visible.
  noteStateChanged.raise(obj, state);
  if (state == ESuccessType::Perfect || state == ESuccessType::Good)
    if (plat::SceneObject* o = NoteObject(note)) o->setActive(false);
}

}  // namespace Nuvra::Module::Core
