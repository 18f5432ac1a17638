#include "engine/render/shape_renderer.hpp"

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

}  // namespace engine
