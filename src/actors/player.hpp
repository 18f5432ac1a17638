#pragma once

#include "actors/contact_interface.hpp"
#include "actors/player_e_state.hpp"
#include "core/update_mono_beha.hpp"
#include "engine/math/vector3.hpp"

namespace game {

// The hero. For now a figure with the hero's hit shape that stands at the path follower's
// point and takes the path nodes' orders: slow motion, facing, the end of the level. Its
// skeleton, aim line and guns come with the hero's own work.
class Player : public UpdateMonoBeha, public ContactInterface {
 public:
  using EState = PlayerEState;
  // What the hero is doing, as far as the level controller asks.
  enum class Mode { None, Idle, Run };

  // Gets ready for a new attempt; gives the hero his hit shape once.
  virtual void Init();
  // Puts the hero at `position`, world units.
  virtual void OnStart(engine::Vector3 position);
  // Plays the idle pose.
  virtual void OnIdle() { mode_ = Mode::Idle; }
  // Starts running.
  virtual void OnRun() { mode_ = Mode::Run; }
  // No enemy is left on screen: leave slow motion.
  virtual void ClearEnemy();
  // Stands at the current path's point.
  void OnUpdate() override;
  // A path node's order.
  void OnContact(ContactParams& contactParams) override;

  Mode mode() const { return mode_; }
  // Facing left.
  bool flipped() const { return flipped_; }
  // The last order a node gave.
  const PlayerStateParams& lastOrder() const { return lastOrder_; }
  // Orders taken so far.
  int orders() const { return orders_; }

 private:
  Mode mode_ = Mode::None;
  bool flipped_ = false;
  bool hasBody_ = false;
  PlayerStateParams lastOrder_;
  int orders_ = 0;
};

}  // namespace game
