#include "engine/path/vertex_path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// The curve is measured with straight steps this fine (per unit of its control polygon),
// so that the even spacing holds along the curve and not just between chords.
constexpr float kMeasureStepsPerUnit = 50.0f;
constexpr int kMinMeasureSteps = 16;
constexpr int kMaxMeasureSteps = 20000;
// Below this the path is a point: nothing to sample between its ends.
constexpr double kMinLength = 1e-5;
constexpr float kMinSpacing = 1e-3f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Degrees(Vector2 direction) { return std::atan2(direction.y, direction.x) * kRadToDeg; }

struct Sample {
  int segment;
  float t;
  double distance;
};

// Fine samples of the whole curve with the distance run up to each one.
std::vector<Sample> Measure(const BezierPath& path) {
  std::vector<Sample> samples{{0, 0.0f, 0.0}};
  Vector2 previous = path.PointOnSegment(0, 0.0f).xy();
  double distance = 0.0;
  for (int s = 0; s < path.segmentCount(); ++s) {
    const auto c = path.Segment(s);
    const float net = Vector2::Distance(c[0].xy(), c[1].xy()) + Vector2::Distance(c[1].xy(), c[2].xy()) +
                      Vector2::Distance(c[2].xy(), c[3].xy());
    const int steps = std::clamp(static_cast<int>(std::ceil(net * kMeasureStepsPerUnit)), kMinMeasureSteps,
                                 kMaxMeasureSteps);
    for (int k = 1; k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      const Vector2 p = path.PointOnSegment(s, t).xy();
      distance += Vector2::Distance(previous, p);
      samples.push_back({s, t, distance});
      previous = p;
    }
  }
  return samples;
}

// Times on the path itself are taken as they are, so time 1 is the end whatever the instruction.
float Wrap(float time, EndOfPathInstruction end) {
  if (time >= 0.0f && time <= 1.0f) return time;
  switch (end) {
    case EndOfPathInstruction::Stop:
      return std::clamp(time, 0.0f, 1.0f);
    case EndOfPathInstruction::Reverse: {
      const float m = time - 2.0f * std::floor(time * 0.5f);
      return m > 1.0f ? 2.0f - m : m;
    }
    case EndOfPathInstruction::Loop:
      break;
  }
  return time - std::floor(time);
}

}  // namespace

VertexPath::VertexPath() : vertices_{Vector3{}}, tangents_{Vector2{1.0f, 0.0f}} {}

VertexPath::VertexPath(const BezierPath& path, float spacing) { Build(path, spacing); }

void VertexPath::Build(const BezierPath& path, float spacing) {
  const std::vector<Sample> samples = Measure(path);
  const double total = samples.back().distance;
  vertices_.clear();
  tangents_.clear();
  if (total < kMinLength) {
    vertices_.push_back(path.PointOnSegment(0, 0.0f));
    tangents_.push_back({1.0f, 0.0f});
    length_ = 0.0f;
    spacing_ = 0.0f;
    return;
  }

  // Round the spacing so the last gap is as long as the others.
  const long gaps = std::max(1L, std::lround(total / std::max(spacing, kMinSpacing)));
  const double step = total / static_cast<double>(gaps);
  length_ = static_cast<float>(total);
  spacing_ = static_cast<float>(step);
  vertices_.reserve(static_cast<std::size_t>(gaps) + 1);
  tangents_.reserve(static_cast<std::size_t>(gaps) + 1);

  std::size_t j = 1;
  for (long k = 0; k <= gaps; ++k) {
    const double d = k == gaps ? total : static_cast<double>(k) * step;
    while (j + 1 < samples.size() && samples[j].distance < d) ++j;
    const Sample& a = samples[j - 1];
    const Sample& b = samples[j];
    const double span = b.distance - a.distance;
    const auto f = static_cast<float>(span > 0.0 ? std::clamp((d - a.distance) / span, 0.0, 1.0) : 0.0);
    // The sample closing a segment is also where the next one starts (t = 0).
    const float ta = a.segment == b.segment ? a.t : 0.0f;
    const float t = ta + (b.t - ta) * f;
    vertices_.push_back(path.PointOnSegment(b.segment, t));
    tangents_.push_back(path.DerivativeOnSegment(b.segment, t).Normalized());
  }

  // A handle lying on its anchor leaves no derivative there; the neighbouring vertices still
  // show which way the path runs.
  const std::size_t n = vertices_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (tangents_[i].SqrMagnitude() > 0.0f) continue;
    const Vector2 chord = vertices_[std::min(i + 1, n - 1)].xy() - vertices_[i == 0 ? 0 : i - 1].xy();
    tangents_[i] = chord.SqrMagnitude() > 0.0f ? chord.Normalized() : Vector2{1.0f, 0.0f};
  }
}

