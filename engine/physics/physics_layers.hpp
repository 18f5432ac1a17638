#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_value.hpp"

namespace engine {

// The physics layers by name and which pairs of layers collide. A game object's layer is an
// index into this table. The game's table comes from content/physics.json:
//   { "layers": ["Default", ...], "collide": { "Default": ["Default", ...], ... } }
// Every layer has a "collide" entry, and an entry naming another layer must be named back.
class PhysicsLayers {
 public:
  // Layer masks are 32 bits wide.
  static constexpr int kMaxLayers = 32;
  // The file the game's table is read from, relative to the content folder.
  static constexpr const char* kFile = "physics.json";

  // The table before any file is read: one layer "Default"; every layer collides with every layer.
  PhysicsLayers();

  // Reads kFile of the content folder into the table in use; false with `error` (one
  // "<file>: <field>: <what is wrong>" line per fault) when the file is missing or bad, and the
  // table in use stays as it was.
  static bool Load(std::string& error);
  // Reads the table of `file`; absent after appending its faults to `faults`.
  static std::optional<PhysicsLayers> Read(const std::filesystem::path& file, std::vector<std::string>& faults);
  // Builds a table from a parsed document; absent after recording its faults.
  static std::optional<PhysicsLayers> FromJson(const JsonValue& document);
  // The table every collider and query uses.
  static const PhysicsLayers& Current();
  // Replaces the table in use (tests and tools; Load calls it).
  static void SetCurrent(PhysicsLayers table);
  // Changes every time the table in use is replaced, so the physics world can refilter.
  static std::uint64_t generation();

  // The layer index of a name, or -1 when no layer has it.
  int NameToLayer(std::string_view name) const;
  // The name of a layer, or "" for an index without a name.
  std::string_view LayerToName(int layer) const;
  // True when shapes on these layers collide (and may trigger each other); false for indices
  // outside 0..kMaxLayers-1.
  bool Collide(int a, int b) const;
  // The layers that `layer` collides with, one bit per layer.
  std::uint32_t CollisionMask(int layer) const;
  // Number of named layers.
  int count() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
  std::array<std::uint32_t, kMaxLayers> collide_{};
};

}  // namespace engine
