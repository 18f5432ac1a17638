#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// A vector shape carried by a slot, in the space of the slot's bone (x along the bone). Every
// kind except BoundingBox is drawn; a bounding box is an outline for hit shapes and ragdolls.
struct Attachment {
  enum class Type : std::uint8_t { Polygon, Circle, Capsule, Arc, Line, BoundingBox };

  std::string name;
  Type type = Type::Polygon;
  Color color = Color::White();
  // Polygon and BoundingBox: the outline; Line: the points stroked in order.
  std::vector<Vector2> points;
  // Circle and Arc: the centre.
  Vector2 centre;
  // Circle: radius; Capsule: radius at the bone's origin; Arc: outer radius.
  float radius = 0.0f;
  // Capsule: radius at the far end (equal to `radius` for an even limb).
  float endRadius = 0.0f;
  // Capsule: how far along the bone's x axis it reaches.
  float length = 0.0f;
  // Arc: thickness inward from `radius`; Line: stroke width.
  float width = 0.0f;
  // Arc: from and to angle in degrees, counter-clockwise from the bone's x axis.
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  // Triangles in bone space with the attachment's colour; filled by BuildMesh, empty for a bounding box.
  std::vector<Vertex> mesh;

  // True for every kind that shows on screen.
  bool drawn() const { return type != Type::BoundingBox; }
  // Tessellates the shape once into `mesh`, finely enough for a figure drawn at scale 1.
  void BuildMesh();
  // Polygon or BoundingBox outline moved by `boneToSpace` into `out` (replaced); other kinds give nothing.
  void TransformedOutline(const Affine2& boneToSpace, std::vector<Vector2>& out) const;
};

}  // namespace engine
