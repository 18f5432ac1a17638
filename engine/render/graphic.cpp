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
  all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Graphic*>& Graphic::All() { return registry(); }

}  // namespace engine
