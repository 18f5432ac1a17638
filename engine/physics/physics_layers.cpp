/*
 * Holds the table of layer names and of which layers collide, and reads it from JSON. A layer's
 * index is its place in names_; bit b of row a in collide_ says that a collides with b. Load goes
 * through Read and FromJson, which gather faults along the way, and makes the table current just
 * when one comes back, so a refused file leaves the table in use untouched. SetCurrent raises the
 * generation, by which holders of derived data can notice a change.
 */
#include "engine/physics/physics_layers.hpp"

#include <utility>

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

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

// Full rows make every pair of indices in range collide, including those that have no name.
PhysicsLayers::PhysicsLayers() : names_{"Default"} { collide_.fill(0xFFFFFFFFu); }

const PhysicsLayers& PhysicsLayers::Current() { return state().table; }

void PhysicsLayers::SetCurrent(PhysicsLayers table) {
  // References from Current stay valid but now show the new table; views got from LayerToName must
  // not be kept across this.
  state().table = std::move(table);
  ++state().generation;
}

std::uint64_t PhysicsLayers::generation() { return state().generation; }

bool PhysicsLayers::Load(std::string& error) {
  std::vector<std::string> faults;
  std::optional<PhysicsLayers> table = Read(ContentDirectory::Resolve(kFile), faults);
  error.clear();
  for (const std::string& fault : faults) error += (error.empty() ? "" : "\n") + fault;
  if (!table) return false;
  SetCurrent(std::move(*table));
  return true;
}

std::optional<PhysicsLayers> PhysicsLayers::Read(const std::filesystem::path& file, std::vector<std::string>& faults) {
  JsonReader reader(faults);
  const std::optional<JsonValue> document = reader.Load(file);
  return document ? FromJson(*document) : std::nullopt;
}

std::optional<PhysicsLayers> PhysicsLayers::FromJson(const JsonValue& document) {
  // Success is judged by whether this count grows, so faults recorded earlier do not fail the
  // table.
  const std::size_t before = document.faultCount();
  if (!document.IsObject()) {
    document.Fault("expected an object with \"layers\" and \"collide\"");
    return std::nullopt;
  }
  document.OnlyKnown({"layers", "collide"});
  PhysicsLayers table;
  // The constructor's defaults must go first, or the file's first name would get index 1 and every
  // pair would already collide.
  table.names_.clear();
  table.collide_.fill(0);
  const std::optional<JsonValue> layers = document.Array("layers");
  if (layers && layers->size() == 0) layers->Fault("expected a non-empty array of names");
  // This bound keeps every index below kMaxLayers, which the row lookups and bit shifts further
  // down rely on.
  if (layers && layers->size() > static_cast<std::size_t>(kMaxLayers)) {
    layers->Fault("has " + std::to_string(layers->size()) + " names; at most " + std::to_string(kMaxLayers) +
                  " fit a layer mask");
    return std::nullopt;
  }
  for (const JsonValue& name : layers ? layers->Elements() : std::vector<JsonValue>{}) {
    const std::optional<std::string> text = name.AsText();
    if (!text) continue;
    // NameToLayer returns the first match, so a second layer of the same name could not be reached
    // by name.
    if (table.NameToLayer(*text) >= 0) {
      name.Fault("\"" + *text + "\" is named twice");
      continue;
    }
    table.names_.push_back(*text);
  }

  const std::optional<JsonValue> collide = document.Object("collide");
  // Rows are read once all names are good; otherwise each mention of a rejected name would add a
  // fault that merely echoes the first.
  if (!collide || document.faultCount() != before) return std::nullopt;
  for (const auto& [key, list] : collide->Members()) {
    const int row = table.NameToLayer(key);
    if (row < 0) {
      list.Fault("not a name in \"layers\"");
      continue;
    }
    if (!list.IsArray()) {
      list.Fault("expected an array of layer names");
      continue;
    }
    for (const JsonValue& name : list.Elements()) {
      if (!name.IsString()) {
        name.Fault("expected a layer name");
        continue;
      }
      const std::string text = *name.AsText(true);
      const int column = table.NameToLayer(text);
      if (column < 0) {
        name.Fault("\"" + text + "\" is not a name in \"layers\"");
        continue;
      }
      // With layers A, B, C, the entry "A": ["C"] sets bit 2 of row 0, giving binary 100.
      table.collide_[static_cast<std::size_t>(row)] |= 1u << column;
    }
  }
  // The symmetry check needs complete rows: an entry skipped above would look like a one-sided
  // one.
  if (document.faultCount() != before) return std::nullopt;
  // A one-sided entry is nearly always a typing slip, so it is refused rather than guessed at; a
  // layer without a row is one fault, not one more for every row that names it.
  for (int a = 0; a < table.count(); ++a) {
    const std::string& name = table.names_[static_cast<std::size_t>(a)];
    if (!collide->Has(name)) {
      collide->Fault("no entry for layer \"" + name + "\"");
      continue;
    }
    for (int b = 0; b < table.count(); ++b) {
      const std::string& other = table.names_[static_cast<std::size_t>(b)];
      // The loops visit both orders of a pair, so a one-sided entry is reported once, under the
      // layer that names the other.
      if (collide->Has(other) && table.Collide(a, b) && !table.Collide(b, a))
        collide->FaultAt(name, "names \"" + other + "\" but collide." + other + " does not name \"" + name + "\"");
    }
  }
  if (document.faultCount() != before) return std::nullopt;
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

// Both indices are checked before use: a picks the row and b is a shift count, which must stay
// below the width of the row.
bool PhysicsLayers::Collide(int a, int b) const {
  return InRange(a) && InRange(b) && (collide_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

// An index out of range gets an empty mask, so it collides with nothing, in agreement with
// Collide.
std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
  return InRange(layer) ? collide_[static_cast<std::size_t>(layer)] : 0u;
}

}  // namespace engine
