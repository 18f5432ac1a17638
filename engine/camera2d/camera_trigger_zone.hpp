#pragma once

#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/core/listener_list.hpp"

namespace engine {

class Transform;

// A rectangle in the level that reacts when the camera's subject enters or leaves it. Every
// check interval (game time) it tests one point: the midpoint of the camera controller's targets,
// or a chosen object. Game zones derive from it and override EnteredTrigger / ExitedTrigger.
class CameraTriggerZone : public Component {
 public:
  // Size of the rectangle and its centre's offset from the object's position, world units; it
  // is not turned or scaled with the object.
  void SetRect(Vector2 size, Vector2 offset = {});
  // The rectangle in world space now.
  WorldRect Rect() const;
  // Seconds of game time between tests (0.1 by default; 0 tests every frame).
  float checkInterval() const { return checkInterval_; }
  void SetCheckInterval(float seconds) { checkInterval_ = seconds; }
  // Tests this object's position instead of the targets' midpoint; nullptr goes back to the midpoint.
  void SetTestTarget(Transform* target);
  // The controller whose targets are tested; when unset (or gone), the first active one.
  void SetController(CameraController2D* controller) { controller_ = controller; }
  // The controller in use, looked up if need be; nullptr when the scene has none.
  CameraController2D* controller();

  // True since the last test found the point inside.
  bool insideTrigger() const { return inside_; }

  // Called once when a test finds the point inside after it was outside; fires onEntered.
  virtual void EnteredTrigger();
  // Called once when a test finds the point outside after it was inside; fires onExited.
  virtual void ExitedTrigger();
  ListenerList<> onEntered;
  ListenerList<> onExited;

  void Update() override;

 private:
  void Test();

  Vector2 size_{1.0f, 1.0f};
  Vector2 offset_;
  float checkInterval_ = 0.1f;
  // Starts due, so the first Update tests at once.
  float sinceTest_ = 1e9f;
  Ref<GameObject> testTarget_;
  Ref<CameraController2D> controller_;
  bool inside_ = false;
};

}  // namespace engine