VertexPath::Place VertexPath::PlaceAtTime(float time, EndOfPathInstruction end) const {
  if (vertices_.size() < 2) return {};
  const float x = Wrap(time, end) * length_ / spacing_;
  const std::size_t index = std::min(static_cast<std::size_t>(std::max(x, 0.0f)), vertices_.size() - 2);
  return {index, std::clamp(x - static_cast<float>(index), 0.0f, 1.0f)};
}

Vector3 VertexPath::PointAt(Place place) const {
  if (vertices_.size() < 2) return vertices_.front();
  return Vector3::Lerp(vertices_[place.index], vertices_[place.index + 1], place.fraction);
}

Vector2 VertexPath::DirectionAt(Place place) const {
  if (tangents_.size() < 2) return tangents_.front();
  const Vector2 blended = Vector2::Lerp(tangents_[place.index], tangents_[place.index + 1], place.fraction);
  // Opposite tangents at a cusp cancel out; keep the one the place starts from.
  return blended.SqrMagnitude() > 1e-12f ? blended.Normalized() : tangents_[place.index];
}

float VertexPath::TimeAt(Place place) const {
  if (length_ <= 0.0f) return 0.0f;
  return std::clamp((static_cast<float>(place.index) + place.fraction) * spacing_ / length_, 0.0f, 1.0f);
}

void VertexPath::SetCompletionCallback(std::function<void()> callback) {
  if (calling_ > 0) {
    replacing_ = std::move(callback);
  } else {
    completion_ = std::move(callback);
  }
}

Vector3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  // On a path of no length every step forward is past the end.
  const float time = length_ > 0.0f ? distance / length_ : (distance > 0.0f ? 1.0f : 0.0f);
  if (end == EndOfPathInstruction::Stop && time >= 1.0f && completion_) {
    // Called in place (a copy would allocate on every frame spent at the end); a callback
    // assigned meanwhile takes over once this one has returned.
    ++calling_;
    completion_();
    --calling_;
    if (calling_ == 0 && replacing_) {
      completion_ = std::move(*replacing_);
      replacing_.reset();
    }
  }
  return GetPointAtTime(time, end);
}

Vector3 VertexPath::GetPointAtTime(float time, EndOfPathInstruction end) const {
  return PointAt(PlaceAtTime(time, end));
}

Vector2 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  return GetDirectionAtTime(length_ > 0.0f ? distance / length_ : 0.0f, end);
}

Vector2 VertexPath::GetDirectionAtTime(float time, EndOfPathInstruction end) const {
  return DirectionAt(PlaceAtTime(time, end));
}

float VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  return Degrees(GetDirectionAtDistance(distance, end));
}

float VertexPath::GetRotationAtTime(float time, EndOfPathInstruction end) const {
  return Degrees(GetDirectionAtTime(time, end));
}

VertexPath::Place VertexPath::ClosestPlace(Vector2 point) const {
  Place best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i + 1 < vertices_.size(); ++i) {
    const Vector2 a = vertices_[i].xy();
    const Vector2 ab = vertices_[i + 1].xy() - a;
    const float span = ab.SqrMagnitude();
    const float f = span > 0.0f ? std::clamp(Vector2::Dot(point - a, ab) / span, 0.0f, 1.0f) : 0.0f;
    const float d = (point - (a + ab * f)).SqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = {i, f};
    }
  }
  return best;
}

Vector3 VertexPath::GetClosestPointOnPath(Vector3 point) const { return PointAt(ClosestPlace(point.xy())); }

float VertexPath::GetClosestTimeOnPath(Vector3 point) const { return TimeAt(ClosestPlace(point.xy())); }

float VertexPath::GetClosestDistanceAlongPath(Vector3 point) const {
  return TimeAt(ClosestPlace(point.xy())) * length_;
}

}  // namespace engine
