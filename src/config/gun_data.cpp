#include "config/gun_data.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "config/config_data_manager.hpp"
#include "config/content_reader.hpp"
#include "config/enum_names.hpp"

namespace game {

namespace {

constexpr EnumNames<EGunType, 3> kTypeNames({{
    {EGunType::SINGLE, "SINGLE"},
    {EGunType::BURST, "BURST"},
    {EGunType::AUTOMATIC, "AUTOMATIC"},
}});

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::string_view GunData::TypeName(EGunType type) { return kTypeNames.Name(type); }

std::optional<EGunType> GunData::TypeFromName(std::string_view name) { return kTypeNames.FromName(name); }

const IconRecipe* GunData::icon() const { return ConfigDataManager::Instance()->SpriteManager().GetSprite(id); }

std::optional<GunData> GunData::FromJson(const nlohmann::json& json, const std::string& path, ContentReader& reader) {
  if (!reader.IsObject(json, path)) return std::nullopt;
  const std::size_t before = reader.faultCount();
  reader.OnlyKnown(json, path,
                   {"name", "groupID", "id", "bullet", "typeBullet", "speed", "damage", "bulletPerShot",
                    "timeNextBullet", "timeNextShot", "maxCapacity", "priceItem", "price"});
  GunData gun;
  if (auto v = reader.Text(json, "name", path)) gun.name = *v;
  if (auto v = reader.NamedField<WeaponGroup::WeaponGroupID>(json, "groupID", path, "a weapon group",
                                                             WeaponGroup::GroupFromName))
    gun.groupID = *v;
  if (auto v = reader.Item(json, "id", path)) {
    gun.id = *v;
    if (!IsWeapon(*v) || *v == ItemID::None) reader.Fault(ContentReader::Field(path, "id"), "must be a weapon item");
  }
  if (auto v = reader.Text(json, "bullet", path)) gun.bullet = *v;
  if (auto v = reader.NamedField<EGunType>(json, "typeBullet", path, "a fire mode", TypeFromName)) gun.typeBullet = *v;
  // Speed 0 is allowed: a lightning strike does not fly, and shooters then aim where the hero is.
  if (auto v = reader.Float(json, "speed", path, 0.0f, 200.0f)) gun.speed = *v;
  if (auto v = reader.Int(json, "damage", path, 0, kMaxInt)) gun.damage = *v;
  if (auto v = reader.Int(json, "bulletPerShot", path, 1, 20)) gun.bulletPerShot = *v;
  if (auto v = reader.Float(json, "timeNextBullet", path, 0.0f, 10.0f)) gun.timeNextBullet = *v;
  if (auto v = reader.Float(json, "timeNextShot", path, 0.0f, 10.0f)) gun.timeNextShot = *v;
  if (auto v = reader.Int(json, "maxCapacity", path, 1, kMaxInt)) gun.maxCapacity = *v;
  if (auto v = reader.Item(json, "priceItem", path)) {
    gun.priceItem = *v;
    if (!IsCurrency(*v) && *v != ItemID::None)
      reader.Fault(ContentReader::Field(path, "priceItem"), "must be COIN, GEM or None");
  }
  if (auto v = reader.Int(json, "price", path, 0, kMaxInt)) gun.price = *v;
  if (reader.faultCount() != before) return std::nullopt;

  // The fire mode decides which numbers are used; numbers that disagree with it are mistakes.
  switch (gun.typeBullet) {
    case EGunType::SINGLE:
      if (gun.bulletPerShot != 1)
        reader.Fault(ContentReader::Field(path, "bulletPerShot"), "a SINGLE weapon fires 1 bullet per shot");
      break;
    case EGunType::BURST:
      if (gun.bulletPerShot < 2)
        reader.Fault(ContentReader::Field(path, "bulletPerShot"), "a BURST weapon fires at least 2 bullets per shot");
      if (gun.timeNextBullet <= 0.0f)
        reader.Fault(ContentReader::Field(path, "timeNextBullet"), "a BURST weapon needs a time between bullets");
      break;
    case EGunType::AUTOMATIC:
      if (gun.timeNextShot <= 0.0f)
        reader.Fault(ContentReader::Field(path, "timeNextShot"), "an AUTOMATIC weapon needs a time between shots");
      break;
  }
  if (reader.faultCount() != before) return std::nullopt;
  return gun;
}

}  // namespace game
