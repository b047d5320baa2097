#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace plat {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;

float outBounce(float t) {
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

float outElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float s = kElasticPeriod / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

constexpr std::string_view kNames[] = {
    "linear",   "inSine",    "outSine",    "inOutSine",   "inQuad",    "outQuad",     "inOutQuad",
    "inCubic",  "outCubic",  "inOutCubic", "inBack",      "outBack",   "inOutBack",   "inBounce",
    "outBounce", "inOutBounce", "inElastic", "outElastic", "inOutElastic",
};

}  // namespace

float evaluate(Ease ease, float t) {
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
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
      u -= 2;
      return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::InElastic: return 1 - outElastic(1 - t);
    case Ease::OutElastic: return outElastic(t);
    case Ease::InOutElastic:
      return t < 0.5f ? (1 - outElastic(1 - 2 * t)) / 2 : (1 + outElastic(2 * t - 1)) / 2;
  }
  return t;
}

bool easeFromName(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

std::string_view easeName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

}  // namespace plat
