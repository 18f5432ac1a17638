/*
 * Builds the table of item icons from JSON and finds an icon by item id. Templates are read first,
 * into a structure that lives only while the table loads; each sprite row then copies the shapes
 * of the templates it names, stacks its own around them and has its colour slots filled from a
 * merged palette. The finished icons hold their own shapes and do not refer back to a template.
 */
#include "config/sprite_manager.hpp"

#include <map>
#include <set>

#include <spdlog/spdlog.h>

#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

struct IconTemplate {
  IconRecipe::Palette palette;
  std::vector<IconRecipe::Shape> shapes;
};

struct Templates {
  std::map<std::string, IconTemplate, std::less<>> drawings;
  // Templates left out for faults of their own: an icon drawn from one is left out with them.
  std::set<std::string, std::less<>> broken;
};

Templates ReadTemplates(const engine::JsonValue& json) {
  Templates templates;
  const std::optional<engine::JsonValue> list = json.OptionalField("iconTemplates");
  if (!list || !list->ExpectArray()) return templates;
  for (const engine::JsonValue& entry : list->Elements()) {
    if (!entry.ExpectObject()) continue;
    const std::size_t before = entry.faultCount();
    entry.OnlyKnown({"name", "palette", "shapes"});
    const std::optional<std::string> name = entry.Text("name");
    if (!name) continue;
    IconTemplate drawing;
    if (std::optional<engine::JsonValue> palette = entry.OptionalField("palette"))
      drawing.palette = IconRecipe::PaletteFromJson(*palette);
    if (std::optional<engine::JsonValue> shapes = entry.Array("shapes"))
      drawing.shapes = IconRecipe::ShapesFromJson(*shapes);
    // A fault inside the entry sends its name to the broken set. A second sound entry with a
    // stored name is reported and the first one stays, since emplace does not overwrite.
    if (entry.faultCount() != before)
      templates.broken.insert(*name);
    else if (!templates.drawings.emplace(*name, std::move(drawing)).second)
      entry.FaultAt("name", "template \"" + *name + "\" is defined twice");
  }
  return templates;
}

std::optional<SpriteManager::ItemSprite> ReadSprite(const engine::JsonValue& row, const Templates& templates) {
  std::optional<SpriteManager::ItemSprite> none;
  const std::size_t before = row.faultCount();
  row.OnlyKnown({"name", "ID", "sprite"});
  SpriteManager::ItemSprite entry;
  const std::optional<ItemID> id = row.Named<ItemID>("ID", "an item", ItemIDFromName);
  if (id) entry.ID = *id;
  // The name only helps people find a row; it must not disagree with the ID it labels.
  if (auto name = row.Text("name"); name && id && *name != ItemIDName(*id))
    row.FaultAt("name", "\"" + *name + "\" does not match ID " + std::string(ItemIDName(*id)));
  const std::optional<engine::JsonValue> sprite = row.Object("sprite");
  if (!sprite) return none;
  sprite->OnlyKnown({"under", "template", "palette", "shapes"});
  IconRecipe::Palette palette;
  auto addShapes = [&](const char* key) {
    const std::optional<engine::JsonValue> shapes = sprite->OptionalField(key);
    if (!shapes) return;
    std::vector<IconRecipe::Shape> own = IconRecipe::ShapesFromJson(*shapes);
    entry.sprite.shapes.insert(entry.sprite.shapes.end(), own.begin(), own.end());
  };
  // Layers from the back: "under" (a cape behind the figure), the drawings, then "shapes".
  addShapes("under");
  if (const std::optional<engine::JsonValue> named = sprite->OptionalField("template")) {
    // Accepts one name or an array of names; the drawings stack in list order, later ones in
    // front.
    const std::vector<engine::JsonValue> list =
        named->IsArray() ? named->Elements() : std::vector<engine::JsonValue>{*named};
    for (const engine::JsonValue& one : list) {
      const std::string name = one.IsString() ? *one.AsText(true) : std::string();
      const auto found = templates.drawings.find(name);
      // No fault is added here, as the template's own was recorded while templates were read.
      // Testing this before the not-found case keeps a broken name from being reported as unknown.
      if (templates.broken.contains(name)) return none;
      if (found == templates.drawings.end()) {
        one.Fault("no icon template named " + one.Describe());
        continue;
      }
      entry.sprite.shapes.insert(entry.sprite.shapes.end(), found->second.shapes.begin(), found->second.shapes.end());
      // A later drawing's defaults do not override an earlier one's.
      for (const auto& [slot, colour] : found->second.palette) palette.emplace(slot, colour);
    }
  }
  // Assignment overwrites where emplace above kept: if two templates set a slot to red and then
  // blue, red stays, and a green entry here replaces it.
  if (const std::optional<engine::JsonValue> own = sprite->OptionalField("palette")) {
    // The icon's own colours win over the drawing's defaults.
    for (auto& [slot, colour] : IconRecipe::PaletteFromJson(*own)) palette[slot] = colour;
  }
  addShapes("shapes");
  // Reported only when the row has no other fault, since a faulty shape or unknown template may
  // already explain the empty drawing.
  if (entry.sprite.shapes.empty() && row.faultCount() == before)
    sprite->Fault("draws nothing: give a template or shapes");
  // Filling waits until the last layer is in, so shapes of each layer can use slots from the
  // template palettes or the icon's own.
  entry.sprite.FillSlots(palette, *sprite, "palette");
  // Taken from the ID rather than the row's text, so the two agree even after a mismatch was
  // reported.
  entry.name = ItemIDName(entry.ID);
  return entry;
}

}  // namespace

// The first row with the ID wins. The pointer leads into itemSprites, so it lasts only while that
// vector is unchanged.
const IconRecipe* SpriteManager::GetSprite(ItemID itemID) const {
  for (const ItemSprite& row : itemSprites)
    if (row.ID == itemID) return &row.sprite;
  spdlog::debug("SpriteManager: no icon for {}", ItemIDName(itemID));
  return nullptr;
}

SpriteManager SpriteManager::FromJson(const engine::JsonValue& json) {
  SpriteManager table;
  json.OnlyKnown({"iconTemplates", "itemSprites"});
  const auto templates = ReadTemplates(json);
  table.itemSprites = json.ObjectList<ItemSprite>(
      "itemSprites", [&](const engine::JsonValue& row) { return ReadSprite(row, templates); });
  return table;
}

}  // namespace game
