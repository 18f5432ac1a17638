#pragma once

#include "actors/contact_interface.hpp"
#include "actors/i_rebornable.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

namespace game {

// A straw target on a post for the early levels: something to aim at before the enemies come.
// The aim line crossing it lights its rim; an arrow tips it over; a revive that puts the hero
// at or before it stands it up again. Sits on the enemy layer so the aim line and arrows see it.
class PracticeTarget : public engine::Component, public ContactInterface, public RaycastInterface, public IRebornable {
 public:
  // Height of a standard post, world units: the face is about chest high.
  static constexpr float kPostHeight = 1.5f;

  // Builds a target whose post of `postHeight` stands at `foot` (world units) under `parent`.
  static PracticeTarget* Create(engine::Transform& parent, engine::Vector2 foot, float postHeight = kPostHeight);

  // True once an arrow has tipped it over (until a revive stands it up).
  bool isDown() const { return isDown_; }
  // True while the aim line crosses it.
  bool isAimed() const { return isAimed_; }
  // Arrows that hit it while standing.
  int hits() const { return hits_; }

  void Start() override;
  void OnContact(ContactParams& contactParams) override;
  void OnRaycastIn() override;
  void OnRaycastOut() override;
  void OnRaycastLock() override {}
  void IReborn(engine::Vector3 rebornPos) override;

 private:
  void SetAimed(bool aimed);

  bool isDown_ = false;
  bool isAimed_ = false;
  int hits_ = 0;
};

}  // namespace game
