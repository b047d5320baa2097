/*
 * Small value types for vectors, colours and 2D affine transforms, with the float-to-int and
 * interpolation helpers used alongside them. Angles are taken in degrees and converted to radians
 * just before the trigonometry. Transforms are combined by multiplication with the outer one on
 * the left, so a parent's matrix times a child's local matrix maps child coordinates to the
 * parent's outer space.
 */
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>

namespace plat {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // A vector too short to have a reliable direction gives zero instead of a division by almost
  // nothing. For example, (3, 4) has length 5 and gives (0.6, 0.8).
  Vec2 normalized() const { float l = length(); return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and gets z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

// The default is opaque white, which leaves another colour unchanged when multiplied with it.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Alpha is multiplied too: two colours at alpha 0.5 give 0.25.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Float to int for pixels, indices and counts. A plain cast of NaN or of a
// value beyond int's range is undefined; here NaN gives 0 and the rest stop
// at int's ends.
inline int toIntClamped(double v) {
  // NaN is the one value that does not equal itself.
  if (!(v == v)) return 0;
  // A double holds both ends of int exactly, so these comparisons involve no rounding. What passes
  // them fits in an int, and the cast then cuts towards zero.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}
// Rounds down for negative values too: -1.5 gives -2, where a plain cast gives -1.
inline int floorToInt(double v) { return toIntClamped(std::floor(v)); }
inline int ceilToInt(double v) { return toIntClamped(std::ceil(v)); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
inline int roundToInt(double v) { return toIntClamped(std::round(v)); }
// t is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20 with t = 1.5 gives 25.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// 2D affine transform: [a c tx; b d ty].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales first, then rotates, then translates. With t = (5, 0), 90 degrees and scale (2, 2), the
  // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
  static Affine2 trs(Vec2 t, float rotDeg, Vec2 s) {
    float r = rotDeg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The result applies o first and this transform second, so swapping the operands changes the
  // outcome.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and offsets, which have no position.
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as one with a zero scale, has no inverse; the
    // identity is returned instead. A uniform scale below about 0.000001 also falls under this
    // limit.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is undone through the already inverted matrix. With scale 2 and tx = 10, r.a
    // is 0.5 and r.tx is -5, so x = 12 maps back to 1.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

}  // namespace plat
