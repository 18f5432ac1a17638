#include "engine/path/path_creator.hpp"

#include <utility>

namespace engine {

namespace {
bool SamePlacement(const Affine2& a, const Affine2& b) {
  return a.m00 == b.m00 && a.m01 == b.m01 && a.m10 == b.m10 && a.m11 == b.m11 && a.translation == b.translation;
}
}  // namespace

PathCreator::PathCreator() : PathCreator(BezierPath({})) {}

PathCreator::PathCreator(BezierPath path, float vertexSpacing)
    : bezierPath_(std::move(path)), vertexSpacing_(vertexSpacing) {}

void PathCreator::SetBezierPath(BezierPath path) {
  bezierPath_ = std::move(path);
  Changed();
}

bool PathCreator::SetAnchor(int index, BezierPath::Anchor anchor) {
  if (!bezierPath_.SetAnchor(index, anchor)) return false;
  Changed();
  return true;
}

void PathCreator::SetVertexSpacing(float spacing) {
  vertexSpacing_ = spacing;
  Changed();
}

void PathCreator::Changed() {
  dirty_ = true;
  pathUpdated.Invoke();
}

VertexPath& PathCreator::path() {
  // Level maps are placed after their paths are made, so the placement is checked on every
  // use rather than once; resampling only happens when it really changed.
  const Affine2 placement = transform().LocalToWorld();
  const float z = transform().TransformPoint({}).z;
  if (dirty_ || !SamePlacement(placement, builtFor_) || z != builtForZ_) {
    vertexPath_.Build(bezierPath_.Transformed(transform()), vertexSpacing_);
    builtFor_ = placement;
    builtForZ_ = z;
    dirty_ = false;
  }
  return vertexPath_;
}

}  // namespace engine
