#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/kits/rhythm/RhythmGameBase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace plat {
class AudioSource;
}

namespace Nuvra::Module::Core {

// The rhythm game in a scene: owns the music, advances the core's clock with
// scaled frame time, places one note object per note along its lane and
// relays the judgements with the note's object.
class RhythmGame : public plat::Component {
 public:
  using ESuccessType = RhythmGameBase::ESuccessType;

  plat::Event<plat::SceneObject*, ESuccessType> noteStateChanged;
  plat::Event<> gameComplete;

  float distancePerBit = 5;
  plat::Ref<plat::AudioSource> music;
  plat::ObjectRef noteTemplate;
  // Per lane: the mark a note reaches at its effective time.
  std::vector<plat::ObjectRef> lineZeroTimePositions;
  std::unordered_map<const RhythmGame_Note*, plat::ObjectRef> noteObjDic;
  int bpm = 140;

  bool IsPlaying() const { return isPlaying_; }
  RhythmGameBase& rhythmGameBase() { return *base_; }
  const RhythmGameBase& rhythmGameBase() const { return *base_; }

  // Loads the chart, sets the shared sync and the tempo, and makes one note
  // object per note. The clock is not reset. Note objects of an earlier
  // chart are destroyed with it. A chart that cannot be read logs one error
  // line and keeps the present chart.
  void LoadChaebo(const std::string& xmlFileName, int bitPerMinute, float sync);
  // The same with a chart already read (charts made in code, dev scenes).
  // Notes after the end of the music's clip are left out, each with an error line.
  void LoadNotes(std::vector<RhythmGame_Note> chart, int bitPerMinute, float sync);
  void Play();
  // Freezes the clock; the music goes on.
  void Stop() { isPlaying_ = false; }
  void ClickLine(int lineIndex);

  // The note's object, or null.
  plat::SceneObject* NoteObject(const RhythmGame_Note& note) const;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void LoadChart(std::vector<RhythmGame_Note> chart, int bitPerMinute, float sync, const std::string& name);
  void MakeNoteObjects();
  void PlaceNotes();
  void OnNoteStateChanged(const RhythmGame_Note& note, ESuccessType state);

  std::unique_ptr<RhythmGameBase> base_ = std::make_unique<RhythmGameBase>();
  bool isPlaying_ = false;
  plat::Connections pauses_;
};

}  // namespace Nuvra::Module::Core
