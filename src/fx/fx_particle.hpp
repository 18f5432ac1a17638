#pragma once

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace game {

// A particle effect that plays once and goes. For now it only carries its pool key and the
// tint its creator asks for; the particle system comes with the effects' own work.
class FxParticle : public engine::Component {
 public:
  // Pool key: two particle effects with the same id are interchangeable.
  int id = 0;
  // Sets the colour particles start with.
  void SetColor(engine::Color color) { startColor_ = color; }
  engine::Color startColor() const { return startColor_; }

 private:
  engine::Color startColor_ = engine::Color::White();
};

}  // namespace game
