#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

namespace game {

// A reward icon flying on screen, above every popup: from a reward row of a popup to the
// counter it fills (both on canvases). It follows the counter if it moves, and on arrival
// delivers and goes. An icon whose scene goes before it arrived still delivers.
class FxUiItem : public engine::Component {
 public:
  // Where the icon flies to, in the overlay canvas's units, asked on every frame of the flight.
  using Destination = std::function<engine::Vector2()>;

  // Starts at `from` (overlay canvas units), waits `delay` seconds of real time, then flies to
  // `to` over `duration` with a back-in ease; `done` (may be empty) runs on arrival.
  void OnRun(engine::Vector2 from, Destination to, float duration, float delay, std::function<void()> done);
  // True once it has delivered.
  bool arrived() const { return arrived_; }

  void OnDestroy() override;

 private:
  void Arrive();

  engine::Vector2 start_;
  bool arrived_ = false;
  std::function<void()> pending_;
};

}  // namespace game
