#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/vector3.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class Camera;
class Object;
class Transform;

// Whether a path tween also turns its object to face the way it travels.
enum class PathHeading { Keep, AlongPath };

// Makes tweens. Each runs from the value its property has when it starts (after its delay) to
// the given end over `duration` seconds of game time, with the out-quad ease, until changed
// through the returned handle. Tweens on a transform or camera die silently with its object.
// An end value, path point, duration or delay that is NaN or infinite is refused with a warning:
// nothing is made, the target keeps its value, and the handle returned is inactive.
class Tweens {
 public:
  // World position.
  static Tween Move(Transform& transform, Vector3 end, float duration);
  // Position relative to the parent (for UI elements: the anchored position).
  static Tween MoveLocal(Transform& transform, Vector3 end, float duration);
  // One axis of the world position; the other axes stay whatever they are each frame.
  static Tween MoveX(Transform& transform, float x, float duration);
  static Tween MoveY(Transform& transform, float y, float duration);
  // One axis of the local position.
  static Tween MoveLocalX(Transform& transform, float x, float duration);
  static Tween MoveLocalY(Transform& transform, float y, float duration);
  // Local scale, per axis or the same on all three.
  static Tween Scale(Transform& transform, Vector3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  // Local rotation about z, in degrees (no wrapping: 0 to 360 turns once).
  static Tween Rotate(Transform& transform, float degrees, float duration);
  // Half height of the camera's view, in world units.
  static Tween OrthographicSize(Camera& camera, float size, float duration);

  // Any float (a fill amount, a camera offset, a counter): read once through `getter` at the
  // start, written through `setter` every frame. Bind it with SetTarget when the setter uses an object.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  // Any vector, the same way.
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
  // A text that turns into `end` character by character (see TextReveal), the same way.
  static Tween Text(std::function<std::string()> getter, std::function<void(std::string_view)> setter, std::string end,
                    float duration);
  // Whole numbers from `from` to `to` (a counter counting up or down): `setter` gets the first
  // number on the tween's first frame, then each new one as it changes, and exactly `to` at the end.
  static Tween CountTo(std::function<void(int)> setter, int from, int to, float duration);
  // Flies the object's world position along cubic Bézier segments from where it is when the tween
  // starts, at an even speed shaped by the ease. `points` holds three per segment: the segment's
  // end, its control near the start, its control near the end. `resolution` is the straight pieces
  // per segment used to measure length.
  static Tween Path(Transform& transform, std::span<const Vector3> points, float duration, int resolution = 10,
                    PathHeading heading = PathHeading::Keep);

  // Calls `callback` after `seconds` of game (or real) time. Bind it with SetTarget when the
  // callback uses an object, so it does not outlive it.
  static Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);
  // An empty timeline to fill with Append, Join, Insert and callbacks.
  static Sequence NewSequence();

  // Ends every tween bound to `target`; with `complete` each jumps to its end and calls OnComplete.
  // Returns how many ended.
  static int Kill(const Object& target, bool complete = false);
  // Ends every tween without callbacks (a test's clean slate); returns how many ended.
  static int KillAll();
};

}  // namespace engine
