#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/path/bezier_path.hpp"
#include "engine/path/end_of_path_instruction.hpp"

namespace engine {

// A Bézier path sampled into vertices at an even spacing along the curve, with the queries
// path followers use. Distances are world units measured in XY along the curve; times run
// from 0 at the first anchor to 1 at the last. Rotations are degrees counter-clockwise from +x.
class VertexPath {
 public:
  // A path of one vertex at the origin (length 0).
  VertexPath();
  // Samples `path` (already in world space) into vertices about `spacing` units apart.
  explicit VertexPath(const BezierPath& path, float spacing = 0.1f);

  // Replaces the vertices with a sampling of `path`; the completion callback is kept.
  void Build(const BezierPath& path, float spacing);

  // Length of the curve, world units.
  float length() const { return length_; }
  // The sampled points, first anchor to last; the distance between neighbours is `spacing()`.
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Distance along the curve between neighbouring vertices (0 for a path of one vertex).
  float spacing() const { return spacing_; }

  // Point at distance d. With Stop, a d of at least the length first calls the completion callback.
  Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Point at time t (0..1; `end` applies only outside that range); never reports completion.
  Vector3 GetPointAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Unit tangent (direction of travel from first to last anchor) at distance d.
  Vector2 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Unit tangent at time t.
  Vector2 GetDirectionAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Angle of the tangent at distance d, degrees about z (0 along +x).
  float GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Angle of the tangent at time t, degrees about z.
  float GetRotationAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  // The point of the path nearest to `point` (compared in XY).
  Vector3 GetClosestPointOnPath(Vector3 point) const;
  // The time (0..1) of that nearest point.
  float GetClosestTimeOnPath(Vector3 point) const;
  // The distance along the path of that nearest point.
  float GetClosestDistanceAlongPath(Vector3 point) const;

  // Sets the one action called by completing point-at-distance queries (see
  // GetPointAtDistance); replaces any earlier one, and an empty function removes it.
  void SetCompletionCallback(std::function<void()> callback);
  bool hasCompletionCallback() const { return static_cast<bool>(replacing_ ? *replacing_ : completion_); }

 private:
  // A place on the path: the vertex before it and the fraction of the way to the next one.
  struct Place {
    std::size_t index = 0;
    float fraction = 0.0f;
  };
  Place PlaceAtTime(float time, EndOfPathInstruction end) const;
  Place ClosestPlace(Vector2 point) const;
  Vector3 PointAt(Place place) const;
  Vector2 DirectionAt(Place place) const;
  float TimeAt(Place place) const;

  std::vector<Vector3> vertices_;
  std::vector<Vector2> tangents_;
  float length_ = 0.0f;
  float spacing_ = 0.0f;
  mutable std::function<void()> completion_;
  // While the callback runs it must not be replaced under its own feet: a new one set from
  // inside it waits here until it returns.
  mutable int calling_ = 0;
  mutable std::optional<std::function<void()>> replacing_;
};

}  // namespace engine
