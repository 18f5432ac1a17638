/*
 * Keeps one list of live Graphic objects: construction appends to it and destruction removes from
 * it, so its pointers do not outlive their objects.
 */
#include "engine/render/graphic.hpp"

#include <algorithm>

namespace engine {

namespace {
std::vector<Graphic*>& registry() {
  static std::vector<Graphic*> all;
  return all;
}
}  // namespace

Graphic::Graphic() { registry().push_back(this); }

Graphic::~Graphic() {
  auto& all = registry();
  // Later entries shift down, which keeps creation order but invalidates iterators at or past this
  // one, so a loop over All() must not destroy a Graphic.
  all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Graphic*>& Graphic::All() { return registry(); }

bool Graphic::WorldBounds(Vector2&, Vector2&) const { return false; }

bool Graphic::BoundsOf(const std::vector<Vertex>& vertices, Vector2& min, Vector2& max) {
  if (vertices.empty()) return false;
  min = max = vertices.front().position;
  for (const Vertex& v : vertices) {
    min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y)};
    max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y)};
  }
  return true;
}

}  // namespace engine
