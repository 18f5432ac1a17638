#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/shape_renderer.hpp"

namespace game {

// Scenery in front of the hero's path (a tree trunk, a pillar): half see-through while the
// hero is behind it, so he never disappears. Needs a trigger shape on the same object.
class AutoTransparent : public engine::Component {
 public:
  // See-through alpha while the hero is behind it.
  static constexpr float kBehindAlpha = 0.5f;

  // The drawn shape on the same object, found at start; may be absent (then nothing fades).
  engine::Ref<engine::ShapeRenderer> renderer;

  void Start() override;
  // Shapes tagged "Player" entering and leaving: alpha 0.5 while any is inside, 1 once the last
  // has left (the hero has more than one), colour kept.
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Count(const engine::Collider2D& other, int change);

  int inside_ = 0;
};

}  // namespace game
