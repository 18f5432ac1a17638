#include "config/sprite_manager.hpp"

#include <map>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "config/content_reader.hpp"

namespace game {

namespace {

struct IconTemplate {
  IconRecipe::Palette palette;
  std::vector<IconRecipe::Shape> shapes;
};

using Templates = std::map<std::string, IconTemplate, std::less<>>;

Templates ReadTemplates(const nlohmann::json& json, ContentReader& reader) {
  Templates templates;
  if (!json.contains("iconTemplates")) return templates;
  using Named = std::pair<std::string, IconTemplate>;
  std::vector<Named> list =
      reader.ObjectList<Named>(json, "iconTemplates", "", [&](const nlohmann::json& entry, const std::string& path) {
        reader.OnlyKnown(entry, path, {"name", "palette", "shapes"});
        std::optional<Named> drawing;
        const std::optional<std::string> name = reader.Text(entry, "name", path);
        if (!name) return drawing;
        drawing.emplace(*name, IconTemplate{});
        if (entry.contains("palette"))
          drawing->second.palette =
              IconRecipe::PaletteFromJson(entry["palette"], ContentReader::Field(path, "palette"), reader);
        if (const nlohmann::json* shapes = reader.Array(entry, "shapes", path))
          drawing->second.shapes = IconRecipe::ShapesFromJson(*shapes, ContentReader::Field(path, "shapes"), reader);
        return drawing;
      });
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = list[i].first;
    if (!templates.emplace(std::move(list[i])).second)
      reader.Fault(ContentReader::Field(ContentReader::At("iconTemplates", i), "name"),
                   "template \"" + name + "\" is defined twice");
  }
  return templates;
}

std::optional<SpriteManager::ItemSprite> ReadSprite(const nlohmann::json& row, const std::string& path,
                                                    const Templates& templates, ContentReader& reader) {
  std::optional<SpriteManager::ItemSprite> none;
  const std::size_t before = reader.faultCount();
  reader.OnlyKnown(row, path, {"name", "ID", "sprite"});
  SpriteManager::ItemSprite entry;
  const std::optional<ItemID> id = reader.Item(row, "ID", path);
  if (id) entry.ID = *id;
  // The name only helps people find a row; it must not disagree with the ID it labels.
  if (auto name = reader.Text(row, "name", path); name && id && *name != ItemIDName(*id))
    reader.Fault(ContentReader::Field(path, "name"),
                 "\"" + *name + "\" does not match ID " + std::string(ItemIDName(*id)));
  const std::string spritePath = ContentReader::Field(path, "sprite");
  const nlohmann::json* sprite = reader.Object(row, "sprite", path);
  if (sprite == nullptr) return none;
  reader.OnlyKnown(*sprite, spritePath, {"under", "template", "palette", "shapes"});
  IconRecipe::Palette palette;
  auto addShapes = [&](const char* key) {
    if (!sprite->contains(key)) return;
    std::vector<IconRecipe::Shape> own =
        IconRecipe::ShapesFromJson((*sprite)[key], ContentReader::Field(spritePath, key), reader);
    entry.sprite.shapes.insert(entry.sprite.shapes.end(), own.begin(), own.end());
  };
  // Layers from the back: "under" (a cape behind the figure), the drawings, then "shapes".
  addShapes("under");
  if (sprite->contains("template")) {
    const nlohmann::json& named = (*sprite)["template"];
    const std::string field = ContentReader::Field(spritePath, "template");
    const nlohmann::json list = named.is_array() ? named : nlohmann::json::array({named});
    for (std::size_t t = 0; t < list.size(); ++t) {
      const std::string at = named.is_array() ? ContentReader::At(field, t) : field;
      const auto found = list[t].is_string() ? templates.find(list[t].get<std::string>()) : templates.end();
      if (found == templates.end()) {
        reader.Fault(at, "no icon template named " + list[t].dump());
        continue;
      }
      entry.sprite.shapes.insert(entry.sprite.shapes.end(), found->second.shapes.begin(), found->second.shapes.end());
      // A later drawing's defaults do not override an earlier one's.
      for (const auto& [slot, colour] : found->second.palette) palette.emplace(slot, colour);
    }
  }
  if (sprite->contains("palette")) {
    // The icon's own colours win over the drawing's defaults.
    IconRecipe::Palette own =
        IconRecipe::PaletteFromJson((*sprite)["palette"], ContentReader::Field(spritePath, "palette"), reader);
    for (auto& [slot, colour] : own) palette[slot] = colour;
  }
  addShapes("shapes");
  if (entry.sprite.shapes.empty() && reader.faultCount() == before)
    reader.Fault(spritePath, "draws nothing: give a template or shapes");
  entry.sprite.FillSlots(palette, ContentReader::Field(spritePath, "palette"), reader);
  entry.name = ItemIDName(entry.ID);
  return entry;
}

}  // namespace

const IconRecipe* SpriteManager::GetSprite(ItemID itemID) const {
  for (const ItemSprite& row : itemSprites)
    if (row.ID == itemID) return &row.sprite;
  spdlog::debug("SpriteManager: no icon for {}", ItemIDName(itemID));
  return nullptr;
}

SpriteManager SpriteManager::FromJson(const nlohmann::json& json, ContentReader& reader) {
  SpriteManager table;
  reader.OnlyKnown(json, "", {"iconTemplates", "itemSprites"});
  const auto templates = ReadTemplates(json, reader);
  table.itemSprites = reader.ObjectList<ItemSprite>(
      json, "itemSprites", "",
      [&](const nlohmann::json& row, const std::string& path) { return ReadSprite(row, path, templates, reader); });
  return table;
}

}  // namespace game
