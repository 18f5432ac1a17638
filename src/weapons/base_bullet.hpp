#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "actors/contact_params.hpp"
#include "core/update_mono_beha.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class Character;

// A pooled shot: flies straight along its local up axis at a fixed speed for its lifetime and
// tells every shape its trigger enters that it was hit, without stopping. At launch it can look
// ahead along its path (bouncing once off a mirror) and lock the targets it will hit, so they
// hold their fire. A body made of several hit shapes is locked once per flight. Two bullets are
// interchangeable in the pool when their class and id match.
class BaseBullet : public UpdateMonoBeha {
 public:
  // Called with the bullet when it is hidden (the gun's return-to-pool callback).
  using OnHideCallback = std::function<void(BaseBullet*)>;

  // Pool key, from the template.
  int id = 0;
  // Lifetime in seconds of game time.
  float coolDown = 1.0f;
  // Run the look-ahead lock at launch.
  bool checkTarget = false;
  // Mirror layers: the look-ahead's first ray and the arrow's bounce ray.
  engine::LayerMask maskIris;
  // Target layers: the lock rays, the refinement of the hit point, the lightning's ground probe.
  engine::LayerMask maskTarget;
  // Length of each look-ahead ray, world units.
  float rayDistance = 0.0f;
  // Children whose positions are the look-ahead rays' origins (several give the shot a width).
  std::vector<engine::Ref<engine::GameObject>> tfLocalRays;
  // The record every target receives; reused by every flight and contact, so receivers must not
  // keep it.
  AttackParams attackParams;

  // True while in flight: set by Init, cleared by OnHide.
  bool isInit() const { return isInit_; }
  // The damage every target receives.
  std::int32_t Damage() const { return attackParams.damge; }
  void SetDamage(std::int32_t value) { attackParams.damge = value; }
  // The direction of flight: the object's up axis in world space (unit length).
  engine::Vector2 Heading() const;
  // Turns the object so its up axis points along `heading` (any length but zero).
  void SetHeading(engine::Vector2 heading);
  // `direction` mirrored about a surface of unit `normal`.
  static engine::Vector2 Reflect(engine::Vector2 direction, engine::Vector2 normal);
  // Same class and same id: interchangeable in the pool.
  bool Equals(const BaseBullet& other) const;

  // Moves along the heading by the frame's game time and counts the lifetime down; hides at 0.
  void OnUpdate() override;
  // Starts a flight at world position `pos` with Euler angles `euler` (degrees), `damage` per
  // target and `speed` world units per second; `onHide` (may be empty) is kept for OnHide.
  virtual void Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
                    OnHideCallback onHide);
  // Ends the flight: not in flight, object switched off, then the hide callback if any.
  virtual void OnHide();
  // A subclass's own handling of a shape its trigger entered; true stops the normal contact.
  virtual bool OnContactCollider(engine::Collider2D& collision);
  // The look-ahead lock (only when checkTarget is set), from every tfLocalRays origin.
  void CheckTarget();
  // Locks every target on the ray from `origin` along `direct`, `lenght` long, that this flight
  // has not locked yet.
  void RayCheck(engine::Vector2 origin, engine::Vector2 direct, float lenght);
  // The hit: fills attackParams, refines the point, then the subclass's handling, then the
  // shape's ContactInterface. Whatever the flight's state.
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  OnHideCallback _onHide;
  // Remaining lifetime, seconds of game time.
  float _coolDown = 0.0f;
  // World units per second.
  float _speed = 0.0f;

 private:
  // True the first time in this flight that `body` is locked; absent bodies are always new.
  bool FirstLock(Character* body);

  bool isInit_ = false;
  // The bodies this flight has locked; cleared by Init.
  std::vector<engine::Ref<Character>> locked_;
};

}  // namespace game
