#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/connection.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_record.hpp"

namespace engine {

class Engine;
class Object;

// Owns and advances every tween of the running engine, once per frame in the late step (after
// LateUpdate, before drawing). Records are pooled and keep their buffers, so frames allocate
// nothing once every tween has started; starting one allocates only for a path or text longer
// than its record held before (and std::function for captures beyond its inline room). Game code
// uses Tweens and Tween; this class is the layer under them.
class TweenManager {
 public:
  // Registers the late step with `engine`. One manager per engine; Current() makes it.
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The running engine's manager, made on first use and kept until the engine shuts down.
  static TweenManager& Current();
  // The manager if one exists, else nullptr (never makes one).
  static TweenManager* Existing();

  // Starts a tween of `kind` lasting `duration` seconds (negative counts as 0), bound to
  // `target` when given; the caller fills in its values through Find before the next frame.
  Tween Create(TweenRecord::Kind kind, float duration, const Object* target);
  // The live record behind `tween`, or nullptr when it is no longer active.
  TweenRecord* Find(const Tween& tween);
  const TweenRecord* Find(const Tween& tween) const;

  // Puts `child` into `sequence`, starting `at` seconds into it. False (nothing changes) when
  // either is inactive, the sequence has started, or the child already belongs to a sequence or
  // contains this one.
  bool Place(const Tween& sequence, const Tween& child, double at);
  // Lengthens a sequence that has not started by `seconds` of nothing at its end.
  void Extend(const Tween& sequence, double seconds);

  // Ends `tween`; with `complete` it jumps to the end and calls OnComplete first.
  void Kill(const Tween& tween, bool complete);
  // Jumps `tween` to its end value, calls OnComplete and ends it (endless loops end after one).
  void Complete(const Tween& tween);
  // Ends every tween bound to `target` (as its target or through SetTarget); returns how many.
  int KillTarget(const Object& target, bool complete);
  // Ends every tween without callbacks; returns how many.
  int KillAll();

  // Advances every playing tween by this frame's game or real time. The late step calls it.
  void Update();

  // Tweens alive now, sequence children included.
  std::size_t ActiveCount() const;
  // Records the pool holds, alive or free (grows only when more tweens are alive than ever).
  std::size_t PoolSize() const { return records_.size(); }

 private:
  bool Alive(std::uint32_t index, std::uint32_t generation) const;
  bool TargetGone(const TweenRecord& record) const;
  // Moves the tween to `clock` seconds of its own time, writing its value and firing its
  // callbacks; clock values past its length finish it.
  void Goto(std::uint32_t index, double clock);
  void ReadStartValues(TweenRecord& record);
  void Write(TweenRecord& record, float eased);
  void DriveChildren(std::uint32_t index, double local);
  void CompleteIndex(std::uint32_t index);
  void Finish(std::uint32_t index);
  // Ends a tween (and a sequence's children) without callbacks.
  void Release(std::uint32_t index);
  // Returns ended records to the pool.
  void Compact();

  std::deque<TweenRecord> records_;  // a deque so records stay put while callbacks add more
  std::vector<std::uint32_t> active_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> recycling_;  // scratch of Compact, kept for its storage
  std::uint32_t serial_;
  Connection step_;
};

}  // namespace engine
