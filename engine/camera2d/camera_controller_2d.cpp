/*
 * Works out where the camera belongs each frame and moves it there. LateUpdate first advances the
 * running size change, then the offset and the target weights, so that the goal and the boundary
 * clamp use this frame's values. BlendTargets averages the targets, FollowGoal adds the offset and
 * clamps the result through KeepInside, and Approach smooths the step towards it. While a
 * cinematic position is set it replaces that goal, but is still clamped. Timed changes go through
 * EasedFloat members, which restart from their current value when changed midway.
 */
#include "engine/camera2d/camera_controller_2d.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace engine {

namespace {

// Exponential approach: frame-rate independent, and it never overshoots, so a goal kept
// inside the boundaries keeps the camera inside them too.
float Approach(float current, float goal, float smoothness, float seconds) {
  if (smoothness <= 0.0f) return goal;
  // With smoothness 0.15 and a 0.15 s frame, a move from 0 towards 10 lands at about 6.3, because
  // exp(-1) leaves 37 % of the gap.
  return goal + (current - goal) * std::exp(-seconds / smoothness);
}

// Clamps a centre so that a view of half-extent `half` stays between the limits; a view wider
// than both limits together is centred between them.
float KeepBetween(float centre, float half, bool useLow, float low, bool useHigh, float high) {
  const float lowest = useLow ? low + half : centre;
  const float highest = useHigh ? high - half : centre;
  // With limits 0 and 10, a half-extent of 3 allows centres from 3 to 7; a half-extent of 8 gives
  // 8 and 2, which cross, so the centre becomes 5.
  if (useLow && useHigh && lowest > highest) return (low + high) * 0.5f;
  if (useLow && centre < lowest) return lowest;
  if (useHigh && centre > highest) return highest;
  return centre;
}

}  // namespace

CameraController2D* CameraController2D::Find() { return GameObject::FindObjectOfType<CameraController2D>(); }

Camera* CameraController2D::camera() const { return GetComponent<Camera>(); }

// The pointer goes into targets_, so it holds only until the vector grows or erases. Entries that
// are fading out are found too.
CameraController2D::Target* CameraController2D::FindTarget(const Transform& target) {
  const auto it = std::find_if(targets_.begin(), targets_.end(),
                               [&target](const Target& t) { return t.object.Get() == &target.gameObject(); });
  return it != targets_.end() ? &*it : nullptr;
}

void CameraController2D::AddCameraTarget(Transform& target, float influenceH, float influenceV, float duration,
                                         Vector2 offset) {
  Target* entry = FindTarget(target);
  if (entry == nullptr) {
    targets_.push_back({&target.gameObject(), influenceH, influenceV, offset, {}, false});
    entry = &targets_.back();
    entry->weight.Start(0.0f, 1.0f, duration, Ease::Linear);
  } else {
    entry->influenceH = influenceH;
    entry->influenceV = influenceV;
    entry->offset = offset;
    // Only a leaving target restarts its weight, from where the fade had got to, so its pull does
    // not jump; one still fading in keeps its first duration.
    if (entry->leaving) entry->weight.Start(entry->weight.value(), 1.0f, duration, Ease::Linear);
  }
  entry->leaving = false;
}

void CameraController2D::RemoveCameraTarget(const Transform& target, float duration) {
  Target* entry = FindTarget(target);
  if (entry == nullptr) return;
  if (duration <= 0.0f) {
    targets_.erase(targets_.begin() + (entry - targets_.data()));
    return;
  }
  // The entry stays in the list, still pulling, until AdvanceTargets finds the fade over.
  entry->leaving = true;
  entry->weight.Start(entry->weight.value(), 0.0f, duration, Ease::Linear);
}

void CameraController2D::RemoveAllCameraTargets(float duration) {
  if (duration <= 0.0f) {
    targets_.clear();
    return;
  }
  for (Target& t : targets_) {
    t.leaving = true;
    t.weight.Start(t.weight.value(), 0.0f, duration, Ease::Linear);
  }
}

int CameraController2D::targetCount() const {
  return static_cast<int>(std::count_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.object.Alive(); }));
}

bool CameraController2D::IsFollowing(const Transform& target) const {
  return std::any_of(targets_.begin(), targets_.end(), [&target](const Target& t) {
    return !t.leaving && t.object.Get() == &target.gameObject();
  });
}

void CameraController2D::AdvanceTargets(float seconds) {
  for (Target& t : targets_) t.weight.Advance(seconds);
  std::erase_if(targets_, [](const Target& t) { return !t.object.Alive() || (t.leaving && !t.weight.running()); });
}

