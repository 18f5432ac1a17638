#pragma once

#include "core/update_mono_beha.hpp"
#include "engine/math/vector3.hpp"

namespace game {

// The hero. For now a figure that stands at the start of the level, idles and runs on the
// spot; the skeleton, aiming and the path come with the hero's own work.
class Player : public UpdateMonoBeha {
 public:
  // What the hero is doing, as far as the level controller asks.
  enum class Mode { None, Idle, Run };

  // Gets ready for a new attempt.
  virtual void Init() { mode_ = Mode::None; }
  // Puts the hero at `position`, world units.
  virtual void OnStart(engine::Vector3 position);
  // Plays the idle pose.
  virtual void OnIdle() { mode_ = Mode::Idle; }
  // Starts running.
  virtual void OnRun() { mode_ = Mode::Run; }
  // No enemy is left on screen: leave slow motion.
  virtual void ClearEnemy();
  void OnUpdate() override {}

  Mode mode() const { return mode_; }

 private:
  Mode mode_ = Mode::None;
};

}  // namespace game
