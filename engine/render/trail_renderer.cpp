#include "engine/render/trail_renderer.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

// Points closer than this are one point as far as the band's direction goes.
constexpr float kSamePoint = 1e-6f;
constexpr std::size_t kFirstCapacity = 16;

}  // namespace

void TrailRenderer::Clear() {
  first_ = 0;
  count_ = 0;
}

Vector2 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= count_) return {};
  return Oldest(static_cast<std::size_t>(index)).position;
}

void TrailRenderer::OnEnable() { Clear(); }

void TrailRenderer::Push(TrailPoint point) {
  if (count_ == ring_.size()) {
    // Grow by doubling and unroll the ring so the oldest point is at 0 again; a trail reaches
    // its steady size after `time` seconds and stops growing.
    std::vector<TrailPoint> grown(std::max(kFirstCapacity, ring_.size() * 2));
    for (std::size_t i = 0; i < count_; ++i) grown[i] = Oldest(i);
    ring_.swap(grown);
    first_ = 0;
  }
  ring_[(first_ + count_) % ring_.size()] = point;
  ++count_;
}

void TrailRenderer::DropOlderThan(double now) {
  while (count_ > 0 && now - Oldest(0).time > static_cast<double>(time_)) {
    first_ = (first_ + 1) % ring_.size();
    --count_;
  }
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  DropOlderThan(now);
  if (!(time_ > 0.0f)) return;
  const Vector2 here = transform().position().xy();
  // An object at rest adds no points, so its band shrinks into it as the points age.
  if (count_ > 0 && Vector2::Distance(here, Oldest(count_ - 1).position) < minVertexDistance_) return;
  Push({here, now});
}

void TrailRenderer::Submit(DrawList& list) {
  if (!(time_ > 0.0f)) return;
  const double now = Time::time();
  // The head follows the object to where it is now, even when that is short of the next point.
  band_.clear();
  age_.clear();
  band_.push_back(transform().position().xy());
  age_.push_back(0.0f);
  for (std::size_t back = count_; back-- > 0;) {
    const TrailPoint& p = Oldest(back);
    const float age = static_cast<float>((now - p.time) / static_cast<double>(time_));
    if (age > 1.0f) break;
    if (Vector2::Distance(p.position, band_.back()) < kSamePoint) continue;
    band_.push_back(p.position);
    age_.push_back(std::max(age, 0.0f));
  }
  if (band_.size() < 2) return;

  vertices_.clear();
  // Each point's edge pair lies across the direction from its previous to its next point, so
  // neighbouring quads share their edges and a curving band has no gaps.
  auto edges = [&](std::size_t i, Vertex& left, Vertex& right) {
    const Vector2 before = band_[i == 0 ? 0 : i - 1];
    const Vector2 after = band_[std::min(i + 1, band_.size() - 1)];
    const Vector2 along = (after - before).Normalized();
    const float t = age_[i];
    const float half = 0.5f * (stroke_.startWidth + (stroke_.endWidth - stroke_.startWidth) * t);
    const Vector2 side = Vector2{-along.y, along.x} * half;
    const Color color = Color::Lerp(stroke_.startColor, stroke_.endColor, t);
    left = {band_[i] + side, color};
    right = {band_[i] - side, color};
  };
  Vertex left0;
  Vertex right0;
  edges(0, left0, right0);
  for (std::size_t i = 1; i < band_.size(); ++i) {
    Vertex left1;
    Vertex right1;
    edges(i, left1, right1);
    vertices_.insert(vertices_.end(), {left0, right0, left1, left1, right0, right1});
    left0 = left1;
    right0 = right1;
  }
  list.AddTriangles(DrawSpace::World, sortingLayer(), sortingOrder(), vertices_);
}

}  // namespace engine
