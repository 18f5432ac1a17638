#pragma once

#include "core/update_mono_beha.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Camera;
class CameraController2D;
}  // namespace engine

namespace game {

// The view rectangle of the level camera, in world units: x top, y bottom, z left, w right.
struct SpaceView {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

// The level camera: the camera package follows the hero; this publishes what the camera sees
// every frame, for the visibility tests of every character.
class CameraManager : public UpdateMonoBeha {
 public:
  // The level camera and the package that drives it (both on this object).
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::CameraController2D> controller;
  // The camera's position at the last update.
  engine::Vector3 camPos;
  // The view rectangle; all 0 until the first update (nothing is in view).
  SpaceView spaceView;
  // Half width and half height of the view.
  engine::Vector2 camSize;

  // Nothing to do at a level start: the rig keeps following whom the scene gave it.
  virtual void Init() {}
  // Refreshes camPos, camSize and spaceView.
  void OnUpdate() override;
  // True when the box from `min` to `max` touches the view rectangle (edges included).
  bool IsInView(engine::Vector2 min, engine::Vector2 max) const;
  // True when the point is inside the view rectangle (edges included).
  bool IsInView(engine::Vector2 point) const;
};

}  // namespace game
