#pragma once
// Compares two drawings of the same thing that may differ by resampling at
// edges: a pixel of one is explained when each of its channels lies within
// the range the other drawing's pixels within `margin` pixels span, give or
// take `tolerance` levels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testkit {

struct ImageDifference {
  int unexplained = 0;  // pixels, counted both ways
  int x = -1, y = -1;   // the first of them
};

inline ImageDifference compareImages(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w,
                                     int h, int margin, int tolerance) {
  ImageDifference out;
  auto oneWay = [&](const std::vector<std::uint8_t>& p, const std::vector<std::uint8_t>& q) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* px = &p[(static_cast<std::size_t>(y) * w + x) * 4];
        const std::uint8_t* same = &q[(static_cast<std::size_t>(y) * w + x) * 4];
        bool close = true;
        for (int k = 0; k < 4; ++k) close = close && std::abs(px[k] - same[k]) <= tolerance;
        if (close) continue;
        int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
        for (int v = std::max(0, y - margin); v <= std::min(h - 1, y + margin); ++v)
          for (int u = std::max(0, x - margin); u <= std::min(w - 1, x + margin); ++u)
            for (int k = 0; k < 4; ++k) {
              const int c = q[(static_cast<std::size_t>(v) * w + u) * 4 + k];
              lo[k] = std::min(lo[k], c), hi[k] = std::max(hi[k], c);
            }
        bool explained = true;
        for (int k = 0; k < 4; ++k) explained = explained && px[k] >= lo[k] - tolerance && px[k] <= hi[k] + tolerance;
        if (explained) continue;
        if (out.unexplained++ == 0) out.x = x, out.y = y;
      }
  };
  if (a.size() != b.size() || a.size() != static_cast<std::size_t>(w) * h * 4) return {w * h, 0, 0};
  oneWay(a, b);
  oneWay(b, a);
  return out;
}

}  // namespace testkit
