#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.hpp"

namespace engine {

class Object;

// How a tween with several loops goes round: each loop from the start again, or every other
// loop backwards.
enum class LoopType { Restart, Yoyo };

// A handle to one running tween (made by Tweens). A cheap value: copies name the same tween.
// Once the tween has finished, been killed or lost its target the handle reads as inactive and
// every call on it does nothing. Settings are meant to be made right after creation, before the
// tween's first frame; the setters return the handle for chaining.
class Tween {
 public:
  Tween() = default;

  // Progress curve (OutQuad unless set).
  Tween& SetEase(Ease ease);
  // Seconds to wait before starting; the start value is read when the wait is over.
  Tween& SetDelay(float seconds);
  // Number of loops (1 by default; -1 forever) and how each loop begins. In a sequence an endless
  // tween plays one loop; a sequence itself always plays once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // True runs on real time, which keeps going while the time scale is 0; false (the default) on
  // game time. A tween inside a sequence follows the sequence's time.
  Tween& SetUpdate(bool realTime);
  // Rounds every value the tween writes to whole units.
  Tween& SetSnapping(bool snap);
  // Binds the tween to `target` as well: it dies silently (no callbacks) when the target is
  // destroyed, and Tweens::Kill(target) ends it. Tweens made on a transform, camera or UI element
  // are already bound to it.
  Tween& SetTarget(const Object& target);
  // Called once when the tween finishes or is completed; never when it is killed or its target dies.
  Tween& OnComplete(std::function<void()> callback);
  // Called on every frame the tween writes its value, after writing it.
  Tween& OnUpdate(std::function<void()> callback);

  // Ends the tween where it is, without callbacks; with `complete` it jumps to the end first and
  // calls OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end value (the last loop's end), calls OnComplete, and ends the tween.
  void Complete();
  // Stops and resumes the clock; a paused tween keeps its value.
  void Pause();
  void Play();

  // True until the tween finishes, is killed or its target is destroyed.
  bool IsActive() const;
  // Active and not paused (waiting out its delay counts as playing).
  bool IsPlaying() const;
  // Seconds of one loop, without the delay; 0 for an inactive tween.
  float Duration() const;
  // Seconds of the tween's own time passed since it was made, including the delay.
  float Elapsed() const;

  // Same tween.
  bool operator==(const Tween&) const = default;

 private:
  friend class TweenManager;
  Tween(std::uint32_t index, std::uint32_t generation, std::uint32_t manager)
      : index_(index), generation_(generation), manager_(manager) {}

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 never names a tween
  std::uint32_t manager_ = 0;     // which manager (engine run) made it
};

}  // namespace engine
