#include "engine/path/bezier_path.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/transform.hpp"

namespace engine {

namespace {

// A third of the distance to the neighbour: anchors on a line then give straight segments
// that are run at an even pace, and bends stay round without bulging past the anchors.
constexpr float kAutoHandleShare = 1.0f / 3.0f;
// An end anchor's automatic handle points at the neighbour's facing handle and reaches half way.
constexpr float kEndHandleShare = 0.5f;

Vector3 Offset(Vector3 anchor, Vector2 offset) { return {anchor.x + offset.x, anchor.y + offset.y, anchor.z}; }

// [x, y] or [x, y, z], each number within [-limit, limit].
std::optional<Vector3> ReadPosition(const JsonValue& value, float limit) {
  if (value.IsArray() && value.size() == 2) {
    const std::optional<Vector2> p = value.AsPoint(-limit, limit);
    return p ? std::optional<Vector3>(Vector3{p->x, p->y, 0.0f}) : std::nullopt;
  }
  if (!value.IsArray() || value.size() != 3) {
    value.Fault(value.Describe() + " is not a position [x, y] or [x, y, z]");
    return std::nullopt;
  }
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  const std::vector<JsonValue> numbers = value.Elements();
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<float> v = numbers[i].AsFloat(-limit, limit);
    if (!v) return std::nullopt;
    xyz[i] = *v;
  }
  return Vector3{xyz[0], xyz[1], xyz[2]};
}

// One anchor of a level file's path.
std::optional<BezierPath::Anchor> ReadAnchor(const JsonValue& value, float limit) {
  BezierPath::Anchor anchor;
  if (value.IsArray()) {
    const std::optional<Vector3> position = ReadPosition(value, limit);
    if (!position) return std::nullopt;
    anchor.position = *position;
    return anchor;
  }
  if (!value.IsObject()) {
    value.Fault("must be a position [x, y] or an object with \"position\"");
    return std::nullopt;
  }
  const std::size_t before = value.faultCount();
  value.OnlyKnown({"position", "in", "out"});
  const std::optional<JsonValue> position = value.Field("position");
  if (position) anchor.position = ReadPosition(*position, limit).value_or(Vector3{});
  if (const std::optional<JsonValue> in = value.OptionalField("in")) anchor.handleIn = in->AsPoint(-limit, limit);
  if (const std::optional<JsonValue> out = value.OptionalField("out")) anchor.handleOut = out->AsPoint(-limit, limit);
  if (value.faultCount() != before) return std::nullopt;
  return anchor;
}

}  // namespace

BezierPath::BezierPath(std::vector<Anchor> anchors) : anchors_(std::move(anchors)) {
  if (anchors_.empty()) anchors_.push_back({});
  ResolveHandles();
}

BezierPath BezierPath::Through(const std::vector<Vector3>& points) {
  std::vector<Anchor> anchors;
  anchors.reserve(points.size());
  for (const Vector3& p : points) anchors.push_back({p, std::nullopt, std::nullopt});
  return BezierPath(std::move(anchors));
}

std::optional<BezierPath> BezierPath::FromJson(const JsonValue& points, float limit) {
  if (!points.IsArray() || points.size() < 2) {
    points.Fault("a path must be an array of at least 2 anchors");
    return std::nullopt;
  }
  std::vector<Anchor> anchors;
  bool ok = true;
  for (const JsonValue& point : points.Elements()) {
    std::optional<Anchor> anchor = ReadAnchor(point, limit);
    ok = ok && anchor.has_value();
    if (anchor) anchors.push_back(std::move(*anchor));
  }
  if (!ok) return std::nullopt;
  return BezierPath(std::move(anchors));
}

bool BezierPath::SetAnchor(int index, Anchor anchor) {
  if (index < 0 || index >= anchorCount()) return false;
  anchors_[static_cast<std::size_t>(index)] = anchor;
  ResolveHandles();
  return true;
}

