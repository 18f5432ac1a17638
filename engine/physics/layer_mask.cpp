/*
 * Turns layer names into mask bits and back through the table that is current at the call. A
 * finished mask holds just bits, so it does not follow a later change of table.
 */
#include "engine/physics/layer_mask.hpp"

#include <spdlog/spdlog.h>

#include "engine/physics/physics_layers.hpp"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t bits = 0;
  for (std::string_view name : names) {
    const int layer = PhysicsLayers::Current().NameToLayer(name);
    if (layer < 0) {
      spdlog::warn("layer mask: no physics layer is named '{}'", name);
      continue;
    }
    // Layers 0 and 3 give binary 1001; naming one twice changes nothing.
    bits |= 1u << layer;
  }
  return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::Current().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return std::string(PhysicsLayers::Current().LayerToName(layer)); }

}  // namespace engine
