#pragma once
#include "app/tables/IXmlReadableData.h"
#include "app/kits/rhythm/ENoteType.h"

namespace Nuvra::Module::Core {

// One note of a rhythm chart: its time in beats, kind and lane.
class RhythmGame_Note : public IXmlReadableData {
 public:
  float bit = 0;
  ENoteType type = ENoteType::SingleNote;
  int lineIndex = 0;

  // Shared by every note: the chart's offset from the music, in beats.
  static float sync;

  // The note's effective time: bit + sync.
  float CurBit() const { return bit + sync; }

  // A missing attribute takes its default ("bit" 0, "type" SingleNote,
  // "lineIndex" 0), and every "type" reads as SingleNote; a "bit" or
  // "lineIndex" that is not a number throws TableError naming it.
  void Initialize(const XmlAttributes& attributes) override;

  bool operator<(const RhythmGame_Note& other) const { return bit < other.bit; }

  static void ResetForTests() { sync = 0; }
};

}  // namespace Nuvra::Module::Core
