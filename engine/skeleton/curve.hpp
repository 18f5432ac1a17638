#pragma once

#include <cstdint>

namespace engine {

// How a timeline moves from one key to the next: straight, holding the key's value until the
// next key, or eased along a cubic Bezier from (0,0) to (1,1) through two control points.
class Curve {
 public:
  enum class Type : std::uint8_t { Linear, Stepped, Bezier };

  // The default: progress equals elapsed fraction.
  static constexpr Curve Linear() { return Curve(); }
  // Keeps the key's value until the next key is reached.
  static constexpr Curve Stepped() {
    Curve c;
    c.type_ = Type::Stepped;
    return c;
  }
  // Eases through control points (x1, y1) and (x2, y2); x1 and x2 must lie in 0..1 so time
  // only moves forward (the loader rejects others).
  static constexpr Curve Bezier(float x1, float y1, float x2, float y2) {
    Curve c;
    c.type_ = Type::Bezier;
    c.x1_ = x1;
    c.y1_ = y1;
    c.x2_ = x2;
    c.y2_ = y2;
    return c;
  }

  Type type() const { return type_; }
  // Progress (0 at the key, 1 at the next key; a Bezier may overshoot) at elapsed fraction `t` in 0..1.
  float Apply(float t) const;

 private:
  Type type_ = Type::Linear;
  float x1_ = 0.0f;
  float y1_ = 0.0f;
  float x2_ = 1.0f;
  float y2_ = 1.0f;
};

}  // namespace engine
