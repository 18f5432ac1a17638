#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "level/flag_animation.hpp"

namespace game {

// A flag along the level: the hero running through it records progress in the profile, and a
// revive later puts him back near it.
class CheckPoint : public engine::Component {
 public:
  // Its number, 1, 2, ... in running order.
  std::int32_t id = 1;
  // The flag.
  engine::Ref<FlagAnimation> skeletonAnimation;
  // The point near which the hero is put back on a revive (this object when unset).
  engine::Transform* tfRevise = nullptr;

  // World position of the revive point.
  engine::Vector3 revisePosition() const;
  // Plays the reached look.
  void Show();

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
