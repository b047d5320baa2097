/*
 * Advances pooled tweens and sequences once a frame, writing values to scene objects and running
 * callbacks. Handle calls go through current() to the current world's system, which checks the
 * key's generation before touching a slot. create and createSequence fill slots and list them as
 * active; afterFrame steps that list, and stepTween leads through evaluateLoop to applyShape and
 * writeValue. A tween added to a sequence leaves independent stepping and is evaluated by the
 * sequence from its own clock. Setters and callbacks can grow the pools or end a slot, so
 * references are fetched again and generations checked after user code has run.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace plat {
namespace {

// Ids stay unique across every pool of the process, so a handle kept from
// one world (tests make many) never names a tween of another.
std::uint32_t g_generation = 0;

// One-entry cache of the current world's system; systems clear it when they
// come and go.
World* g_cacheWorld = nullptr;
TweenSystem* g_cacheSystem = nullptr;
// A world without a tween system is cached as null, so the pointer alone can't tell whether the
// cache is filled.
bool g_cacheValid = false;

// Loops shorter than a frame still each get their callback, up to this many a frame.
constexpr int kMaxLoopsPerStep = 16;
// Slack in seconds, so rounding in the summed frame times doesn't push the end of a loop into the
// next frame.
constexpr double kEndEpsilon = 1e-6;

// Slots store their target as a plain SlotId, whether object or component; these helpers put the
// id type back for the world lookup.
ObjectId toObjectId(SlotId id) {
  ObjectId o;
  static_cast<SlotId&>(o) = id;
  return o;
}
ComponentId toComponentId(SlotId id) {
  ComponentId c;
  static_cast<SlotId&>(c) = id;
  return c;
}

}  // namespace

// ---------------------------------------------------------------- set-up

TweenSystem::TweenSystem(World& world, TweenCapacity capacity) : world_(&world) {
  reserve(capacity);
  world.addSystem(this);
  world.setService<TweenSystem>(this);
  // A lookup made before this point may have cached null for this world.
  g_cacheValid = false;
}

TweenSystem::~TweenSystem() {
  world_->removeSystem(this);
  // Another system may have taken over the service since; only this system's own registration is
  // removed.
  if (world_->service<TweenSystem>() == this) world_->setService<TweenSystem>(nullptr);
  // Without this, current() could go on returning the destroyed system.
  g_cacheValid = false;
}

// Returns null when there is no current world or it has no tween system; the service lookup runs
// only when the world changes or the cache was cleared.
TweenSystem* TweenSystem::current() {
  if (!World::hasCurrent()) return nullptr;
  World* w = &World::current();
  if (!g_cacheValid || g_cacheWorld != w) {
    g_cacheWorld = w;
    g_cacheSystem = w->service<TweenSystem>();
    g_cacheValid = true;
  }
  return g_cacheSystem;
}

TweenSystem* TweenSystem::of(const World& world) { return world.service<TweenSystem>(); }

// Only ever grows the pools, so live slots keep their index, but the vectors may move and pointers
// into them go stale.
void TweenSystem::reserve(TweenCapacity c) {
  capacity_.tweens = std::max(capacity_.tweens, c.tweens);
  capacity_.sequences = std::max(capacity_.sequences, c.sequences);
  capacity_.itemsPerSequence = std::max(capacity_.itemsPerSequence, c.itemsPerSequence);
  if (tweens_.size() < c.tweens) {
    tweens_.reserve(c.tweens);
    extra_.reserve(c.tweens);
    cold_.reserve(c.tweens);
    freeTweens_.reserve(c.tweens);
    // tweens_, extra_ and cold_ share one index per tween and must keep the same size.
    const auto first = static_cast<std::uint32_t>(tweens_.size());
    tweens_.resize(c.tweens);
    extra_.resize(c.tweens);
    cold_.resize(c.tweens);
    // Older free indexes may still be in the list, so the new ones are sorted in with them.
    // Growing from 2 to 4 with slot 0 free gives 0, 3, 2, sorted to 3, 2, 0; pop_back then hands
    // out 0.
    for (auto i = static_cast<std::uint32_t>(c.tweens); i-- > first;) freeTweens_.push_back(i);
    // Lowest index first keeps the pool dense.
    std::sort(freeTweens_.begin(), freeTweens_.end(), std::greater<>());
  }
  activeTweens_.reserve(c.tweens);
  if (seqs_.size() < c.sequences) {
    seqs_.reserve(c.sequences);
    freeSeqs_.reserve(c.sequences);
    const auto first = static_cast<std::uint32_t>(seqs_.size());
    seqs_.resize(c.sequences);
    for (auto i = static_cast<std::uint32_t>(c.sequences); i-- > first;) freeSeqs_.push_back(i);
    std::sort(freeSeqs_.begin(), freeSeqs_.end(), std::greater<>());
  }
  for (auto& s : seqs_) {
    s.items.reserve(capacity_.itemsPerSequence);
    s.callbacks.reserve(capacity_.itemsPerSequence);
  }
  activeSeqs_.reserve(c.sequences);
}

std::uint32_t TweenSystem::newGeneration() {
  // Generation 0 marks an empty key, so the counter skips it when it wraps.
  if (++g_generation == 0) g_generation = 1;
  return g_generation;
}

// ---------------------------------------------------------------- lookup

TweenSystem::TweenSlot* TweenSystem::tweenSlot(TweenKey k) {
  if (k.isNone() || k.sequence || k.index >= tweens_.size()) return nullptr;
  TweenSlot& s = tweens_[k.index];
  return s.live && s.generation == k.generation ? &s : nullptr;
}
const TweenSystem::TweenSlot* TweenSystem::tweenSlot(TweenKey k) const {
  return const_cast<TweenSystem*>(this)->tweenSlot(k);
}
TweenSystem::SeqSlot* TweenSystem::seqSlot(TweenKey k) {
  if (k.isNone() || !k.sequence || k.index >= seqs_.size()) return nullptr;
  SeqSlot& s = seqs_[k.index];
  return s.live && s.generation == k.generation ? &s : nullptr;
}
const TweenSystem::SeqSlot* TweenSystem::seqSlot(TweenKey k) const {
  return const_cast<TweenSystem*>(this)->seqSlot(k);
}

bool TweenSystem::findText(std::string_view text, std::uint32_t& out) const {
  for (std::size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i] == text) {
      // Text ids are the position plus one: the first stored text has id 1.
      out = static_cast<std::uint32_t>(i + 1);
      return true;
    }
  return false;
}

// Stores each distinct text once and nothing here removes it, so ids stay valid and tags can be
// compared as numbers.
std::uint32_t TweenSystem::internText(std::string_view text) {
  std::uint32_t id = 0;
  if (findText(text, id)) return id;
  texts_.emplace_back(text);
  return static_cast<std::uint32_t>(texts_.size());
}

TweenSystem::StoredTag TweenSystem::store(const TweenTag& tag) {
  StoredTag s;
  s.kind = tag.kind();
  if (tag.kind() == TweenTag::Kind::Text) s.text = internText(tag.text());
  else s.id = tag.id();
  return s;
}

// The caller looks up queryText beforehand, so a scan over many tweens compares strings only once.
// An empty tag matches nothing, not even untagged tweens.
bool TweenSystem::matches(const StoredTag& stored, const TweenTag& query, std::uint32_t queryText) const {
  if (stored.kind != query.kind() || stored.kind == TweenTag::Kind::None) return false;
  if (stored.kind == TweenTag::Kind::Text) return stored.text == queryText;
  return stored.id == query.id();
}

// Looks the target up by id on each use instead of keeping a pointer, so a destroyed target shows
// up as null.
void* TweenSystem::resolveTarget(const TweenSlot& s) const {
  if (s.targetIsComponent) return world_->get(toComponentId(s.target));
  return world_->get(toObjectId(s.target));
}

// Having no link does not count as gone, otherwise each unlinked tween would be killed on its
// first step.
bool TweenSystem::linkGone(ObjectId link) const { return !link.isNone() && !world_->get(link); }

// ---------------------------------------------------------------- creation

Tween TweenSystem::create(TweenDef&& spec) {
  // Bad definitions are refused before a slot is taken, so the pool is unchanged and the caller
  // gets an empty handle whose calls do nothing.
  if (spec.property != TweenProperty::None && !spec.object && !spec.component) {
    Log::error("a tween needs an object or component to work on");
    return {};
  }
  // writeValue calls the custom setter without testing it, so a missing one must be caught here.
  if (spec.property == TweenProperty::Custom && !spec.set) {
    Log::error("a custom tween needs a setter");
    return {};
  }
  if (freeTweens_.empty()) {
    // Both pools share this flag, so only the first growth of either is logged.
    if (!grewWarned_) {
      Log::info("the tween pool grew past its reserved " + std::to_string(capacity_.tweens) + " tweens");
      grewWarned_ = true;
    }
    // Growth adds one slot to all three arrays to keep their indexes in step.
    tweens_.emplace_back();
    extra_.emplace_back();
    cold_.emplace_back();
    freeTweens_.push_back(static_cast<std::uint32_t>(tweens_.size() - 1));
  }
  const std::uint32_t i = freeTweens_.back();
  freeTweens_.pop_back();
  // Field by field: start values, offsets and shake state are set when the
  // tween begins, so nothing here needs a whole-slot clear.
  TweenSlot& s = tweens_[i];
  s.generation = newGeneration();
  s.live = true;
  s.paused = s.started = s.inLoops = s.unscaled = s.hasTarget = s.targetIsComponent = false;
  s.relative = false;
  s.property = spec.property;
  s.shape = spec.shape;
  s.ease = kDefaultEase;
  s.loopType = LoopType::Restart;
  s.sequence = kNone;
  s.loops = 1;
  s.loopsDone = 0;
  s.delay = 0;
  s.loopTime = 0;
  s.elapsed = 0;
  s.target = {};
  s.link = {};
  // The value arrays hold four floats, which bounds the channel count.
  s.channels = std::min<std::uint8_t>(spec.channels, 4);
  s.mask = spec.mask;
  // True when the mask covers each used channel. With 3 channels the full set is 7, so mask 5 (x
  // and z) is partial and its writes must read y back.
  s.fullMask = (s.mask & ((1u << s.channels) - 1)) == ((1u << s.channels) - 1);
  // Marks tweens that evaluateLoop may step on its short path: a plain interpolation writing a
  // whole vector.
  s.plainStep = s.fullMask && s.shape == TweenShape::Lerp &&
                (s.property == TweenProperty::Position || s.property == TweenProperty::LocalPosition ||
                 s.property == TweenProperty::LocalScale);
  // Negative and non-finite durations become 0, which means the tween jumps to its end value on
  // its first step.
  s.duration = std::isfinite(spec.duration) ? std::max(0.0f, spec.duration) : 0.0f;
  s.invDuration = s.duration > 0 ? 1.0 / s.duration : 0.0;
  s.fadeOut = spec.fadeOut;
  TweenExtra& x = extra_[i];
  for (int c = 0; c < 4; ++c) x.to[c] = spec.to[c];
  x.amount = spec.amount;
  x.count = std::max(1, spec.count);
  x.elasticity = std::clamp(spec.elasticity, 0.0f, 1.0f);
  x.randomness = std::clamp(spec.randomness, 0.0f, 180.0f);
  x.tag = {};
  // The component wins when a definition names both.
  if (spec.component) {
    s.hasTarget = true;
    s.targetIsComponent = true;
    s.target = spec.component->id();
  } else if (spec.object) {
    s.hasTarget = true;
    s.target = spec.object->id();
  }
  // The other callbacks need no reset: they are empty in a new slot, and releaseTween clears them
  // in a used one.
  TweenCold& cold = cold_[i];
  cold.get = std::move(spec.get);
  cold.set = std::move(spec.set);
  // Dropping dead entries first can spare the list a reallocation. During a step it must not
  // happen, because afterFrame walks the list by position.
  if (!stepping_ && activeTweens_.size() == activeTweens_.capacity()) compact();
  // The entry carries the generation, so an old entry for a reused slot isn't mistaken for the new
  // tween.
  activeTweens_.push_back({i, s.generation});
  ++liveTweens_;
  return Tween(TweenKey{i, s.generation, false});
}

TweenSequence TweenSystem::createSequence() {
  if (freeSeqs_.empty()) {
    if (!grewWarned_) {
      Log::info("the tween pool grew past its reserved " + std::to_string(capacity_.sequences) + " sequences");
      grewWarned_ = true;
    }
    seqs_.emplace_back();
    seqs_.back().items.reserve(capacity_.itemsPerSequence);
    seqs_.back().callbacks.reserve(capacity_.itemsPerSequence);
    freeSeqs_.push_back(static_cast<std::uint32_t>(seqs_.size() - 1));
  }
  const std::uint32_t i = freeSeqs_.back();
  freeSeqs_.pop_back();
  SeqSlot& s = seqs_[i];
  s.generation = newGeneration();
  s.live = true;
  s.started = s.paused = s.unscaled = false;
  s.loopType = LoopType::Restart;
  s.loops = 1;
  s.loopsDone = 0;
  s.delay = s.end = s.lastStart = 0;
  s.elapsed = 0;
  // Position -1 lies before time 0, so the first segment also reaches items that start at exactly
  // 0.
  s.pos = -1;
  s.link = {};
  s.tag = {};
  s.items.clear();
  s.callbacks.clear();
  if (!stepping_ && activeSeqs_.size() == activeSeqs_.capacity()) compact();
  activeSeqs_.push_back({i, s.generation});
  ++liveSequences_;
  return TweenSequence(TweenKey{i, s.generation, true});
}

// Drops entries whose slot is dead or reused, and tweens that a sequence now drives. Those never
// need listing again, since a tween stays in its sequence until released. dirty_ saves the scan
// when nothing has ended or been adopted.
void TweenSystem::compact() {
  if (!dirty_) return;
  dirty_ = false;
  std::erase_if(activeTweens_, [this](const Entry& e) {
    const TweenSlot& s = tweens_[e.index];
    return !s.live || s.generation != e.generation || s.sequence != kNone;
  });
  std::erase_if(activeSeqs_, [this](const Entry& e) { return !aliveSeq(e.index, e.generation); });
}

// ---------------------------------------------------------------- values

void TweenSystem::readValue(std::uint32_t i, void* target, float* out) {
  const TweenSlot& s = tweens_[i];
  // Only the built-in properties use this pointer; a Custom target may be a component and is
  // handed to the getter untouched.
  auto* o = static_cast<SceneObject*>(target);
  Vec3 v;
  switch (s.property) {
    case TweenProperty::None: return;
    case TweenProperty::Position: v = o->position(); break;
    case TweenProperty::LocalPosition: v = o->localPosition(); break;
    case TweenProperty::LocalScale: v = o->localScale(); break;
    case TweenProperty::Rotation: out[0] = o->rotation(); return;
    case TweenProperty::LocalRotation: out[0] = o->localRotation(); return;
    case TweenProperty::Custom:
      if (cold_[i].get) cold_[i].get(target, out);
      return;
  }
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

void TweenSystem::writeValue(std::uint32_t i, void* target, const float* v, std::uint8_t mask) {
  const TweenSlot& s = tweens_[i];
  const std::uint8_t all = static_cast<std::uint8_t>((1u << s.channels) - 1);
  float merged[4];
  // With a partial mask the current value is read first and only the masked channels are replaced.
  // Mask 2 on a position writes y and leaves x and z as they are now, so another tween can move
  // those.
  if ((mask & all) != all) {
    readValue(i, target, merged);
    for (int c = 0; c < s.channels; ++c)
      if (mask & (1u << c)) merged[c] = v[c];
    v = merged;
  }
  auto* o = static_cast<SceneObject*>(target);
  switch (s.property) {
    case TweenProperty::None: return;
    case TweenProperty::Position: o->setPosition({v[0], v[1], v[2]}); return;
    case TweenProperty::LocalPosition: o->setLocalPosition({v[0], v[1], v[2]}); return;
    case TweenProperty::LocalScale: o->setLocalScale({v[0], v[1], v[2]}); return;
    case TweenProperty::Rotation: o->setRotation(v[0]); return;
    case TweenProperty::LocalRotation: o->setLocalRotation(v[0]); return;
    case TweenProperty::Custom: cold_[i].set(target, v); return;
  }
}

// Runs at the first evaluation, not at creation, so the start value is the one the target has once
// the delay is over.
void TweenSystem::captureStart(std::uint32_t i, void* target) {
  TweenSlot& s = tweens_[i];
  TweenExtra& x = extra_[i];
  s.started = true;
  if (s.property == TweenProperty::None) return;
  if (s.shape == TweenShape::Punch || s.shape == TweenShape::Shake) {
    for (int c = 0; c < 4; ++c) {
      // For punches and shakes `change` holds the strength per channel rather than a distance.
      s.change[c] = x.to[c];
      x.offset[c] = 0;
    }
    // No real segment has this number, so shakeOffset picks a fresh point on its first call.
    x.segment = -1;
    return;
  }
  readValue(i, target, s.from);
  for (int c = 0; c < s.channels; ++c) {
    // Makes the end value absolute: from 5 with an offset of 3 gives to = 8 and change = 3. It
    // happens once, as `started` stays set through loops and restarts.
    if (s.relative) x.to[c] += s.from[c];
    s.change[c] = x.to[c] - s.from[c];
  }
}

// Moves between random points in straight legs. A new leg is chosen only when the segment number
// changes; within a leg the offset is interpolated.
void TweenSystem::shakeOffset(std::uint32_t i, std::int64_t loop, float u, float* out) {
  const TweenSlot& s = tweens_[i];
  TweenExtra& x = extra_[i];
  // `count` random points a second, then one last leg back to rest.
  const int points = std::max(1, roundToInt(x.count * s.duration));
  const int legs = points + 1;
  // At u = 1 the product equals `legs`, so the index is held to the last leg.
  const int k = std::min(legs - 1, toIntClamped(u * legs));
  // Numbers legs across loops so that a new loop also starts a new leg. Count 10 over 0.5 s gives
  // 5 points and 6 legs; u = 0.5 is leg 3, and in loop 2 that is segment 15.
  const std::int64_t segment = loop * legs + k;
  if (segment != x.segment) {
    x.segment = segment;
    // The leg starts from the offset last applied, not from the previous leg's target, so legs
    // skipped by a long frame cause no jump.
    x.segFrom[0] = x.offset[0];
    x.segFrom[1] = x.offset[1];
    if (k >= points) {
      x.segTo[0] = x.segTo[1] = 0;
    } else {
      // After the first point each direction is roughly opposite the last one, varied by up to
      // `randomness` degrees, which makes the target swing across its rest position.
      float a = k == 0 ? Random::range(0.0f, 360.0f) : x.angle + 180 + Random::range(-x.randomness, x.randomness);
      x.angle = std::fmod(a, 360.0f);
      // With 5 points and fading on, point 3 is reached at 1 - 3/5 = 0.4 of the strength.
      const float f = s.fadeOut ? 1 - static_cast<float>(k) / points : 1;
      x.segTo[0] = std::cos(x.angle * kDeg2Rad) * s.change[0] * f;
      x.segTo[1] = std::sin(x.angle * kDeg2Rad) * s.change[1] * f;
    }
  }
  const float frac = std::clamp(u * legs - k, 0.0f, 1.0f);
  out[0] = lerp(x.segFrom[0], x.segTo[0], frac);
  out[1] = lerp(x.segFrom[1], x.segTo[1], frac);
  out[2] = out[3] = 0;
}

namespace {
// Eased progress of loop `loop` at u, counted in whole changes from the start value.
template <class Slot>
inline float progressOf(const Slot& s, std::int64_t loop, float u, float& eased) {
  // Odd loops of a Yoyo run backwards: loop 1 at u = 0.25 evaluates the curve at 0.75.
  const bool back = s.loopType == LoopType::Yoyo && (loop & 1);
  eased = plat::evaluate(s.ease, back ? 1 - u : u);
  // Incremental loop 2 with eased progress 0.25 stands 2.25 whole changes from the start.
  return (s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f) + eased;
}
}  // namespace

// Lerp and Jump write a value computed from the captured start. Punch and Shake only compute an
// offset, which the code after the switch adds to the target's current value.
void TweenSystem::applyShape(std::uint32_t i, void* target, std::int64_t loop, float u) {
  TweenSlot& s = tweens_[i];
  float v[4];
  switch (s.shape) {
    case TweenShape::Lerp:
    case TweenShape::Jump: {
      float p = 0;
      const float k = progressOf(s, loop, u, p);
      for (int c = 0; c < s.channels; ++c) v[c] = s.from[c] + s.change[c] * k;
      if (s.shape == TweenShape::Jump) {
        const TweenExtra& x = extra_[i];
        // Uses the progress inside the loop, not k, so the hops keep their shape in Incremental
        // loops. With count 2 the height peaks at p = 0.25 and 0.75 and is 0 at 0, 0.5 and 1.
        v[1] += x.amount * std::fabs(std::sin(kPi * static_cast<float>(x.count) * p));
      }
      writeValue(i, target, v, s.mask);
      return;
    }
    case TweenShape::Punch: {
      const TweenExtra& x = extra_[i];
      float w = std::sin(2 * kPi * static_cast<float>(x.count) * u);
      // Scales only the swing to the opposite side; elasticity 0 removes it.
      if (w < 0) w *= x.elasticity;
      const float decay = 1 - u;
      // The decay reaches 0 at u = 1, so a punch ends with no offset left on the target.
      for (int c = 0; c < 4; ++c) v[c] = s.change[c] * decay * w;
      break;
    }
    case TweenShape::Shake: shakeOffset(i, loop, u, v); break;
  }
  // Punches and shakes add to the value, so they combine with each other and
  // with moves of other properties.
  float cur[4] = {};
  readValue(i, target, cur);
  // A custom getter may create tweens and so move the pool; the slot is fetched again instead of
  // using s.
  const TweenSlot& t = tweens_[i];
  TweenExtra& x = extra_[i];
  for (int c = 0; c < t.channels; ++c) {
    // Takes out this tween's previous offset before adding the new one: going from offset 2 to 5
    // adds 3, and changes made by others stay.
    cur[c] += v[c] - x.offset[c];
    x.offset[c] = v[c];
  }
  writeValue(i, target, cur, t.mask);
}

// ---------------------------------------------------------------- tweens

TweenSystem::Status TweenSystem::evaluate(std::uint32_t i, double t) {
  const TweenSlot& s = tweens_[i];
  const double d = s.duration;
  if (d <= 0) return evaluateLoop(i, s.loops > 0 ? s.loops - 1 : s.loopsDone, 1, s.loops > 0);
  // The end belongs to the last loop: with 3 loops of 0.5 s, t = 1.5 is loop 2 at u = 1, not loop
  // 3 at u = 0.
  if (s.loops > 0 && t >= d * s.loops - kEndEpsilon) return evaluateLoop(i, s.loops - 1, 1, true);
  const double q = std::max(0.0, t) * s.invDuration;
  // With d = 0.5, t = 1.2 gives q = 2.4, which is loop 2 at u = 0.4.
  const auto loop = q < 1 ? std::int64_t{0} : static_cast<std::int64_t>(std::floor(q));
  return evaluateLoop(i, loop, static_cast<float>(q - static_cast<double>(loop)), false);
}

TweenSystem::Status TweenSystem::evaluateLoop(std::uint32_t i, std::int64_t loop, float u, bool ended) {
  TweenSlot* s = &tweens_[i];
  // Requires that the start is captured and no loop was completed, so skipping captureStart and
  // the step callbacks here loses nothing.
  if (s->plainStep && !ended && loop == s->loopsDone && s->duration > 0 && s->started) {
    // The common case, without the general path's read-backs and loop bookkeeping.
    auto* o = static_cast<SceneObject*>(resolveTarget(*s));
    if (!o) return Status::Lost;
    float p = 0;
    const float k = progressOf(*s, loop, u, p);
    const Vec3 v{s->from[0] + s->change[0] * k, s->from[1] + s->change[1] * k, s->from[2] + s->change[2] * k};
    if (s->property == TweenProperty::Position) o->setPosition(v);
    else if (s->property == TweenProperty::LocalPosition) o->setLocalPosition(v);
    else o->setLocalScale(v);
    return Status::Running;
  }
  // Kept to recognise the tween after user code, when the slot may already hold another one.
  const std::uint32_t gen = s->generation;
  void* target = nullptr;
  if (s->hasTarget) {
    target = resolveTarget(*s);
    if (!target) return Status::Lost;
  }
  if (!s->started) captureStart(i, target);
  if (s->property != TweenProperty::None) applyShape(i, target, loop, u);
  // Setters may have grown the pool, so the earlier pointer can't be used any more.
  s = &tweens_[i];
  // The index of the current loop equals the number of loops finished before it. An endless tween
  // of zero length counts one loop per evaluation.
  const std::int64_t done = ended ? s->loops : (s->duration <= 0 ? s->loopsDone + 1 : loop);
  // Going from loopsDone 1 to loop 4 owes three step callbacks. When a sequence runs backwards the
  // count doesn't rise, so none are called.
  if (done > s->loopsDone) {
    const std::int64_t times = done - s->loopsDone;
    // Stored before the callbacks, which therefore read the new count from completedLoops.
    s->loopsDone = done;
    if (cold_[i].onStep && !callStep(times, i, gen, false)) return Status::Gone;
  }
  return ended ? Status::Ended : Status::Running;
}

// Returns false when a callback ended the tween or sequence; the caller must then leave the slot
// alone, because it may already have been reused.
bool TweenSystem::callStep(std::int64_t times, std::uint32_t i, std::uint32_t gen, bool seq) {
  times = std::min<std::int64_t>(times, kMaxLoopsPerStep);
  for (std::int64_t n = 0; n < times; ++n) {
    // Moved out for the call, because the callback may end its own tween or grow the pool, which
    // would destroy or relocate the callable while it runs.
    TweenCallback cb = std::move(seq ? seqs_[i].onStep : cold_[i].onStep);
    if (!cb) return true;
    cb();
    if (seq ? !aliveSeq(i, gen) : !aliveTween(i, gen)) return false;
    TweenCallback& slot = seq ? seqs_[i].onStep : cold_[i].onStep;
    // Put back for the next loop unless the callback installed a new one.
    if (!slot) slot = std::move(cb);
  }
  return true;
}

void TweenSystem::stepTween(std::uint32_t i, float dt) {
  TweenSlot& s = tweens_[i];
  if (!s.link.isNone() && linkGone(s.link)) return killTween(i, false);
  if (!s.inLoops) {
    s.elapsed += dt;
    if (s.elapsed < s.delay) {
      // The target is checked during the delay too, so its loss is reported through onKill without
      // waiting for the start.
      if (s.hasTarget && !resolveTarget(s)) killTween(i, false);
      return;
    }
    s.inLoops = true;
    // The part of the frame beyond the delay counts: with delay 0.25 and 0.3 s elapsed, the first
    // loop begins at 0.05.
    dt = static_cast<float>(s.elapsed - s.delay);
  }
  // Loop time restarts each loop, so an endless tween keeps its precision.
  s.loopTime += dt;
  std::int64_t loop = s.loopsDone;
  bool ended = false;
  float u;
  if (s.duration <= 0) {
    // A zero-length tween with a loop limit ends in this one step, at the end of its last loop.
    ended = s.loops > 0;
    loop = ended ? s.loops - 1 : s.loopsDone;
    u = 1;
  } else if (s.loopTime < s.duration - kEndEpsilon) {
    u = static_cast<float>(s.loopTime * s.invDuration);
  } else {
    // Counts the loop ends passed in this frame. With duration 0.5 and loopTime 1.2 two loops are
    // crossed, 0.2 s remain and u is 0.4.
    const auto crossed = static_cast<std::int64_t>((s.loopTime + kEndEpsilon) * s.invDuration);
    loop += crossed;
    // The slack can count a loop just before its true end, which would leave a slightly negative
    // remainder.
    s.loopTime = std::max(0.0, s.loopTime - static_cast<double>(crossed) * s.duration);
    u = static_cast<float>(std::min(1.0, s.loopTime * s.invDuration));
    // Passing the last loop end pins the tween to that end, so a long frame never overshoots the
    // final value.
    if (s.loops > 0 && loop >= s.loops) {
      ended = true;
      loop = s.loops - 1;
      u = 1;
    }
  }
  switch (evaluateLoop(i, loop, u, ended)) {
    case Status::Running:
    // Gone means that a callback already ended the tween, so nothing is left to release here.
    case Status::Gone: return;
    case Status::Lost: return killTween(i, false);
    case Status::Ended: return finishTween(i);
  }
}

void TweenSystem::finishTween(std::uint32_t i) {
  TweenCallback cb = std::move(cold_[i].onComplete);
  // Released before the call: inside the callback the handle already reads inactive, and a tween
  // created there may take this slot.
  releaseTween(i);
  if (cb) cb();
}

void TweenSystem::killTween(std::uint32_t i, bool complete) {
  TweenSlot& s = tweens_[i];
  if (!s.live) return;
  if (complete) {
    void* target = s.hasTarget ? resolveTarget(s) : nullptr;
    if (!s.hasTarget || target) {
      // A tween killed before its first evaluation has no start value yet, and applyShape needs
      // one.
      if (!s.started) captureStart(i, target);
      // Completing jumps to the end of the last loop, or of the current one when endless. A Yoyo
      // of two loops therefore lands on its start value. Step callbacks are not called on this
      // path.
      const std::int64_t loop = s.loops > 0 ? s.loops - 1 : s.loopsDone;
      if (s.property != TweenProperty::None) applyShape(i, target, loop, 1.0f);
      return finishTween(i);
    }
  }
  // Reached for a plain kill, and also for a completing one whose target is gone.
  TweenCallback cb = std::move(cold_[i].onKill);
  releaseTween(i);
  if (cb) cb();
}

void TweenSystem::releaseTween(std::uint32_t i) {
  TweenSlot& s = tweens_[i];
  // Makes a second release harmless; otherwise the slot would enter the free list twice and be
  // handed to two tweens.
  if (!s.live) return;
  s.live = false;
  s.sequence = kNone;
  TweenCold& c = cold_[i];
  // Frees whatever the callables captured now, not when the slot is next used.
  c.onComplete.reset();
  c.onStep.reset();
  c.onKill.reset();
  c.get.reset();
  c.set.reset();
  freeTweens_.push_back(i);
  --liveTweens_;
  // The active list still holds an entry for this slot; compact removes it later.
  dirty_ = true;
}

void TweenSystem::restartTween(std::uint32_t i) {
  TweenSlot& s = tweens_[i];
  // Only a started tween has a start value to put back; an unstarted one just has its clock reset.
  if (s.started) {
    void* target = s.hasTarget ? resolveTarget(s) : nullptr;
    if (target || !s.hasTarget) {
      if (s.property != TweenProperty::None) applyShape(i, target, 0, 0.0f);
    }
  }
  TweenSlot& t = tweens_[i];
  t.loopsDone = 0;
  // Segment numbers begin at 0 again, so an old number could match and keep a leg of the previous
  // run.
  extra_[i].segment = -1;
  t.elapsed = 0;
  t.loopTime = 0;
  t.inLoops = false;
  t.paused = false;
}

// ---------------------------------------------------------------- sequences

void TweenSystem::lockSequence(SeqSlot& s) {
  // Stable insertion sort by start time: items of equal start keep the order
  // they were added in. Small lists; no allocation.
  for (std::size_t k = 1; k < s.items.size(); ++k)
    for (std::size_t j = k; j > 0 && s.items[j].start < s.items[j - 1].start; --j) std::swap(s.items[j], s.items[j - 1]);
  // From here on no items are accepted, because the sort runs only once and runSegment relies on
  // its order.
  s.started = true;
  s.pos = -1;
  s.loopsDone = 0;
}

// Evaluates one tween of the sequence at lt seconds after the item's start. False means that the
// sequence no longer exists and the caller must stop.
bool TweenSystem::evalNested(std::uint32_t i, std::uint32_t gen, std::size_t k, double lt, bool forward) {
  const std::uint32_t ti = seqs_[i].items[k].tween;
  const TweenSlot& t = tweens_[ti];
  double nt = lt - t.delay;
  if (nt < 0) {
    // Before the delay is over, a tween that never ran is left alone. One that did run, as when a
    // Yoyo comes back, is held at its start value.
    if (!t.started) return true;
    nt = 0;
  }
  const Status st = evaluate(ti, nt);
  // User code inside evaluate may have killed the sequence, and its tweens with it.
  if (!aliveSeq(i, gen)) return false;
  if (st == Status::Lost) {
    // A sequence whose object is gone would go on calling back into it.
    killSequence(i, false);
    return false;
  }
  SeqItem& item = seqs_[i].items[k];
  // onComplete is called once per forward pass; `completed` blocks repeats until beginLoop clears
  // it.
  if (st == Status::Ended && forward && !item.completed) {
    item.completed = true;
    TweenCallback cb = std::move(cold_[ti].onComplete);
    if (cb) {
      cb();
      if (!aliveSeq(i, gen)) return false;
      // Kept for the sequence's next loop, which completes this tween again.
      if (!cold_[ti].onComplete) cold_[ti].onComplete = std::move(cb);
    }
  }
  return true;
}

// Plays the part of one loop from a to b, both measured from that loop's start. False means that
// the sequence ended inside a callback or setter.
bool TweenSystem::runSegment(std::uint32_t i, bool backward, double a, double b) {
  const std::uint32_t gen = seqs_[i].generation;
  const double d = seqs_[i].end;
  const std::size_t n = seqs_[i].items.size();
  auto callItem = [&](std::size_t k) {
    const std::uint16_t at = seqs_[i].items[k].callback;
    TweenCallback cb = std::move(seqs_[i].callbacks[at]);
    if (!cb) return true;
    cb();
    if (!aliveSeq(i, gen)) return false;
    TweenCallback& slot = seqs_[i].callbacks[at];
    if (!slot) slot = std::move(cb);
    return true;
  };
  if (!backward) {
    for (std::size_t k = 0; k < n; ++k) {
      const SeqItem& it = seqs_[i].items[k];
      const double st = it.start, en = it.start + it.span;
      if (b < st) break;  // sorted by start: nothing later is reached either
      if (it.tween == kNone) {
        // A callback fires when a < start <= b. One at 0.5 fires for 0.4 to 0.6 and not again in
        // the next segment, which begins at 0.6.
        if (a < st && !callItem(k)) return false;
        continue;
      }
      if (a >= en) continue;
      // Holding the time to the item's end makes a long step land on the exact end value, so the
      // tween counts as ended.
      if (!evalNested(i, gen, k, std::min(b, en) - st, true)) return false;
    }
    return true;
  }
  // Backwards: positions run from d - a down to d - b.
  const double pa = d - a, pb = d - b;
  // Walks the items last to first, so that on shared properties the earlier item is written last
  // while rewinding. With d = 2, a = 0.5 and b = 0.7 the position moves from 1.5 to 1.3.
  for (std::size_t k = n; k-- > 0;) {
    const SeqItem& it = seqs_[i].items[k];
    const double st = it.start, en = it.start + it.span;
    if (it.tween == kNone) {
      // The comparison is mirrored: a callback at the very end already fired on the way forward
      // and has st == pa at the turn, so it isn't run twice.
      if (pb <= st && st < pa && !callItem(k)) return false;
      continue;
    }
    // Skips items not reached yet and items already rewound to their start.
    if (pb > en || pa <= st) continue;
    if (!evalNested(i, gen, k, std::max(pb, st) - st, false)) return false;
  }
  return true;
}

void TweenSystem::beginLoop(SeqSlot& s) {
  // A back-and-forth turn starts where the last loop ended, so the items at
  // the turning point run once; a restart runs the items at time 0 again.
  s.pos = s.loopType == LoopType::Yoyo ? 0 : -1;
  for (SeqItem& it : s.items) {
    it.completed = false;
    // Lets the tween's own loops count and call back again in the new pass; its captured start
    // value is kept.
    if (it.tween != kNone) tweens_[it.tween].loopsDone = 0;
  }
}

// Moves the sequence to t seconds after its delay, or to its end when forceEnd is set. It returns
// false once the sequence has finished or was killed, and the slot must not be used after that.
bool TweenSystem::advanceSequence(std::uint32_t i, double t, bool forceEnd) {
  SeqSlot* s = &seqs_[i];
  const std::uint32_t gen = s->generation;
  const double d = s->end;
  const std::int64_t loops = s->loops;
  auto backward = [&](std::int64_t loop) { return s->loopType == LoopType::Yoyo && (loop & 1); };
  bool ended = false;
  std::int64_t target = 0;
  double q = d;
  // A finite sequence of zero length ends in its first step.
  if (forceEnd || (d <= 0 && loops > 0)) {
    ended = true;
    target = loops > 0 ? loops - 1 : s->loopsDone;
  } else if (d <= 0) {
    target = s->loopsDone;
  } else if (loops > 0 && t >= d * loops - kEndEpsilon) {
    ended = true;
    target = loops - 1;
  } else {
    // Usually still in the loop it was in last step: no division needed.
    const double loopStart = static_cast<double>(s->loopsDone) * d;
    // After a long frame the loop is found by division: d = 2 and t = 5 give loop 2, with q = 1
    // inside it.
    target = t >= loopStart && t < loopStart + d ? s->loopsDone : static_cast<std::int64_t>(std::floor(t / d));
    q = t - static_cast<double>(target) * d;
  }
  int ran = 0;
  // Each loop passed is first played to its end, so no item in it is skipped. Beyond
  // kMaxLoopsPerStep the loops are only counted, which bounds the work of one frame.
  while (s->loopsDone < target) {
    const bool run = ran++ < kMaxLoopsPerStep;
    if (run && !runSegment(i, backward(s->loopsDone), s->pos, d)) return false;
    // Callbacks may have created sequences and moved the pool, so the pointer is renewed after
    // each run.
    s = &seqs_[i];
    ++s->loopsDone;
    if (run && s->onStep && !callStep(1, i, gen, true)) return false;
    s = &seqs_[i];
    beginLoop(*s);
  }
  if (!runSegment(i, backward(target), s->pos, q)) return false;
  s = &seqs_[i];
  // The next step continues from here, so a callback at exactly q isn't fired twice.
  s->pos = q;
  if (ended) {
    // An endless sequence that is forced to end counts the loop it was in.
    s->loopsDone = loops > 0 ? loops : s->loopsDone + 1;
    if (s->onStep && !callStep(1, i, gen, true)) return false;
    finishSequence(i);
    return false;
  }
  if (d <= 0) {
    // An empty endless sequence runs one loop a frame rather than spinning.
    ++s->loopsDone;
    if (s->onStep && !callStep(1, i, gen, true)) return false;
    beginLoop(seqs_[i]);
  }
  return true;
}

void TweenSystem::stepSequence(std::uint32_t i, float dt) {
  SeqSlot& s = seqs_[i];
  if (linkGone(s.link)) return killSequence(i, false);
  s.elapsed += dt;
  if (s.elapsed < s.delay) return;
  // Locked at the first step after the delay, so items can still be added until then.
  if (!s.started) lockSequence(s);
  // Nothing may follow this call, as the slot can already be released when it returns.
  advanceSequence(i, s.elapsed - s.delay, false);
}

void TweenSystem::finishSequence(std::uint32_t i) {
  TweenCallback cb = std::move(seqs_[i].onComplete);
  // Released first, so the handle already reads inactive when the callback runs.
  releaseSequence(i);
  if (cb) cb();
}

void TweenSystem::killSequence(std::uint32_t i, bool complete) {
  SeqSlot& s = seqs_[i];
  if (!s.live) return;
  // Needed because completing runs callbacks, after which the slot may belong to another sequence.
  const std::uint32_t gen = s.generation;
  if (complete) {
    if (!s.started) lockSequence(s);
    // Plays everything from the current position to the end, callbacks included, so completing a
    // sequence has the same effects as letting it run out.
    advanceSequence(i, 0, true);
    // Done, or a callback ended it (its slot may already hold another sequence).
    if (!aliveSeq(i, gen)) return;
  }
  SeqSlot& k = seqs_[i];
  TweenCallback cb = std::move(k.onKill);
  releaseSequence(i);
  if (cb) cb();
}

// Ends the sequence together with its tweens. Their own onKill callbacks are cleared without being
// called; only the sequence reports.
void TweenSystem::releaseSequence(std::uint32_t i) {
  SeqSlot& s = seqs_[i];
  if (!s.live) return;
  s.live = false;
  for (SeqItem& it : s.items)
    if (it.tween != kNone) releaseTween(it.tween);
  s.items.clear();
  s.callbacks.clear();
  s.onComplete.reset();
  s.onStep.reset();
  s.onKill.reset();
  freeSeqs_.push_back(i);
  --liveSequences_;
  dirty_ = true;
}

void TweenSystem::restartSequence(std::uint32_t i) {
  SeqSlot& s = seqs_[i];
  if (s.started) {
    // Rewind last to first so the earliest tween of each property wins.
    for (std::size_t k = s.items.size(); k-- > 0;) {
      const std::uint32_t ti = seqs_[i].items[k].tween;
      if (ti == kNone) continue;
      TweenSlot& t = tweens_[ti];
      // A tween that never ran has no start value to restore.
      if (!t.started) continue;
      void* target = t.hasTarget ? resolveTarget(t) : nullptr;
      if ((target || !t.hasTarget) && t.property != TweenProperty::None) applyShape(ti, target, 0, 0.0f);
      extra_[ti].segment = -1;
    }
    SeqSlot& r = seqs_[i];
    r.loopsDone = 0;
    beginLoop(r);
    // beginLoop sets a Yoyo to position 0, which would skip callbacks at time 0; a fresh run has
    // to include them.
    r.pos = -1;
  }
  SeqSlot& r = seqs_[i];
  r.elapsed = 0;
  r.paused = false;
}

// ---------------------------------------------------------------- frame

void TweenSystem::afterFrame(World& world) {
  const float scaled = world.time.deltaTime;
  const float unscaled = world.time.unscaledDeltaTime;
  stepping_ = true;
  // Tweens and sequences made during this step wait for the next frame.
  const std::size_t nt = activeTweens_.size();
  const std::size_t ns = activeSeqs_.size();
  for (std::size_t k = 0; k < nt; ++k) {
    // Copied, because a callback that creates a tween may reallocate the list.
    const Entry e = activeTweens_[k];
    const TweenSlot& s = tweens_[e.index];
    if (!s.live || s.generation != e.generation || s.sequence != kNone || s.paused) continue;
    const float dt = s.unscaled ? unscaled : scaled;
    // While the world's time scale is 0 only unscaled tweens advance; the others are not evaluated
    // at all.
    if (dt > 0) stepTween(e.index, dt);
  }
  for (std::size_t k = 0; k < ns; ++k) {
    const Entry e = activeSeqs_[k];
    const SeqSlot& s = seqs_[e.index];
    if (!s.live || s.generation != e.generation || s.paused) continue;
    const float dt = s.unscaled ? unscaled : scaled;
    if (dt > 0) stepSequence(e.index, dt);
  }
  stepping_ = false;
  // Runs after both loops, because removing entries shifts the positions they walk.
  compact();
}

// ---------------------------------------------------------------- groups

int TweenSystem::kill(const TweenTag& tag, bool complete) {
  std::uint32_t text = 0;
  // A text that was never stored can't be on a tween, so the search ends without storing it.
  if (tag.kind() == TweenTag::Kind::Text && !findText(tag.text(), text)) return 0;
  int n = 0;
  // The count is taken first, so tweens that the callbacks append are not killed in the same call.
  const std::size_t nt = activeTweens_.size();
  for (std::size_t k = 0; k < nt; ++k) {
    const Entry e = activeTweens_[k];
    const TweenSlot& s = tweens_[e.index];
    // Tweens inside a sequence are passed over; only the sequence's own tag decides.
    if (!aliveTween(e.index, e.generation) || s.sequence != kNone || !matches(extra_[e.index].tag, tag, text)) continue;
    killTween(e.index, complete);
    ++n;
  }
  const std::size_t ns = activeSeqs_.size();
  for (std::size_t k = 0; k < ns; ++k) {
    const Entry e = activeSeqs_[k];
    if (!aliveSeq(e.index, e.generation) || !matches(seqs_[e.index].tag, tag, text)) continue;
    killSequence(e.index, complete);
    ++n;
  }
  return n;
}

// Calls fn with the key of each live top-level tween and then each sequence that carries the tag,
// and returns how many there were.
template <class Fn>
int TweenSystem::forTagged(const TweenTag& tag, Fn&& fn) {
  std::uint32_t text = 0;
  if (tag.kind() == TweenTag::Kind::Text && !findText(tag.text(), text)) return 0;
  int n = 0;
  for (std::size_t k = 0; k < activeTweens_.size(); ++k) {
    const Entry e = activeTweens_[k];
    TweenSlot& s = tweens_[e.index];
    if (!aliveTween(e.index, e.generation) || s.sequence != kNone || !matches(extra_[e.index].tag, tag, text)) continue;
    fn(TweenKey{e.index, e.generation, false});
    ++n;
  }
  for (std::size_t k = 0; k < activeSeqs_.size(); ++k) {
    const Entry e = activeSeqs_[k];
    if (!aliveSeq(e.index, e.generation) || !matches(seqs_[e.index].tag, tag, text)) continue;
    fn(TweenKey{e.index, e.generation, true});
    ++n;
  }
  return n;
}

int TweenSystem::pause(const TweenTag& tag) {
  return forTagged(tag, [this](TweenKey k) { pause(k); });
}
int TweenSystem::play(const TweenTag& tag) {
  return forTagged(tag, [this](TweenKey k) { play(k); });
}
int TweenSystem::restart(const TweenTag& tag) {
  return forTagged(tag, [this](TweenKey k) { restart(k); });
}

int TweenSystem::countTagged(const TweenTag& tag) const {
  // forTagged isn't const, but with an empty function it changes nothing.
  return const_cast<TweenSystem*>(this)->forTagged(tag, [](TweenKey) {});
}

int TweenSystem::killAll(bool complete) {
  int n = 0;
  const std::size_t nt = activeTweens_.size();
  for (std::size_t k = 0; k < nt; ++k) {
    const Entry e = activeTweens_[k];
    if (!aliveTween(e.index, e.generation) || tweens_[e.index].sequence != kNone) continue;
    killTween(e.index, complete);
    // Counts independent tweens and whole sequences; tweens inside a sequence are not counted
    // separately.
    ++n;
  }
  const std::size_t ns = activeSeqs_.size();
  for (std::size_t k = 0; k < ns; ++k) {
    const Entry e = activeSeqs_[k];
    if (!aliveSeq(e.index, e.generation)) continue;
    killSequence(e.index, complete);
    ++n;
  }
  return n;
}

// ---------------------------------------------------------------- handle operations

void TweenSystem::setDelay(TweenKey k, float seconds) {
  // An infinite delay would never run out, so non-finite values count as none.
  const float v = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  if (auto* s = tweenSlot(k)) s->delay = v;
  else if (auto* q = seqSlot(k); q && !q->started) q->delay = v;
}

void TweenSystem::setLoops(TweenKey k, int count, LoopType type) {
  // Endless is stored as -1, and a count of 0 is raised to 1.
  const std::int32_t loops = count < 0 || count == kLoopForever ? -1 : std::max(1, count);
  if (auto* s = tweenSlot(k)) {
    // The sequence worked out the item's span from the loop count when the tween was added, so the
    // count is fixed after that.
    if (s->sequence != kNone) return;
    s->loops = loops;
    s->loopType = type;
  } else if (auto* q = seqSlot(k)) {
    q->loops = loops;
    // Sequences have no Incremental mode; it is stored as Restart.
    q->loopType = type == LoopType::Incremental ? LoopType::Restart : type;
  }
}

void TweenSystem::setTag(TweenKey k, const TweenTag& tag) {
  if (tweenSlot(k)) extra_[k.index].tag = store(tag);
  else if (auto* q = seqSlot(k)) q->tag = store(tag);
}

void TweenSystem::setUnscaled(TweenKey k, bool on) {
  if (auto* s = tweenSlot(k)) s->unscaled = on;
  else if (auto* q = seqSlot(k)) q->unscaled = on;
}

void TweenSystem::setLink(TweenKey k, const SceneObject* obj) {
  const ObjectId id = obj ? obj->id() : ObjectId{};
  if (auto* s = tweenSlot(k)) s->link = id;
  else if (auto* q = seqSlot(k)) q->link = id;
}

void TweenSystem::setOnComplete(TweenKey k, TweenCallback cb) {
  if (tweenSlot(k)) cold_[k.index].onComplete = std::move(cb);
  else if (auto* q = seqSlot(k)) q->onComplete = std::move(cb);
}
void TweenSystem::setOnStepComplete(TweenKey k, TweenCallback cb) {
  if (tweenSlot(k)) cold_[k.index].onStep = std::move(cb);
  else if (auto* q = seqSlot(k)) q->onStep = std::move(cb);
}
void TweenSystem::setOnKill(TweenKey k, TweenCallback cb) {
  if (tweenSlot(k)) cold_[k.index].onKill = std::move(cb);
  else if (auto* q = seqSlot(k)) q->onKill = std::move(cb);
}

void TweenSystem::setEase(TweenKey k, Ease e) {
  if (auto* s = tweenSlot(k)) s->ease = e;
}

void TweenSystem::setRelative(TweenKey k, bool on) {
  // captureStart has already used the flag once the tween has started, so a later change would
  // have no meaning.
  if (auto* s = tweenSlot(k); s && !s->started) s->relative = on;
}

void TweenSystem::kill(TweenKey k, bool complete) {
  if (auto* s = tweenSlot(k)) {
    // A tween inside a sequence can't be killed alone: the sequence refers to its slot until it
    // releases all of them together.
    if (s->sequence == kNone) killTween(k.index, complete);
  } else if (seqSlot(k)) {
    killSequence(k.index, complete);
  }
}

void TweenSystem::pause(TweenKey k) {
  if (auto* s = tweenSlot(k)) {
    if (s->sequence == kNone) s->paused = true;
  } else if (auto* q = seqSlot(k)) {
    q->paused = true;
  }
}

void TweenSystem::play(TweenKey k) {
  if (auto* s = tweenSlot(k)) {
    if (s->sequence == kNone) s->paused = false;
  } else if (auto* q = seqSlot(k)) {
    q->paused = false;
  }
}

void TweenSystem::restart(TweenKey k) {
  if (auto* s = tweenSlot(k)) {
    if (s->sequence == kNone) restartTween(k.index);
  } else if (seqSlot(k)) {
    restartSequence(k.index);
  }
}

bool TweenSystem::isActive(TweenKey k) const { return tweenSlot(k) || seqSlot(k); }

bool TweenSystem::isPlaying(TweenKey k) const {
  // A tween in a sequence also stands still while that sequence is paused.
  if (const auto* s = tweenSlot(k)) return !s->paused && (s->sequence == kNone || !seqs_[s->sequence].paused);
  if (const auto* q = seqSlot(k)) return !q->paused;
  return false;
}

int TweenSystem::completedLoops(TweenKey k) const {
  std::int64_t n = 0;
  if (const auto* s = tweenSlot(k)) n = s->loopsDone;
  else if (const auto* q = seqSlot(k)) n = q->loopsDone;
  // The 64-bit count is capped so that it fits the int result.
  return static_cast<int>(std::min<std::int64_t>(n, kLoopForever));
}

// Hands a tween over to a sequence, which drives and releases it from then on. Refused items leave
// both unchanged.
void TweenSystem::addToSequence(TweenKey seq, TweenKey tween, float start, bool atLastStart) {
  SeqSlot* q = seqSlot(seq);
  TweenSlot* t = tweenSlot(tween);
  if (!q || !t) return;
  if (q->started) {
    Log::error("a tween sequence that has started takes no more items");
    return;
  }
  if (t->sequence != kNone) {
    Log::error("a tween belongs to one sequence at most");
    return;
  }
  // Only tweens set lastStart, so intervals and callbacks added in between don't change where a
  // joined tween starts.
  if (atLastStart) start = q->lastStart;
  if (t->loops < 0) t->loops = 1;  // an endless tween would never let the sequence end
  t->sequence = seq.index;
  t->elapsed = 0;
  // Makes the next compact drop the tween from the independent list.
  dirty_ = true;
  // Pause and play ignore tweens in a sequence, so one that was added while paused could never be
  // resumed.
  t->paused = false;
  SeqItem item;
  item.start = std::max(0.0f, start);
  // Delay 0.5 and two loops of 1 s take up 2.5 s.
  item.span = t->delay + t->duration * static_cast<float>(t->loops);
  item.tween = tween.index;
  q->lastStart = item.start;
  // Only lengthens: a tween inserted in the middle leaves the end where it is.
  q->end = std::max(q->end, item.start + item.span);
  q->items.push_back(std::move(item));
}

void TweenSystem::append(TweenKey seq, TweenKey tween) {
  if (const auto* q = seqSlot(seq)) addToSequence(seq, tween, q->end, false);
}
void TweenSystem::join(TweenKey seq, TweenKey tween) { addToSequence(seq, tween, 0, true); }
void TweenSystem::insert(TweenKey seq, float at, TweenKey tween) {
  addToSequence(seq, tween, std::isfinite(at) ? at : 0.0f, false);
}

void TweenSystem::appendInterval(TweenKey seq, float seconds) {
  SeqSlot* q = seqSlot(seq);
  // Written as !(seconds > 0) so that NaN is refused along with zero and negative values.
  if (!q || q->started || !(seconds > 0) || !std::isfinite(seconds)) return;
  // An interval is no item; it moves the end, so the next append starts later and a trailing one
  // lengthens the loop.
  q->end += seconds;
}

void TweenSystem::insertCallback(TweenKey seq, float at, TweenCallback cb, bool atEnd) {
  SeqSlot* q = seqSlot(seq);
  if (!q) return;
  if (q->started) {
    Log::error("a tween sequence that has started takes no more items");
    return;
  }
  // Items store the callback's position in 16 bits, which sets this limit.
  if (q->callbacks.size() >= 0xffff) {
    Log::error("a tween sequence holds at most 65535 callbacks");
    return;
  }
  SeqItem item;
  item.start = atEnd ? q->end : (std::isfinite(at) ? std::max(0.0f, at) : 0.0f);
  item.callback = static_cast<std::uint16_t>(q->callbacks.size());
  q->callbacks.push_back(std::move(cb));
  // A callback placed past the end lengthens the sequence, so that it is reached.
  q->end = std::max(q->end, item.start);
  q->items.push_back(item);
}

float TweenSystem::duration(TweenKey seq) const {
  const auto* q = seqSlot(seq);
  return q ? q->end : 0.0f;
}

// ---------------------------------------------------------------- handles

namespace tween_detail {
// These functions look up the current world's system on each call. Without one the setters do
// nothing, a passed callback is dropped, and queries give false or 0.
void setDelay(TweenKey k, float s) { if (auto* t = TweenSystem::current()) t->setDelay(k, s); }
void setLoops(TweenKey k, int c, LoopType type) { if (auto* t = TweenSystem::current()) t->setLoops(k, c, type); }
void setTag(TweenKey k, const TweenTag& tag) { if (auto* t = TweenSystem::current()) t->setTag(k, tag); }
void setUnscaled(TweenKey k, bool on) { if (auto* t = TweenSystem::current()) t->setUnscaled(k, on); }
void setLink(TweenKey k, const SceneObject* o) { if (auto* t = TweenSystem::current()) t->setLink(k, o); }
void setOnComplete(TweenKey k, TweenCallback cb) { if (auto* t = TweenSystem::current()) t->setOnComplete(k, std::move(cb)); }
void setOnStepComplete(TweenKey k, TweenCallback cb) { if (auto* t = TweenSystem::current()) t->setOnStepComplete(k, std::move(cb)); }
void setOnKill(TweenKey k, TweenCallback cb) { if (auto* t = TweenSystem::current()) t->setOnKill(k, std::move(cb)); }
void kill(TweenKey k, bool complete) { if (auto* t = TweenSystem::current()) t->kill(k, complete); }
void pause(TweenKey k) { if (auto* t = TweenSystem::current()) t->pause(k); }
void play(TweenKey k) { if (auto* t = TweenSystem::current()) t->play(k); }
void restart(TweenKey k) { if (auto* t = TweenSystem::current()) t->restart(k); }
bool isActive(TweenKey k) { auto* t = TweenSystem::current(); return t && t->isActive(k); }
bool isPlaying(TweenKey k) { auto* t = TweenSystem::current(); return t && t->isPlaying(k); }
int completedLoops(TweenKey k) { auto* t = TweenSystem::current(); return t ? t->completedLoops(k) : 0; }
}  // namespace tween_detail

Tween& Tween::ease(Ease e) {
  if (auto* t = TweenSystem::current()) t->setEase(key_, e);
  return *this;
}
Tween& Tween::relative(bool on) {
  if (auto* t = TweenSystem::current()) t->setRelative(key_, on);
  return *this;
}

TweenSequence& TweenSequence::append(Tween tw) {
  if (auto* t = TweenSystem::current()) t->append(key_, tw.key());
  return *this;
}
TweenSequence& TweenSequence::join(Tween tw) {
  if (auto* t = TweenSystem::current()) t->join(key_, tw.key());
  return *this;
}
TweenSequence& TweenSequence::insert(float at, Tween tw) {
  if (auto* t = TweenSystem::current()) t->insert(key_, at, tw.key());
  return *this;
}
TweenSequence& TweenSequence::appendInterval(float seconds) {
  if (auto* t = TweenSystem::current()) t->appendInterval(key_, seconds);
  return *this;
}
TweenSequence& TweenSequence::appendCallback(TweenCallback cb) {
  // The time 0 is ignored here, because atEnd makes the callback use the sequence's current end.
  if (auto* t = TweenSystem::current()) t->insertCallback(key_, 0, std::move(cb), true);
  return *this;
}
TweenSequence& TweenSequence::insertCallback(float at, TweenCallback cb) {
  if (auto* t = TweenSystem::current()) t->insertCallback(key_, at, std::move(cb), false);
  return *this;
}
float TweenSequence::duration() const {
  auto* t = TweenSystem::current();
  return t ? t->duration(key_) : 0.0f;
}

}  // namespace plat
