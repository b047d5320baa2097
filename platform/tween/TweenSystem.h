#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace plat {

// What a tween writes each step.
enum class TweenProperty : std::uint8_t {
  None,           // no value: a timed call
  Position,       // world position
  LocalPosition,
  Rotation,       // world z rotation, degrees
  LocalRotation,  // local z rotation, degrees
  LocalScale,
  Custom,         // a getter/setter pair bound to an object or component
};

// How the value moves between start and end.
enum class TweenShape : std::uint8_t {
  Lerp,   // eased from the start value to the end value
  Jump,   // Lerp plus `count` arcs of height `amount` on y
  Punch,  // swings by `to` and back, `count` times, dying away; added to the value
  Shake,  // random offsets up to `to`, `count` per second; added to the value
};

// Channel mask bits for TweenDef::mask.
constexpr std::uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisW = 8;

using TweenGetter = InlineFunction<void(void* target, float* out)>;
using TweenSetter = InlineFunction<void(void* target, const float* value)>;

// Everything a tween is made from; the factory functions in Tweens.h fill it.
struct TweenDef {
  TweenProperty property = TweenProperty::None;
  TweenShape shape = TweenShape::Lerp;
  // The tween reads and writes this object or component and stops when it is gone.
  const SceneObject* object = nullptr;
  const Component* component = nullptr;
  float to[4] = {0, 0, 0, 0};
  std::uint8_t channels = 3;
  std::uint8_t mask = kAxisX | kAxisY | kAxisZ;
  float duration = 0;
  float amount = 0;         // jump height
  int count = 1;            // jumps, punch swings, shake changes per second
  float elasticity = 1;     // punch: 0 never swings back past the start, 1 swings back fully
  float randomness = 90;    // shake: degrees a new direction may turn away from straight back
  bool fadeOut = true;      // shake: offsets shrink towards the end
  TweenGetter get;          // Custom: target is the Component* or SceneObject*
  TweenSetter set;
};

struct TweenCapacity {
  std::size_t tweens = 1250;
  std::size_t sequences = 312;
  std::size_t itemsPerSequence = 16;
};

// The tween pool of one world, stepped after the components' frame and the
// step sequences, with the world's scaled frame time (or the unscaled time
// for tweens that ask for it). Registers itself as a system and as the
// world's service for as long as it lives.
class TweenSystem : public WorldSystem {
 public:
  explicit TweenSystem(World& world, TweenCapacity capacity = {});
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The system of the current world, or none.
  static TweenSystem* current();
  static TweenSystem* of(const World& world);

  World& world() const { return *world_; }
  // Grows the reserved pool; never shrinks it.
  void reserve(TweenCapacity capacity);
  TweenCapacity capacity() const { return capacity_; }

  Tween create(TweenDef&& spec);
  TweenSequence createSequence();

  // Group operations on running tweens and sequences (not on tweens inside a
  // sequence: those follow their sequence). Each returns how many it touched.
  int kill(const TweenTag& tag, bool complete = false);
  int pause(const TweenTag& tag);
  int play(const TweenTag& tag);
  int restart(const TweenTag& tag);
  int killAll(bool complete = false);
  int countTagged(const TweenTag& tag) const;

  std::size_t liveTweens() const { return liveTweens_; }
  std::size_t liveSequences() const { return liveSequences_; }

  void afterFrame(World& world) override;

  // --- handle operations (see Tween.h)
  void setDelay(TweenKey k, float seconds);
  void setLoops(TweenKey k, int count, LoopType type);
  void setTag(TweenKey k, const TweenTag& tag);
  void setUnscaled(TweenKey k, bool unscaled);
  void setLink(TweenKey k, const SceneObject* obj);
  void setOnComplete(TweenKey k, TweenCallback cb);
  void setOnStepComplete(TweenKey k, TweenCallback cb);
  void setOnKill(TweenKey k, TweenCallback cb);
  void setEase(TweenKey k, Ease e);
  void setRelative(TweenKey k, bool on);
  void kill(TweenKey k, bool complete);
  void pause(TweenKey k);
  void play(TweenKey k);
  void restart(TweenKey k);
  bool isActive(TweenKey k) const;
  bool isPlaying(TweenKey k) const;
  int completedLoops(TweenKey k) const;
  void append(TweenKey seq, TweenKey tween);
  void join(TweenKey seq, TweenKey tween);
  void insert(TweenKey seq, float at, TweenKey tween);
  void appendInterval(TweenKey seq, float seconds);
  void insertCallback(TweenKey seq, float at, TweenCallback cb, bool atEnd);
  float duration(TweenKey seq) const;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  // Lost: its object or component is gone. Gone: a callback killed it.
  enum class Status { Running, Ended, Lost, Gone };

