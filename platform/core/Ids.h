#pragma once
#include <cstdint>
#include <functional>

namespace plat {

// Generation-checked slot id. A slot's generation goes up each time it is
// freed, so an id taken before stays stale even after the slot is reused.
// Generation 0 is never handed out: a default id is "none".
struct SlotId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool isNone() const { return generation == 0; }
  constexpr bool operator==(const SlotId&) const = default;
};

struct ObjectId : SlotId {};
struct ComponentId : SlotId {};
struct SequenceId : SlotId {};
using SceneId = int;
// Objects marked to survive scene changes live in this scene.
constexpr SceneId kPersistentScene = 0;
constexpr SceneId kNoScene = -1;

}  // namespace plat

template <>
struct std::hash<plat::ObjectId> {
  std::size_t operator()(const plat::ObjectId& id) const noexcept {
    return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
  }
};
template <>
struct std::hash<plat::ComponentId> {
  std::size_t operator()(const plat::ComponentId& id) const noexcept {
    return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
  }
};
