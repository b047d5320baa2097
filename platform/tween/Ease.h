/*
 * Defines the easing curves and computes them inline: a tween step passes its loop progress to
 * evaluate, which picks a formula by enum value. Bounce and elastic exist only as "out" curves in
 * ease_detail, and their "in" and "in-out" forms are mirrored from those. No state is kept.
 */
#pragma once
#include <cstdint>
#include <cmath>
#include <string_view>

#include "platform/core/Math.h"

namespace plat {

// Easing curves: each maps progress 0..1 to eased progress, 0 → 0 and 1 → 1
// (back and elastic overshoot in between).
enum class Ease : std::uint8_t {
  // The values index the name table in Ease.cpp, so an insertion or reordering here must be
  // repeated there.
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

// Lower-camel names ("outBack"); none for an unknown name.
bool easeFromName(std::string_view name, Ease& out);
std::string_view easeName(Ease ease);

namespace ease_detail {
// Sets how far the back curves overshoot: with this value InBack dips to about -0.1 near t = 0.42.
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
inline constexpr float kElasticPeriod = 0.3f;

inline float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

inline float outElastic(float t) {
  if (t <= 0) return 0;
  // The formula alone gives about 1.0005 at t = 1, so the end is pinned to land exactly.
  if (t >= 1) return 1;
  constexpr float s = kElasticPeriod / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}
}  // namespace ease_detail

// Inline: the tween step calls it once per tween and frame.
inline float evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InBack: return t * t * ((ease_detail::kBack + 1) * t - ease_detail::kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((ease_detail::kBack + 1) * u + ease_detail::kBack) + 1;
    }
    case Ease::InOutBack: {
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((ease_detail::kBackInOut + 1) * u - ease_detail::kBackInOut));
      u -= 2;
      return 0.5f * (u * u * ((ease_detail::kBackInOut + 1) * u + ease_detail::kBackInOut) + 2);
    }
    case Ease::InBounce: return 1 - ease_detail::outBounce(1 - t);
    case Ease::OutBounce: return ease_detail::outBounce(t);
    case Ease::InOutBounce:
      // Each half runs at double speed and half height: t = 0.25 gives (1 - outBounce(0.5)) / 2,
      // about 0.117.
      return t < 0.5f ? (1 - ease_detail::outBounce(1 - 2 * t)) / 2 : (1 + ease_detail::outBounce(2 * t - 1)) / 2;
    case Ease::InElastic: return 1 - ease_detail::outElastic(1 - t);
    case Ease::OutElastic: return ease_detail::outElastic(t);
    case Ease::InOutElastic:
      return t < 0.5f ? (1 - ease_detail::outElastic(1 - 2 * t)) / 2 : (1 + ease_detail::outElastic(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace plat
