/*
 * Builds tweens by filling in pooled records; advancing them is left to TweenManager. A factory
 * checks its numbers first, then has TweenManager::Current() create a tween, finds its record and
 * stores the closures and end value there before returning the handle. Single-value and vector
 * tweens, CountTo included, go through FloatTween or VectorTween, while Text, Path and DelayedCall
 * fill their records directly. Getters are only stored here, so a start value is read when the
 * tween starts, not when it is made. Closures over a transform or camera hold a plain reference,
 * which is why those tweens also name a target whose death ends them.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/finite_values.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

namespace {

using Kind = TweenRecord::Kind;

// A tween towards NaN or infinity would write that into its target on its first frame: it is
// not made (the caller gets an inactive handle) and one line says so.
bool Refused(const char* what, std::initializer_list<float> values) {
  // One bad value refuses the whole set: an end of {1, NaN, 0} makes no tween although two of its
  // axes are fine.
  if (FiniteValues::All(values)) return false;
  spdlog::warn("Tweens: {} ({}) refused", what, FiniteValues::Listed(values));
  return true;
}

// Both numbers are checked before the manager is touched, so a refused call takes no record from
// the pool. A null `target` binds the tween to nothing; a caller whose closures use an object then
// has to bind it through the returned handle.
Tween FloatTween(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  if (Refused("end value", {end}) || Refused("duration", {duration})) return {};
  TweenManager& manager = TweenManager::Current();
  const Tween tween = manager.Create(Kind::Float, duration, target);
  // The tween was created just above and no frame has run since, so Find has a live record to
  // return. It must be filled before the next frame, when the manager may start it.
  TweenRecord& r = *manager.Find(tween);
  r.getFloat = std::move(getter);
  r.setFloat = std::move(setter);
  r.floatTo = end;
  return tween;
}

Tween VectorTween(const Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  Vector3 end, float duration) {
  if (Refused("end value", {end.x, end.y, end.z}) || Refused("duration", {duration})) return {};
  TweenManager& manager = TweenManager::Current();
  const Tween tween = manager.Create(Kind::Vector, duration, target);
  TweenRecord& r = *manager.Find(tween);
  r.getVector = std::move(getter);
  r.setVector = std::move(setter);
  r.vectorTo = end;
  return tween;
}

// One axis of the world or local position; the setter reads the other axes afresh each frame, so
// a move along y by other code is not undone.
Tween AxisTween(Transform& t, float Vector3::*axis, bool local, float end, float duration) {
  // `axis` is a pointer to member, so one function serves x and y, and `local` picks the same
  // space for reading and writing.
  return FloatTween(
      &t.gameObject(), [&t, axis, local] { return (local ? t.localPosition() : t.position()).*axis; },
      [&t, axis, local](float v) {
        Vector3 p = local ? t.localPosition() : t.position();
        p.*axis = v;
        if (local) {
          t.SetLocalPosition(p);
        } else {
          t.SetPosition(p);
        }
      },
      end, duration);
}

}  // namespace

Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
  return VectorTween(
      &t.gameObject(), [&t] { return t.position(); }, [&t](Vector3 p) { t.SetPosition(p); }, end, duration);
}

Tween Tweens::MoveLocal(Transform& t, Vector3 end, float duration) {
  return VectorTween(
      &t.gameObject(), [&t] { return t.localPosition(); }, [&t](Vector3 p) { t.SetLocalPosition(p); }, end, duration);
}

Tween Tweens::MoveX(Transform& t, float x, float duration) { return AxisTween(t, &Vector3::x, false, x, duration); }

Tween Tweens::MoveY(Transform& t, float y, float duration) { return AxisTween(t, &Vector3::y, false, y, duration); }

Tween Tweens::MoveLocalX(Transform& t, float x, float duration) { return AxisTween(t, &Vector3::x, true, x, duration); }

Tween Tweens::MoveLocalY(Transform& t, float y, float duration) { return AxisTween(t, &Vector3::y, true, y, duration); }

Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
  return VectorTween(
      &t.gameObject(), [&t] { return t.localScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); }, end, duration);
}

// Each axis still starts from its own current scale, so going from {1, 2, 1} to 3 changes the
// proportions on the way.
Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

// The angle is tweened as a plain number: from 350 to 10 it turns back through 180 instead of 20
// degrees forward.
Tween Tweens::Rotate(Transform& t, float degrees, float duration) {
  return FloatTween(
      &t.gameObject(), [&t] { return t.localRotation(); }, [&t](float d) { t.SetLocalRotation(d); }, degrees, duration);
}

Tween Tweens::OrthographicSize(Camera& camera, float size, float duration) {
  return FloatTween(
      &camera, [&camera] { return camera.orthographicSize(); }, [&camera](float s) { camera.SetOrthographicSize(s); },
      size, duration);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return FloatTween(nullptr, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  return VectorTween(nullptr, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Text(std::function<std::string()> getter, std::function<void(std::string_view)> setter, std::string end,
                   float duration) {
  if (Refused("duration", {duration})) return {};
  TweenManager& manager = TweenManager::Current();
  const Tween tween = manager.Create(Kind::Text, duration, nullptr);
  TweenRecord& r = *manager.Find(tween);
  r.getText = std::move(getter);
  r.setText = std::move(setter);
  // Copies the characters into the buffer the pooled record kept from earlier tweens; moving `end`
  // in could replace that buffer.
  r.textTo.assign(end);
  return tween;
}

Tween Tweens::CountTo(std::function<void(int)> setter, int from, int to, float duration) {
  // The tween runs a progress from 0 to 1 and the number is worked out in double, so the end is
  // exact however large the counts; the setter hears of a number only when it changes.
  const double start = from;
  // Subtracting as ints would overflow for distant ends: INT_MIN to INT_MAX spans 4294967295,
  // which a double holds exactly.
  const double span = static_cast<double>(to) - start;
  return FloatTween(
      nullptr, [] { return 0.0f; },
      [setter = std::move(setter), start, span, last = std::optional<int>{}](float progress) mutable {
        // From 10 to 20, a progress of 0.26 gives 12.6, which rounds to 13.
        const double value = std::round(start + span * static_cast<double>(progress));
        // Converting a double outside int's range is undefined, so a progress beyond 0 to 1 near
        // the limits is clamped before the cast.
        const int n = static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
        // An empty `last` equals no int, so the first number gets through even when it is 0 or the
        // same as `to`.
        if (last == n) return;
        last = n;
        setter(n);
      },
      1.0f, duration);
}

Tween Tweens::Path(Transform& t, std::span<const Vector3> points, float duration, int resolution, PathHeading heading) {
  // All points are checked before Create, so a bad last point leaves no half-filled tween behind.
  for (const Vector3& p : points)
    if (Refused("path point", {p.x, p.y, p.z})) return {};
  if (Refused("duration", {duration})) return {};
  TweenManager& manager = TweenManager::Current();
  const Tween tween = manager.Create(Kind::Path, duration, &t.gameObject());
  TweenRecord& r = *manager.Find(tween);
  r.getVector = [&t] { return t.position(); };
  r.setVector = [&t](Vector3 p) { t.SetPosition(p); };
  if (heading == PathHeading::AlongPath) r.setHeading = [&t](float degrees) { t.SetRotation(degrees); };
  // The record takes its own copy, so the caller's array behind the span may go away after this
  // call.
  r.pathPoints.assign(points.begin(), points.end());
  r.pathResolution = resolution;
  return tween;
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  if (Refused("delay", {seconds})) return {};
  TweenManager& manager = TweenManager::Current();
  // The wait is stored as the duration of a tween that writes nothing, so its completion is the
  // moment to call back. Negative seconds count as 0.
  const Tween tween = manager.Create(Kind::Empty, seconds, nullptr);
  TweenRecord& r = *manager.Find(tween);
  r.onComplete = std::move(callback);
  r.realTime = realTime;
  return tween;
}

// Starts with zero length; a sequence's length is its delay plus its duration, so it has to grow
// as it is filled.
Sequence Tweens::NewSequence() { return Sequence(TweenManager::Current().Create(Kind::Sequence, 0.0f, nullptr)); }

int Tweens::Kill(const Object& target, bool complete) { return TweenManager::Current().KillTarget(target, complete); }

int Tweens::KillAll() { return TweenManager::Current().KillAll(); }

}  // namespace engine
