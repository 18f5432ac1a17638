#pragma once

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace game {

// Keeps a backdrop under the camera: every frame, after everything else, its x is the target's.
class BackgroundFollower : public engine::Component {
 public:
  // Whom to follow; the main camera when unset.
  engine::Transform* target = nullptr;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