void BezierPath::ResolveHandles() {
  const std::size_t n = anchors_.size();
  std::vector<Vector3>& cp = controlPoints_;
  cp.assign(3 * n - 2, Vector3{});
  for (std::size_t i = 0; i < n; ++i) {
    const Anchor& a = anchors_[i];
    cp[3 * i] = a.position;
    if (i > 0 && a.handleIn) cp[3 * i - 1] = Offset(a.position, *a.handleIn);
    if (i + 1 < n && a.handleOut) cp[3 * i + 1] = Offset(a.position, *a.handleOut);
  }

  // Inner anchors: the tangent halves the angle between the directions to both neighbours
  // (or continues a handle given on the other side, so the anchor never kinks), and each
  // handle's length follows the distance to the neighbour on its side.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Anchor& a = anchors_[i];
    const Vector2 toPrev = anchors_[i - 1].position.xy() - a.position.xy();
    const Vector2 toNext = anchors_[i + 1].position.xy() - a.position.xy();
    Vector2 tangent = (toNext.Normalized() - toPrev.Normalized()).Normalized();
    if (a.handleIn && !a.handleOut) tangent = (-*a.handleIn).Normalized();
    if (a.handleOut && !a.handleIn) tangent = a.handleOut->Normalized();
    // A path that doubles back on itself: no bisector, so take the line through both neighbours.
    if (tangent.SqrMagnitude() == 0.0f) tangent = (toNext - toPrev).Normalized();
    if (!a.handleIn) cp[3 * i - 1] = Offset(a.position, tangent * (-toPrev.Magnitude() * kAutoHandleShare));
    if (!a.handleOut) cp[3 * i + 1] = Offset(a.position, tangent * (toNext.Magnitude() * kAutoHandleShare));
  }

  if (n < 2) return;
  // End anchors aim at their neighbour's facing handle. Two bare anchors face each other's
  // unplaced handles, so they make a straight segment instead.
  const bool bothEndsBare = n == 2 && !anchors_[0].handleOut && !anchors_[1].handleIn;
  const std::size_t last = 3 * (n - 1);
  if (bothEndsBare) {
    cp[1] = Vector3::Lerp(cp[0], cp[last], kAutoHandleShare);
    cp[last - 1] = Vector3::Lerp(cp[last], cp[0], kAutoHandleShare);
    return;
  }
  const auto aimAt = [](Vector3 anchor, Vector3 facing) {
    return Offset(anchor, (facing.xy() - anchor.xy()) * kEndHandleShare);
  };
  if (!anchors_[0].handleOut) cp[1] = aimAt(cp[0], cp[2]);
  if (!anchors_[n - 1].handleIn) cp[last - 1] = aimAt(cp[last], cp[last - 2]);
}

std::array<Vector3, 4> BezierPath::Segment(int index) const {
  if (segmentCount() == 0) return {controlPoints_[0], controlPoints_[0], controlPoints_[0], controlPoints_[0]};
  const auto i = static_cast<std::size_t>(std::clamp(index, 0, segmentCount() - 1));
  return {controlPoints_[3 * i], controlPoints_[3 * i + 1], controlPoints_[3 * i + 2], controlPoints_[3 * i + 3]};
}

Vector3 BezierPath::PointOnSegment(int index, float t) const {
  const auto c = Segment(index);
  const float u = 1.0f - t;
  return c[0] * (u * u * u) + c[1] * (3.0f * u * u * t) + c[2] * (3.0f * u * t * t) + c[3] * (t * t * t);
}

Vector2 BezierPath::DerivativeOnSegment(int index, float t) const {
  const auto c = Segment(index);
  const float u = 1.0f - t;
  return (c[1].xy() - c[0].xy()) * (3.0f * u * u) + (c[2].xy() - c[1].xy()) * (6.0f * u * t) +
         (c[3].xy() - c[2].xy()) * (3.0f * t * t);
}

BezierPath BezierPath::Transformed(const Transform& transform) const {
  const std::size_t n = anchors_.size();
  std::vector<Anchor> moved(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 p = transform.TransformPoint(controlPoints_[3 * i]);
    moved[i].position = p;
    if (i > 0) moved[i].handleIn = (transform.TransformPoint(controlPoints_[3 * i - 1]) - p).xy();
    if (i + 1 < n) moved[i].handleOut = (transform.TransformPoint(controlPoints_[3 * i + 1]) - p).xy();
  }
  return BezierPath(std::move(moved));
}

}  // namespace engine
