#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/camera2d/eased_float.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Camera;
class Transform;

// Drives the Camera on its object: follows weighted targets with a horizontal offset and
// smoothing, keeps the view inside numeric boundaries, changes the orthographic size over
// time, and lets a cinematic take the camera over. Runs in LateUpdate on game time, after the
// targets have moved. Switching the component off (SetEnabled(false)) freezes all of it: the
// camera is then free for other code to move, and picks up where it is when switched back on.
class CameraController2D : public Component {
 public:
  // Limits for the view's edges, world units; each side applies only when its flag is set.
  struct Boundaries {
    bool useLeft = false;
    bool useRight = false;
    bool useTop = false;
    bool useBottom = false;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  // The first active and enabled controller in the loaded scenes, or nullptr.
  static CameraController2D* Find();

  void LateUpdate() override;

  // The camera driven (on the same object); nullptr when the object has none.
  Camera* camera() const;

  // Follows `target`: influences weigh it against other targets on each axis (0 or more), its
  // weight grows in over `duration` game seconds, `offset` is added to its position. Adding a
  // followed target again updates its settings (and brings it back if it was leaving).
  void AddCameraTarget(Transform& target, float influenceH = 1.0f, float influenceV = 1.0f, float duration = 0.0f,
                       Vector2 offset = {});
  // Stops following `target`, fading its weight out over `duration` (0: at once); unknown ones are ignored.
  void RemoveCameraTarget(const Transform& target, float duration = 0.0f);
  // Stops following every target, over `duration` (0: at once).
  void RemoveAllCameraTargets(float duration = 0.0f);
  // Targets followed or still fading out (destroyed ones drop out by themselves).
  int targetCount() const;
  // True while `target` is followed (not fading out).
  bool IsFollowing(const Transform& target) const;
  // The weighted midpoint of the targets (offsets included); absent with no live target. An axis
  // on which no target weighs anything takes the plain average there.
  std::optional<Vector2> TargetsMidPoint() const;

  // Horizontal offset added to the followed point, world units.
  float offsetX() const { return offsetX_; }
  // Moves the offset to `value` over `duration` game seconds, easing out (0: at once).
  void SetOffsetX(float value, float duration = 0.0f);

  // Seconds the camera takes to close most (63 %) of the gap to the followed point on each axis; 0 snaps.
  void SetSmoothness(float x, float y);
  float smoothnessX() const { return smoothnessX_; }
  float smoothnessY() const { return smoothnessY_; }

  // The boundary values and per-side flags; edit in place.
  Boundaries& boundaries() { return boundaries_; }
  // Switches all boundaries on or off (on by default; sides without their flag never apply).
  void SetBoundariesEnabled(bool enabled) { boundariesEnabled_ = enabled; }
  bool boundariesEnabled() const { return boundariesEnabled_; }

  // Changes the orthographic size to `size` over `duration` game seconds, then calls
  // `onFinished` once. A new change replaces a running one, whose callback is then never called.
  // Duration 0 or less changes the size and calls back at once.
  void UpdateScreenSize(float size, float duration, Ease ease = Ease::InOutQuad,
                        std::function<void()> onFinished = {});
  // True while a size change is under way.
  bool isChangingScreenSize() const { return size_.running(); }

  // Where following would take the camera now (within the boundaries); the camera's own place with no targets.
  Vector2 FollowGoal() const;
  // Puts the camera on the followed point at once, without smoothing.
  void SnapToTargets();
  // The camera's position in XY (the controller's object).
  Vector2 CameraPosition() const;

  // Holds the camera at `position` (kept within the boundaries), ignoring the targets; for cinematics.
  void SetCinematicPosition(Vector2 position) { cinematicPosition_ = position; }
  // Hands the camera back to following, from wherever the cinematic left it.
  void ClearCinematicPosition() { cinematicPosition_.reset(); }
  bool hasCinematicPosition() const { return cinematicPosition_.has_value(); }

 private:
  struct Target {
    Ref<GameObject> object;
    float influenceH = 1.0f;
    float influenceV = 1.0f;
    Vector2 offset;
    EasedFloat weight;
    bool leaving = false;
  };
  // The targets' weighted average on each axis (absent where nothing weighs) and plain average.
  struct Blend {
    std::optional<float> x;
    std::optional<float> y;
    Vector2 plain;
    int live = 0;
  };
  Blend BlendTargets() const;
  Target* FindTarget(const Transform& target);
  void AdvanceTargets(float seconds);
  Vector2 KeepInside(Vector2 centre) const;

  std::vector<Target> targets_;
  float offsetX_ = 0.0f;
  EasedFloat offsetMove_;
  float smoothnessX_ = 0.15f;
  float smoothnessY_ = 0.15f;
  Boundaries boundaries_;
  bool boundariesEnabled_ = true;
  EasedFloat size_;
  std::function<void()> sizeFinished_;
  std::optional<Vector2> cinematicPosition_;
};

}  // namespace engine
