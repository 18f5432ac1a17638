#include "engine/physics/physics_layers.hpp"

#include <utility>

#include "engine/platform/content_directory.hpp"

namespace engine {

namespace {

struct State {
  PhysicsLayers table;
  std::uint64_t generation = 1;
};

State& state() {
  static State s;
  return s;
}

bool InRange(int layer) { return layer >= 0 && layer < PhysicsLayers::kMaxLayers; }

}  // namespace

PhysicsLayers::PhysicsLayers() : names_{"Default"} { collide_.fill(0xFFFFFFFFu); }

const PhysicsLayers& PhysicsLayers::Current() { return state().table; }

void PhysicsLayers::SetCurrent(PhysicsLayers table) {
  state().table = std::move(table);
  ++state().generation;
}

std::uint64_t PhysicsLayers::generation() { return state().generation; }

bool PhysicsLayers::Load(std::string& error) {
  const std::optional<nlohmann::json> document = ContentDirectory::ReadJson(kFile, error);
  if (!document) return false;
  std::optional<PhysicsLayers> table = FromJson(*document, ContentDirectory::Resolve(kFile).string(), error);
  if (!table) return false;
  SetCurrent(std::move(*table));
  return true;
}

std::optional<PhysicsLayers> PhysicsLayers::FromJson(const nlohmann::json& document, const std::string& file,
                                                     std::string& error) {
  auto fail = [&](const std::string& field, const std::string& what) {
    error = file + ": " + field + ": " + what;
    return std::nullopt;
  };
  if (!document.is_object()) return fail("(top level)", "expected an object with \"layers\" and \"collide\"");
  const auto layers = document.find("layers");
  if (layers == document.end()) return fail("layers", "missing");
  if (!layers->is_array() || layers->empty()) return fail("layers", "expected a non-empty array of names");
  if (layers->size() > static_cast<std::size_t>(kMaxLayers))
    return fail("layers", "has " + std::to_string(layers->size()) + " names; at most " +
                              std::to_string(kMaxLayers) + " fit a layer mask");

  PhysicsLayers table;
  table.names_.clear();
  table.collide_.fill(0);
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const std::string field = "layers[" + std::to_string(i) + "]";
    const nlohmann::json& name = (*layers)[i];
    if (!name.is_string() || name.get_ref<const std::string&>().empty())
      return fail(field, "expected a non-empty string");
    if (table.NameToLayer(name.get_ref<const std::string&>()) >= 0)
      return fail(field, "\"" + name.get_ref<const std::string&>() + "\" is named twice");
    table.names_.push_back(name.get<std::string>());
  }

  const auto collide = document.find("collide");
  if (collide == document.end()) return fail("collide", "missing");
  if (!collide->is_object()) return fail("collide", "expected an object of layer name -> list of layer names");
  for (const auto& [key, list] : collide->items()) {
    const int row = table.NameToLayer(key);
    if (row < 0) return fail("collide." + key, "not a name in \"layers\"");
    if (!list.is_array()) return fail("collide." + key, "expected an array of layer names");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string field = "collide." + key + "[" + std::to_string(i) + "]";
      if (!list[i].is_string()) return fail(field, "expected a layer name");
      const std::string& name = list[i].get_ref<const std::string&>();
      const int column = table.NameToLayer(name);
      if (column < 0) return fail(field, "\"" + name + "\" is not a name in \"layers\"");
      table.collide_[static_cast<std::size_t>(row)] |= 1u << column;
    }
  }
  // A one-sided entry is nearly always a typing slip, so it is refused rather than guessed at.
  for (int a = 0; a < table.count(); ++a) {
    const std::string& name = table.names_[static_cast<std::size_t>(a)];
    if (!collide->contains(name)) return fail("collide", "no entry for layer \"" + name + "\"");
    for (int b = 0; b < table.count(); ++b)
      if (table.Collide(a, b) != table.Collide(b, a))
        return fail("collide." + name, "names \"" + table.names_[static_cast<std::size_t>(b)] + "\" but collide." +
                                           table.names_[static_cast<std::size_t>(b)] + " does not name \"" + name +
                                           "\"");
  }
  return table;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) const {
  if (layer < 0 || layer >= count()) return {};
  return names_[static_cast<std::size_t>(layer)];
}

bool PhysicsLayers::Collide(int a, int b) const {
  return InRange(a) && InRange(b) && (collide_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
  return InRange(layer) ? collide_[static_cast<std::size_t>(layer)] : 0u;
}

}  // namespace engine
