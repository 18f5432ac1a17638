#pragma once

#include <functional>

#include "engine/tween/tween.hpp"

namespace engine {

// A tween that plays other tweens and callbacks on one timeline (made by Tweens::NewSequence).
// Fill it in the frame it is made: once it has started it takes nothing more (a tween offered
// then plays on its own, with a warning in the log). Each child reads its start value when the
// timeline reaches it, so a move appended after another starts where the first one ended. The
// timeline runs linearly and once; its children keep their own eases, delays and finite loops.
// Killing the sequence kills its children.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // Places `tween` at the current end of the timeline.
  Sequence& Append(const Tween& tween);
  // Places `tween` to start together with the tween placed last.
  Sequence& Join(const Tween& tween);
  // Places `tween` to start `seconds` into the timeline.
  Sequence& Insert(float seconds, const Tween& tween);
  // Adds `seconds` of waiting at the end of the timeline.
  Sequence& AppendInterval(float seconds);
  // Calls `callback` when the timeline reaches its current end.
  Sequence& AppendCallback(std::function<void()> callback);
  // Calls `callback` when the timeline reaches `seconds`.
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit Sequence(const Tween& handle) : Tween(handle) {}
};

}  // namespace engine
