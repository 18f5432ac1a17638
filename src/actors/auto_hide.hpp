#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/render/shape_renderer.hpp"

namespace game {

// Fades a temporary object out and removes it (a dropped weapon, debris): after `delayAlpha`
// seconds its alpha falls by 1 per second; after `timeHide` seconds the object is destroyed.
// Times are game time, as the level's input manager measures it.
class AutoHide : public engine::Component {
 public:
  // What fades; may be absent (then only the removal runs).
  engine::Ref<engine::ShapeRenderer> rend;
  // Seconds before the fade starts.
  float delayAlpha = 1.0f;
  // Seconds from start before the object is destroyed.
  float timeHide = 2.0f;
  // Fade but never remove.
  bool skipAutoHide = false;
  float _count = 0.0f;
  float _delayAlpha = 0.0f;
  engine::Color _color;

  // Resets the clock and takes the renderer's colour.
  void Start() override;
  // One frame of the delay, the fade and the removal clock.
  void Update() override;
};

}  // namespace game
