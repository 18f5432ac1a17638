#pragma once

#include <cmath>
#include <numbers>
#include <optional>

#include "engine/math/vector2.hpp"

namespace engine {

// A 2D affine transform: p' = M p + translation, with M = [[m00, m01], [m10, m11]].
// Rotation is counter-clockwise in a y-up frame (the world's); plain value type.
struct Affine2 {
  float m00 = 1.0f;
  float m01 = 0.0f;
  float m10 = 0.0f;
  float m11 = 1.0f;
  Vector2 translation;

  // The transform that leaves every point where it is.
  static constexpr Affine2 Identity() { return {}; }

  // Scales, then rotates by `rotationDegrees` (counter-clockwise), then moves to `position`.
  static Affine2 TRS(Vector2 position, float rotationDegrees, Vector2 scale) {
    const float radians = rotationDegrees * (std::numbers::pi_v<float> / 180.0f);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * scale.x, -s * scale.y, s * scale.x, c * scale.y, position};
  }

  // Only a move by `offset`.
  static constexpr Affine2 Translation(Vector2 offset) { return {1, 0, 0, 1, offset}; }

  // `this` after `inner`: (A * B).Apply(p) == A.Apply(B.Apply(p)).
  constexpr Affine2 operator*(const Affine2& inner) const {
    return {m00 * inner.m00 + m01 * inner.m10, m00 * inner.m01 + m01 * inner.m11,
            m10 * inner.m00 + m11 * inner.m10, m10 * inner.m01 + m11 * inner.m11, Apply(inner.translation)};
  }

  // Transforms a point (translation included).
  constexpr Vector2 Apply(Vector2 p) const {
    return {m00 * p.x + m01 * p.y + translation.x, m10 * p.x + m11 * p.y + translation.y};
  }

  // Transforms a direction or offset (translation ignored).
  constexpr Vector2 ApplyVector(Vector2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }

  // Signed area factor of the linear part; negative when the transform mirrors.
  constexpr float Determinant() const { return m00 * m11 - m01 * m10; }

  // The transform that undoes this one; absent when it squashes the plane (determinant ~0).
  constexpr std::optional<Affine2> Inverse() const {
    const float det = Determinant();
    if (det > -1e-12f && det < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    Affine2 r{m11 * inv, -m01 * inv, -m10 * inv, m00 * inv, {}};
    r.translation = -r.ApplyVector(translation);
    return r;
  }

  constexpr bool operator==(const Affine2&) const = default;
};

}  // namespace engine
