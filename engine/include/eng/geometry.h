// Plain value types of the engine: points, sizes, rectangles, colours and 2D affine transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Point {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Point() = default;
  constexpr Point(float px, float py) : x(px), y(py) {}

  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  constexpr Point operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Point&) const = default;
  float distance(Point o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Extent {
  float width = 0.0f;
  float height = 0.0f;

  constexpr Extent() = default;
  constexpr Extent(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Extent&) const = default;
};

// Axis-aligned rectangle; origin is the lower-left corner. Both tests use closed edges, so a
// zero-size rectangle on another's edge still meets it.
struct Box {
  Point origin;
  Extent size;

  constexpr Box() = default;
  constexpr Box(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

  float left() const { return origin.x; }
  float right() const { return origin.x + size.width; }
  float bottom() const { return origin.y; }
  float top() const { return origin.y + size.height; }
  float midX() const { return origin.x + size.width * 0.5f; }
  float midY() const { return origin.y + size.height * 0.5f; }

  bool contains(Point p) const {
    return p.x >= left() && p.x <= right() && p.y >= bottom() && p.y <= top();
  }
  bool overlaps(const Box& r) const {
    return !(r.left() > right() || r.right() < left() || r.bottom() > top() || r.top() < bottom());
  }
  constexpr bool operator==(const Box&) const = default;
};

struct Rgb {
  std::uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Rgb&) const = default;
  static const Rgb kWhite;
  static const Rgb kBlack;
};
inline constexpr Rgb Rgb::kWhite{255, 255, 255};
inline constexpr Rgb Rgb::kBlack{0, 0, 0};

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

// Column-vector affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Axis-aligned hull of a rectangle after this transform.
  Box applyToRect(const Box& r) const;
};

}  // namespace eng
