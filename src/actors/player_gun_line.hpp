#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/raycast_hit_2d.hpp"
#include "engine/render/line_renderer.hpp"

namespace game {

// The hero's aim line: from the muzzle along the aiming direction, stopped by the first
// mirror it meets and continued as the mirror's reflection, always `lenght` long in all. The
// targets on the probed leg (the reflected one after a bounce) hear OnRaycastIn when the line
// starts crossing them and OnRaycastOut when it stops or is hidden. Owned and driven by the
// hero every frame; does nothing on its own.
class PlayerGunLine : public engine::Component {
 public:
  // Draws the line; set in the scene. Init gives it the aim line's look. May be absent (the
  // targets are still probed).
  engine::Ref<engine::LineRenderer> line;
  // What stops the drawn line and reflects it (the mirrors).
  engine::LayerMask maskLine;
  // What counts as a target of the line.
  engine::LayerMask maskTarget;
  // Length of the line and of the target probe, world units.
  float lenght = 12.0f;
  // Targets crossed at this frame's check, in ray order.
  std::vector<engine::Ref<engine::Collider2D>> collTargets;
  // Targets crossed at the previous check.
  std::vector<engine::Ref<engine::Collider2D>> oldCollTarget;

  // True once Init has run; OnUpdate does nothing before.
  bool isInit() const { return isInit_; }
  // Gets ready with the line hidden and no targets. Called from the hero's Init.
  void Init();
  // Whether the line is shown; the hero fires only while it is.
  bool Enable() const { return _enable; }
  // Showing puts both of the line's 2 points at this object's position and switches the line
  // renderer on; hiding tells every crossed target it is left, empties and switches it off.
  void SetEnable(bool value);
  // Moves this object to `pos` and, while shown, redraws the line from `pos` along `direct`
  // (any length) and updates the crossed targets. World units.
  void OnUpdate(engine::Vector2 pos, engine::Vector2 direct);
  // Probes `lenght` from `origin` along `direct` for targets and tells those that came onto
  // the ray (OnRaycastIn) and those that went off it (OnRaycastOut).
  void CheckTarget(engine::Vector2 origin, engine::Vector2 direct);
  // Tells every target of the previous check that still exists that it is left, and forgets
  // them all.
  void ClearTarget();
  // The last result of the line's ray against maskLine; absent when it met no mirror.
  const std::optional<engine::RaycastHit2D>& hit() const { return _hit; }

 private:
  bool isInit_ = false;
  bool _enable = false;
  std::optional<engine::RaycastHit2D> _hit;
  // What the target probe met, kept between frames for its storage.
  std::vector<engine::RaycastHit2D> probe_;
};

}  // namespace game
