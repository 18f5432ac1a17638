#pragma once

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/trail_renderer.hpp"
#include "weapons/base_bullet.hpp"

namespace game {

// The hero's arrow or slug: leaves a trail, bounces off mirrors, sparks on the ground, blows
// on traps, and bleeds a locked enemy, leaving an arrow stuck in it.
class BulletPlayer : public BaseBullet {
 public:
  // Builds the arrow left stuck in a body under `parent` (null: a root) and returns its object.
  using CloneBuilder = std::function<engine::GameObject*(engine::Transform* parent)>;

  // The trail behind the shot; may be absent.
  engine::Ref<engine::TrailRenderer> trail;
  // The stuck arrow's template; empty when this shot leaves none. Copies are not pooled.
  CloneBuilder objClone;

  // The base flight, with a fresh trail.
  void Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
            OnHideCallback onHide) override;
  // Mirrors turn the shot and take no contact; ground, traps and locked live enemies get their
  // effects; every shape but a mirror then takes the normal contact.
  bool OnContactCollider(engine::Collider2D& collision) override;
};

}  // namespace game
