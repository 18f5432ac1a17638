/*
 * Reads one outfit record from JSON and looks up its icon by item id in the shared sprite table at
 * each call, so the record holds no icon pointer of its own.
 */
#include "config/outfit_data.hpp"

#include "config/config_data_manager.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

const IconRecipe* OutfitData::icon() const { return ConfigDataManager::Instance()->SpriteManager().GetSprite(id); }

std::optional<OutfitData> OutfitData::FromJson(const engine::JsonValue& json) {
  if (!json.ExpectObject()) return std::nullopt;
  const std::size_t before = json.faultCount();
  json.OnlyKnown({"name", "groupID", "id"});
  OutfitData outfit;
  if (auto v = json.Text("name")) outfit.name = *v;
  if (auto v = json.Named<OutfitGroup::OutfitGroupID>("groupID", "an outfit group", OutfitGroup::GroupFromName))
    outfit.groupID = *v;
  if (auto v = json.Named<ItemID>("id", "an item", ItemIDFromName)) {
    outfit.id = *v;
    if (!IsOutfit(*v)) json.FaultAt("id", "must be an outfit item");
  }
  // Reads above continue past a bad field, so one pass can report several; a raised count drops
  // the record.
  if (json.faultCount() != before) return std::nullopt;
  return outfit;
}

}  // namespace game
