#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/shapes.hpp"

namespace engine {

// A fading band behind a moving object. Every LateUpdate the object's world position is
// recorded (when it has moved at least minVertexDistance from the last recorded point) with
// the game time; points older than `time` seconds of game time are dropped. The band runs
// from the object's current position through the recorded points, newest first; its width and
// colour go from the stroke's start (at the object) to its end (at points `time` old), so by
// default it thins and fades to transparent at the tail. Clear() forgets every point; so does
// switching the component or its object back on. Reuses its buffers once warm.
class TrailRenderer : public Graphic {
 public:
  // How long a recorded point lives, in seconds of game time; 0 or less draws nothing.
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  // Least distance between recorded points, world units.
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  // Width and colour at the head (start) and at the tail (end); world units.
  const StrokeStyle& stroke() const { return stroke_; }
  void SetStroke(const StrokeStyle& stroke) { stroke_ = stroke; }

  // Forgets every recorded point (a pooled object sent on a new flight starts a new trail).
  void Clear();
  // Recorded points still alive (the object's current position is not one of them).
  int positionCount() const { return static_cast<int>(count_); }
  // Recorded point `index`, 0 the oldest; the origin for an index out of range.
  Vector2 GetPosition(int index) const;

  void OnEnable() override;
  void LateUpdate() override;
  void Submit(DrawList& list) override;

 private:
  struct TrailPoint {
    Vector2 position;
    double time = 0.0;
  };
  const TrailPoint& Oldest(std::size_t back) const { return ring_[(first_ + back) % ring_.size()]; }
  void Push(TrailPoint point);
  void DropOlderThan(double now);

  float time_ = 0.25f;
  float minVertexDistance_ = 0.05f;
  StrokeStyle stroke_{0.08f, 0.0f, Color::White(), Color::White().WithAlpha(0.0f)};
  // Recorded points, a ring: count_ entries from first_ (the oldest) on.
  std::vector<TrailPoint> ring_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  // Scratch of the band: centre points newest first, their age as a share of `time`.
  std::vector<Vector2> band_;
  std::vector<float> age_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
