#pragma once

#include "engine/core/component.hpp"
#include "engine/math/affine2.hpp"
#include "engine/path/bezier_path.hpp"
#include "engine/path/vertex_path.hpp"
#include "engine/core/listener_list.hpp"

namespace engine {

// Holds a Bézier path on a game object. The curve's points are local to the object; the
// vertex path it hands out is in world space and follows the object when it moves.
class PathCreator : public Component {
 public:
  // A path of one anchor at the object's origin, until a curve is set.
  PathCreator();
  // Holds `path` (local points), sampled every `vertexSpacing` world units.
  explicit PathCreator(BezierPath path, float vertexSpacing = 0.1f);

  // The curve in the object's local space.
  const BezierPath& bezierPath() const { return bezierPath_; }
  // Replaces the curve; fires pathUpdated.
  void SetBezierPath(BezierPath path);
  // Replaces one anchor of the curve and fires pathUpdated; false (nothing fired) when out of range.
  bool SetAnchor(int index, BezierPath::Anchor anchor);
  // Distance between vertices the path is sampled at, world units.
  float vertexSpacing() const { return vertexSpacing_; }
  // Changes the sampling; fires pathUpdated.
  void SetVertexSpacing(float spacing);

  // The path in world space, resampled first if the curve or the object's placement changed.
  // The reference stays valid (and keeps its completion callback) for the component's life.
  VertexPath& path();

  // Fired after the curve's points change; the object merely moving does not fire it.
  ListenerList<> pathUpdated;

 private:
  void Changed();

  BezierPath bezierPath_;
  float vertexSpacing_;
  VertexPath vertexPath_;
  bool dirty_ = true;
  Affine2 builtFor_;
  float builtForZ_ = 0.0f;
};

}  // namespace engine