  struct StoredTag {
    TweenTag::Kind kind = TweenTag::Kind::None;
    SlotId id;
    std::uint32_t text = 0;
  };
  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };
  // One tween. Everything a plain step reads sits in the first two cache
  // lines (flags, clock and target; then start and change); callbacks live
  // apart in TweenCold.
  struct alignas(64) TweenSlot {
    std::uint32_t generation = 0;
    bool live = false, paused = false, started = false, inLoops = false;
    bool unscaled = false, hasTarget = false, targetIsComponent = false;
    bool plainStep = false;  // an eased move or scale of a whole vector: the short path
    TweenProperty property = TweenProperty::None;
    TweenShape shape = TweenShape::Lerp;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    std::uint32_t sequence = kNone;  // owning sequence, if any
    std::int32_t loops = 1;          // -1: endless
    float duration = 0;
    float delay = 0;
    double loopTime = 0;  // seconds into the current loop (top-level tweens)
    std::int64_t loopsDone = 0;
    SlotId target;
    ObjectId link;
    // second line
    float from[4] = {}, change[4] = {};
    double invDuration = 0;
    double elapsed = 0;  // seconds of delay waited
    std::uint8_t channels = 0, mask = 0;
    bool relative = false;
    bool fullMask = false;  // every channel is written: no read-back needed
    bool fadeOut = true;
  };
  // What only relative starts, jumps, punches and shakes need, and the tag:
  // kept out of TweenSlot so a step streams through two lines per tween.
  struct TweenExtra {
    float to[4] = {};
    float offset[4] = {};  // punch and shake: what was added last step
    float segFrom[2] = {}, segTo[2] = {};
    std::int64_t segment = -1;
    float angle = 0;
    float amount = 0, elasticity = 1, randomness = 90;
    std::int32_t count = 1;
    StoredTag tag;
  };
  struct TweenCold {
    TweenCallback onComplete, onStep, onKill;
    TweenGetter get;
    TweenSetter set;
  };
  // Small, so a step scans a sequence's items in a line or two; the
  // callbacks sit apart in SeqSlot::callbacks.
  struct SeqItem {
    float start = 0, span = 0;
    std::uint32_t tween = kNone;     // kNone: a callback
    std::uint16_t callback = 0;      // index into SeqSlot::callbacks
    bool completed = false;          // the tween's onComplete ran in this loop
  };
  struct SeqSlot {
    std::uint32_t generation = 0;
    bool live = false, started = false, paused = false, unscaled = false;
    LoopType loopType = LoopType::Restart;
    std::int32_t loops = 1;
    std::int64_t loopsDone = 0;
    float delay = 0, end = 0, lastStart = 0;
    double elapsed = 0;
    double pos = -1;  // time within the current loop reached so far; -1 before its start
    ObjectId link;
    StoredTag tag;
    std::vector<SeqItem> items;
    std::vector<TweenCallback> callbacks;
    TweenCallback onComplete, onStep, onKill;
  };

  TweenSlot* tweenSlot(TweenKey k);
  const TweenSlot* tweenSlot(TweenKey k) const;
  SeqSlot* seqSlot(TweenKey k);
  const SeqSlot* seqSlot(TweenKey k) const;
  bool aliveTween(std::uint32_t i, std::uint32_t gen) const { return tweens_[i].live && tweens_[i].generation == gen; }
  bool aliveSeq(std::uint32_t i, std::uint32_t gen) const { return seqs_[i].live && seqs_[i].generation == gen; }
  std::uint32_t internText(std::string_view text);
  bool findText(std::string_view text, std::uint32_t& out) const;
  StoredTag store(const TweenTag& tag);
  bool matches(const StoredTag& stored, const TweenTag& query, std::uint32_t queryText) const;
  void* resolveTarget(const TweenSlot& s) const;
  bool linkGone(ObjectId link) const;

  void readValue(std::uint32_t i, void* target, float* out);
  void writeValue(std::uint32_t i, void* target, const float* v, std::uint8_t mask);
  void captureStart(std::uint32_t i, void* target);
  void applyShape(std::uint32_t i, void* target, std::int64_t loop, float u);
  void shakeOffset(std::uint32_t i, std::int64_t loop, float u, float* out);
  // Evaluates tween i at time t after its delay: start capture, value, loop
  // callbacks. Ended: its last loop is over.
  Status evaluate(std::uint32_t i, double t);
  Status evaluateLoop(std::uint32_t i, std::int64_t loop, float u, bool ended);
  void stepTween(std::uint32_t i, float dt);
  void finishTween(std::uint32_t i);
  void killTween(std::uint32_t i, bool complete);
  void releaseTween(std::uint32_t i);
  void restartTween(std::uint32_t i);

  void lockSequence(SeqSlot& s);
  void beginLoop(SeqSlot& s);
  bool evalNested(std::uint32_t i, std::uint32_t gen, std::size_t k, double lt, bool forward);
  void addToSequence(TweenKey seq, TweenKey tween, float start, bool atLastStart);
  // Moves sequence i to time t after its delay; false once it is gone.
  bool advanceSequence(std::uint32_t i, double t, bool forceEnd);
  bool runSegment(std::uint32_t i, bool backward, double a, double b);
  void stepSequence(std::uint32_t i, float dt);
  void finishSequence(std::uint32_t i);
  void killSequence(std::uint32_t i, bool complete);
  void releaseSequence(std::uint32_t i);
  void restartSequence(std::uint32_t i);
  // Calls the onStepComplete of tween or sequence i; false once it is gone.
  bool callStep(std::int64_t times, std::uint32_t i, std::uint32_t gen, bool seq);
  template <class Fn>
  int forTagged(const TweenTag& tag, Fn&& fn);
  void compact();

  std::uint32_t newGeneration();

  World* world_;
  TweenCapacity capacity_;
  std::vector<TweenSlot> tweens_;
  std::vector<TweenExtra> extra_;
  std::vector<TweenCold> cold_;
  std::vector<std::uint32_t> freeTweens_;
  std::vector<Entry> activeTweens_;
  std::vector<SeqSlot> seqs_;
  std::vector<std::uint32_t> freeSeqs_;
  std::vector<Entry> activeSeqs_;
  std::vector<std::string> texts_;  // text tags, interned; id = index + 1
  std::size_t liveTweens_ = 0, liveSequences_ = 0;
  bool grewWarned_ = false;
  bool stepping_ = false;
  bool dirty_ = false;  // the active lists hold entries of released tweens  // inside afterFrame: the active lists must keep their order
};

}  // namespace plat
