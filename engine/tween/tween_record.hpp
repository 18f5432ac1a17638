#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/cubic_bezier_path.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// One tween's state inside the TweenManager's pool. Records are reused: a finished tween's
// strings and vectors keep their storage for the next one.
struct TweenRecord {
  // What the tween writes: nothing (a timer), a float, a vector, a text, a point on a path, or
  // the child tweens of a sequence.
  enum class Kind : std::uint8_t { Empty, Float, Vector, Text, Path, Sequence };
  enum class State : std::uint8_t { Free, Alive, Dead };
  // A child of a sequence, started `at` seconds into the sequence.
  struct Entry {
    double at = 0.0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  static constexpr std::int32_t kNoParent = -1;

  // Seconds from creation to the end of the last loop (infinite for endless loops).
  double Length() const {
    if (kind == Kind::Sequence) return static_cast<double>(delay) + static_cast<double>(duration);
    // Endless loops of nothing would never end and never move; they count as one.
    if (loops < 0 && duration > 0.0f) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * static_cast<double>(std::max(loops, 1));
  }

  std::uint32_t generation = 1;
  State state = State::Free;
  Kind kind = Kind::Empty;

  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;
  bool paused = false;
  bool started = false;
  bool snapping = false;
  double clock = 0.0;  // own seconds since creation, delay included

  ObjectId target;                  // the object whose members the tween writes; dead target = silent end
  ObjectId link;                    // a further object the caller bound it to
  std::int32_t parent = kNoParent;  // index of the sequence that drives this tween

  float floatFrom = 0.0f;
  float floatTo = 0.0f;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;

  Vector3 vectorFrom;
  Vector3 vectorTo;
  std::function<Vector3()> getVector;      // also the path's start point
  std::function<void(Vector3)> setVector;  // also the point on the path

  std::string textFrom;
  std::string textTo;
  std::string textScratch;
  std::function<std::string()> getText;
  std::function<void(std::string_view)> setText;

  std::vector<Vector3> pathPoints;  // three per segment: end, control near start, control near end
  int pathResolution = 10;
  CubicBezierPath path;
  std::function<void(float)> setHeading;  // degrees of the direction of travel, when orienting

  std::vector<Entry> entries;  // sorted by `at`, ties in insertion order
  double lastStart = 0.0;      // `at` of the last child placed (where Join puts the next)

  std::function<void()> onComplete;
  std::function<void()> onUpdate;
};

}  // namespace engine
