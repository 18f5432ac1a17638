#pragma once

#include <climits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// An orthographic camera looking at the world from its object's position.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // Half the visible height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  // Lower depth draws first.
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  // Whether the camera fills the output with its background before drawing.
  bool clearFlags() const { return clear_; }
  void SetClear(bool clear) { clear_ = clear; }
  // World items on sorting layers in [minLayer, maxLayer] are drawn by this camera.
  void SetLayerRange(int minLayer, int maxLayer) {
    minLayer_ = minLayer;
    maxLayer_ = maxLayer;
  }

  // The view for the current screen size.
  CameraView View() const;
  // What the renderer needs of this camera.
  RenderCamera ToRenderCamera() const;
  // Pixel position (origin top-left) to world point, and back.
  Vector3 ScreenToWorldPoint(Vector2 pixel) const;
  Vector2 WorldToScreenPoint(Vector3 world) const;

  // The active camera tagged "MainCamera", else the first active one; nullptr when none.
  static Camera* main();
  // Every Camera that exists, in creation order.
  static const std::vector<Camera*>& All();

 private:
  float orthographicSize_ = 5.5f;
  Color backgroundColor_ = Color::Black();
  int depth_ = 0;
  bool clear_ = true;
  int minLayer_ = INT_MIN;
  int maxLayer_ = INT_MAX;
};

}  // namespace engine
