#include "config/outfit_data.hpp"

#include <nlohmann/json.hpp>

#include "config/config_data_manager.hpp"
#include "config/content_reader.hpp"

namespace game {

const IconRecipe* OutfitData::icon() const { return ConfigDataManager::Instance()->SpriteManager().GetSprite(id); }

std::optional<OutfitData> OutfitData::FromJson(const nlohmann::json& json, const std::string& path,
                                               ContentReader& reader) {
  if (!reader.IsObject(json, path)) return std::nullopt;
  const std::size_t before = reader.faultCount();
  reader.OnlyKnown(json, path, {"name", "groupID", "id"});
  OutfitData outfit;
  if (auto v = reader.Text(json, "name", path)) outfit.name = *v;
  if (auto v = reader.NamedField<OutfitGroup::OutfitGroupID>(json, "groupID", path, "an outfit group",
                                                             OutfitGroup::GroupFromName))
    outfit.groupID = *v;
  if (auto v = reader.Item(json, "id", path)) {
    outfit.id = *v;
    if (!IsOutfit(*v)) reader.Fault(ContentReader::Field(path, "id"), "must be an outfit item");
  }
  if (reader.faultCount() != before) return std::nullopt;
  return outfit;
}

}  // namespace game
