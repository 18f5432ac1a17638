#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/text_renderer.hpp"

namespace game {

// A coin or gem icon that flies from where a reward was won to its counter, then plays a small
// burst and destroys itself. Runs on real time, so a reward flies in while the game is paused.
class Fx_ClampItem : public engine::Component {
 public:
  // The coin or gem picture (on a child object, so it can grow without moving the flight).
  engine::Ref<engine::ShapeRenderer> icon;
  // Burst played on arrival; may be absent.
  engine::Ref<engine::ParticleSystem> particleDone;
  // Sound played when the icon starts; empty for none.
  std::string audioStart;
  // Sound played on arrival; empty for none.
  std::string audioClip;
  // Grow the icon to 1.5 times its scale over 1 s before it flies.
  bool useScaleIcon = false;
  // Shows "x" and the amount the icon carries; may be absent.
  engine::Ref<engine::TextRenderer> txtValue;

  // Where a flight lands, asked on every frame of it, so the icon follows a target that moves
  // (a counter on a canvas, seen through a camera that moves).
  using Destination = std::function<engine::Vector3()>;

  // Places the icon at `from` and, after `delay` seconds, flies it to `to` over `duration`
  // seconds (back-in ease); on arrival calls `done` (may be empty), hides the icon, plays the
  // arrival sound and burst and destroys the object.
  void OnRun(engine::Vector3 from, Destination to, float duration, float delay, std::function<void()> done, int value);
  // True from the arrival until the object is destroyed.
  bool arrived() const { return arrived_; }

  // An icon destroyed before it arrived (the scene unloads) still delivers: `done` runs then.
  void OnDestroy() override;

 private:
  void Fly(Destination to, float duration, float delay, std::function<void()> done);
  void Arrive();
  engine::Routine FinishBurst();

  bool arrived_ = false;
  engine::Vector3 flightStart_;
  // What the arrival delivers, until it has run.
  std::function<void()> pending_;
};

}  // namespace game