CameraController2D::Blend CameraController2D::BlendTargets() const {
  Blend blend;
  Vector2 sum;
  Vector2 weightSum;
  for (const Target& t : targets_) {
    const GameObject* object = t.object.Get();
    if (object == nullptr) continue;
    const Vector2 p = object->transform().position().xy() + t.offset;
    const float w = t.weight.value();
    sum += {p.x * t.influenceH * w, p.y * t.influenceV * w};
    weightSum += {t.influenceH * w, t.influenceV * w};
    blend.plain += p;
    ++blend.live;
  }
  if (blend.live == 0) return blend;
  blend.plain = blend.plain / static_cast<float>(blend.live);
  // Dividing by the summed weights makes only their ratio count: x = 0 at weight 1 and x = 10 at
  // weight 0.25 give 2.5 / 1.25 = 2. A lone target therefore pulls fully at any weight above zero,
  // even while fading.
  if (weightSum.x > 0.0f) blend.x = sum.x / weightSum.x;
  if (weightSum.y > 0.0f) blend.y = sum.y / weightSum.y;
  return blend;
}

std::optional<Vector2> CameraController2D::TargetsMidPoint() const {
  const Blend blend = BlendTargets();
  if (blend.live == 0) return std::nullopt;
  return Vector2{blend.x.value_or(blend.plain.x), blend.y.value_or(blend.plain.y)};
}

void CameraController2D::SetOffsetX(float value, float duration) {
  offsetMove_.Start(offsetX_, value, duration, Ease::OutQuad);
  // With no duration the move is already over and LateUpdate would not read it, so the value is
  // taken here.
  offsetX_ = offsetMove_.value();
}

void CameraController2D::SetSmoothness(float x, float y) {
  smoothnessX_ = std::max(0.0f, x);
  smoothnessY_ = std::max(0.0f, y);
}

void CameraController2D::UpdateScreenSize(float size, float duration, Ease ease,
                                          std::function<void()> onFinished) {
  Camera* cam = camera();
  size_.Start(cam != nullptr ? cam->orthographicSize() : size, size, duration, ease);
  sizeFinished_ = std::move(onFinished);
  if (size_.running()) return;
  if (cam != nullptr) cam->SetOrthographicSize(size);
  // The member is emptied before the call, so a callback that starts another size change can store
  // its own callback there.
  if (auto finished = std::exchange(sizeFinished_, nullptr)) finished();
}

Vector2 CameraController2D::CameraPosition() const { return transform().position().xy(); }

Vector2 CameraController2D::KeepInside(Vector2 centre) const {
  const Camera* cam = camera();
  if (!boundariesEnabled_ || cam == nullptr) return centre;
  const float halfHeight = cam->orthographicSize();
  // The orthographic size is half the view's height: size 5 at an aspect of 2 gives a half-width
  // of 10, so a left limit of 0 keeps the centre at x = 10 or more.
  const float halfWidth = halfHeight * cam->View().Aspect();
  const Boundaries& b = boundaries_;
  return {KeepBetween(centre.x, halfWidth, b.useLeft, b.left, b.useRight, b.right),
          KeepBetween(centre.y, halfHeight, b.useBottom, b.bottom, b.useTop, b.top)};
}

Vector2 CameraController2D::FollowGoal() const {
  const Blend blend = BlendTargets();
  const Vector2 here = CameraPosition();
  // An axis nothing pulls on stays where the camera is; the offset only shifts a followed point.
  const Vector2 goal{blend.x ? *blend.x + offsetX_ : here.x, blend.y.value_or(here.y)};
  return KeepInside(goal);
}

void CameraController2D::SnapToTargets() {
  const Vector2 goal = FollowGoal();
  const float z = transform().position().z;
  transform().SetPosition({goal.x, goal.y, z});
}

void CameraController2D::LateUpdate() {
  const float seconds = Time::deltaTime();
  if (size_.running()) {
    const float size = size_.Advance(seconds);
    if (Camera* cam = camera()) cam->SetOrthographicSize(size);
    // The callback often switches this controller off to hand the camera to other code.
    if (!size_.running())
      if (auto finished = std::exchange(sizeFinished_, nullptr)) finished();
    if (!isActiveAndEnabled()) return;
  }
  if (offsetMove_.running()) offsetX_ = offsetMove_.Advance(seconds);
  AdvanceTargets(seconds);

  // Read after the size callback, which may have moved the camera.
  const Vector3 here = transform().position();
  Vector2 next;
  // Targets and offset have advanced above even during a cinematic, so FollowGoal is current when
  // the camera eases back. The cinematic position is applied without smoothing.
  if (cinematicPosition_) {
    next = KeepInside(*cinematicPosition_);
  } else {
    const Vector2 goal = FollowGoal();
    next = {Approach(here.x, goal.x, smoothnessX_, seconds), Approach(here.y, goal.y, smoothnessY_, seconds)};
  }
  transform().SetPosition({next.x, next.y, here.z});
}

}  // namespace engine
