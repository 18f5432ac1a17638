#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// The treasure chest that waits at the end of a shop level's path. Started, it drops onto the
// ground and bounces (Start), throws its lid open in a burst of gold sparks (Open; OnOpened
// runs as the lid comes to rest), then glows and bobs (Idle) until a shop screen is closed and
// asks for its End: it shrinks away and OnCompleteAction runs. Timed on game time.
class EndGameShopAnim : public engine::Component {
 public:
  enum class EState : std::int32_t { End = 0, Idle = 1, Open = 2, Start = 3 };

  // Seconds of the drop, of the lid opening and of the shrink at the end.
  static constexpr float kStartSeconds = 0.7f;
  static constexpr float kOpenSeconds = 0.5f;
  static constexpr float kEndSeconds = 0.45f;
  // Height above its resting place the chest falls from, world units.
  static constexpr float kDropHeight = 3.0f;

  // Runs when the lid has opened, and when the End has finished.
  std::function<void()> OnOpened;
  std::function<void()> OnCompleteAction;
  // The lid (turned about its back hinge), the spark burst of the opening and the inner glow.
  engine::Ref<engine::GameObject> lid;
  engine::Ref<engine::ParticleSystem> sparks;
  engine::Ref<engine::GameObject> glow;

  // Builds a closed chest resting at `at` (its bottom middle) in the world, not started.
  static EndGameShopAnim* Build(engine::Vector3 at);

  // Starts over: Start, then Open, then Idle.
  void Init();
  // Plays the End (once the chest is idle or still opening); nothing when already ending.
  void PlayEnd();
  // The state shown now, and whether Init has run.
  EState state() const { return state_; }
  bool started() const { return started_; }
  // Seconds spent in the current state.
  float stateTime() const { return time_; }

  void Update() override;

 private:
  void Enter(EState state);
  void Pose();

  engine::Vector3 rest_;
  EState state_ = EState::Idle;
  bool started_ = false;
  bool endAsked_ = false;
  bool done_ = false;
  float time_ = 0.0f;
};

}  // namespace game
