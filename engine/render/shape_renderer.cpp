/*
 * Turns the local mesh into tinted world-space triangles for the draw list, and measures bounds
 * from the same transformed positions; neither path changes the mesh, so edits to it show at the
 * next submit.
 */
#include "engine/render/shape_renderer.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine {

void ShapeRenderer::Submit(DrawList& list) {
  if (mesh_.empty() || color_.a <= 0.0f) return;
  const Affine2 toWorld = transform().LocalToWorld();
  world_.resize(mesh_.size());
  for (std::size_t i = 0; i < mesh_.size(); ++i) {
    const Vertex& v = mesh_[i];
    world_[i].position = toWorld.Apply(v.position);
    world_[i].color = {v.color.r * color_.r, v.color.g * color_.g, v.color.b * color_.b, v.color.a * color_.a};
  }
  list.AddTriangles(DrawSpace::World, sortingLayer(), sortingOrder(), world_);
}

bool ShapeRenderer::WorldBounds(Vector2& min, Vector2& max) const {
  if (mesh_.empty()) return false;
  const Affine2 toWorld = transform().LocalToWorld();
  // Seeding from a real vertex keeps the origin out of the box when the mesh lies away from it.
  min = max = toWorld.Apply(mesh_.front().position);
  for (const Vertex& v : mesh_) {
    const Vector2 p = toWorld.Apply(v.position);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return true;
}

}  // namespace engine
