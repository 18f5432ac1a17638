#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

// The little chest of one best-prize cell: it sways while it waits (Idle) and throws its lid
// up and away when opened (Open), then runs OnOpenComplete. Timed on game time.
class EndGameHomAnim : public engine::Component {
 public:
  enum class EState : std::int32_t { Idle = 0, Open = 1 };
  // Seconds the lid takes to fly off.
  static constexpr float kOpenSeconds = 0.45f;

  std::function<void()> OnOpenComplete;
  engine::Ref<engine::RectTransform> lid;

  // Builds a closed chest of `size` at `at` under `parent`.
  static EndGameHomAnim* Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at);

  // Plays the opening once; nothing when it is open or opening.
  void PlayOpen();
  EState state() const { return state_; }
  bool opened() const { return opened_; }

  void Update() override;

 private:
  EState state_ = EState::Idle;
  bool opened_ = false;
  float time_ = 0.0f;
  engine::Vector2 lidRest_;
  float size_ = 1.0f;
};

}  // namespace game
