#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// Easing curves: each maps progress 0..1 to eased progress, 0 → 0 and 1 → 1
// (back and elastic overshoot in between).
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

// Used by every tween that is not given another easing.
constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluate(Ease ease, float t);
// Lower-camel names ("outBack"); none for an unknown name.
bool easeFromName(std::string_view name, Ease& out);
std::string_view easeName(Ease ease);

}  // namespace plat
