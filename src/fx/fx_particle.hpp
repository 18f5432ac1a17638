#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/raycast_hit_2d.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

// A particle effect that plays once and goes: blood, dust, sparks, explosions, sparkles. Its
// object (or the objects below it) carry the particle systems; Run plays them all and waits
// until every one has finished.
class FxParticle : public engine::Component {
 public:
  // Pool key: two particle effects with the same id are interchangeable.
  int id = 0;
  // The main particle system; when unset at the first run (or SetColor), the first one on the
  // object or below it is taken.
  engine::Ref<engine::ParticleSystem> particle;

  // Sets the colour the main system's particles start with (those already flying take it too).
  void SetColor(engine::Color color);
  // The main system's start colour; white when there is no system.
  engine::Color startColor();
  // Moves to `pos` (world), activates, plays every system and, once none plays any more, calls
  // `done` (may be empty) and then deactivates the object (`skipAutoDestroy`) or destroys it.
  // Particles rest on the ground (an object tagged Ground) found under `pos`, if any is near.
  void Run(engine::Vector3 pos, bool skipAutoDestroy, std::function<void()> done);
  // True while a run is under way.
  bool isRunning() const { return running_.IsRunning(); }

 private:
  // Every particle system of the effect, found at the first run (a pooled effect plays again and
  // again; looking them up each time would allocate a list each time).
  std::vector<engine::ParticleSystem*> systems_;
  bool systemsFound_ = false;
  std::vector<engine::RaycastHit2D> hits_;  // kept: pooled effects look for the ground on every run
  engine::ParticleSystem* Main();
  void FindSystems();
  // Height of the ground line under `pos` within reach, if there is one.
  std::optional<float> GroundUnder(engine::Vector3 pos);
  // How far above `pos` the look for the ground starts, and how far below it reaches (as far
  // as the heaviest drops fall in their life).
  static constexpr float kGroundLookUp = 0.15f;
  static constexpr float kGroundLookDown = 6.0f;
  engine::Routine Play(bool skipAutoDestroy, std::function<void()> done);

  engine::Coroutine running_;
};

}  // namespace game
