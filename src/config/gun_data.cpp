/*
 * Reads one weapon record from JSON and refuses it whole when something in it is wrong. FromJson
 * first checks each field by itself, for range or known name, and then checks the fire mode
 * against the numbers that go with it. Faults are recorded through the JSON value, so each stage
 * ends by comparing the fault count with the one taken at the start.
 */
#include "config/gun_data.hpp"

#include <limits>

#include "config/config_data_manager.hpp"
#include "config/enum_names.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

// These are the exact spellings that "typeBullet" accepts.
constexpr EnumNames<EGunType, 3> kGunTypeNames({{
    {EGunType::SINGLE, "SINGLE"},
    {EGunType::BURST, "BURST"},
    {EGunType::AUTOMATIC, "AUTOMATIC"},
}});

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::string_view GunData::TypeName(EGunType type) { return kGunTypeNames.Name(type); }

std::optional<EGunType> GunData::TypeFromName(std::string_view name) { return kGunTypeNames.FromName(name); }

const IconRecipe* GunData::icon() const { return ConfigDataManager::Instance()->SpriteManager().GetSprite(id); }

std::optional<GunData> GunData::FromJson(const engine::JsonValue& json) {
  if (!json.ExpectObject()) return std::nullopt;
  // Only faults recorded from here on count against this weapon; earlier ones do not condemn it.
  const std::size_t before = json.faultCount();
  json.OnlyKnown({"name", "groupID", "id", "bullet", "typeBullet", "speed", "damage", "bulletPerShot", "timeNextBullet",
                  "timeNextShot", "maxCapacity", "priceItem", "price"});
  GunData gun;
  // A field that cannot be read keeps its default and reading goes on, so one load can report
  // several faults of the same weapon.
  if (auto v = json.Text("name")) gun.name = *v;
  if (auto v = json.Named<WeaponGroup::WeaponGroupID>("groupID", "a weapon group", WeaponGroup::GroupFromName))
    gun.groupID = *v;
  if (auto v = json.Named<ItemID>("id", "an item", ItemIDFromName)) {
    gun.id = *v;
    // None is tested by name, so it is refused whatever IsWeapon answers for it.
    if (!IsWeapon(*v) || *v == ItemID::None) json.FaultAt("id", "must be a weapon item");
  }
  if (auto v = json.Text("bullet")) gun.bullet = *v;
  if (auto v = json.Named<EGunType>("typeBullet", "a fire mode", TypeFromName)) gun.typeBullet = *v;
  // Speed 0 is allowed: a lightning strike does not fly, and shooters then aim where the hero is.
  if (auto v = json.Float("speed", 0.0f, 200.0f)) gun.speed = *v;
  if (auto v = json.Int("damage", 0, kMaxInt)) gun.damage = *v;
  if (auto v = json.Int("bulletPerShot", 1, 20)) gun.bulletPerShot = *v;
  if (auto v = json.Float("timeNextBullet", 0.0f, 10.0f)) gun.timeNextBullet = *v;
  if (auto v = json.Float("timeNextShot", 0.0f, 10.0f)) gun.timeNextShot = *v;
  if (auto v = json.Int("maxCapacity", 1, kMaxInt)) gun.maxCapacity = *v;
  if (auto v = json.Named<ItemID>("priceItem", "an item", ItemIDFromName)) {
    gun.priceItem = *v;
    // None is accepted for a weapon that is not for sale.
    if (!IsCurrency(*v) && *v != ItemID::None) json.FaultAt("priceItem", "must be COIN, GEM or None");
  }
  if (auto v = json.Int("price", 0, kMaxInt)) gun.price = *v;
  // The checks below compare fields with each other and make sense only when every field was read.
  // Otherwise a BURST weapon with an unreadable bulletPerShot would keep the default 1 and get a
  // second, misleading fault.
  if (json.faultCount() != before) return std::nullopt;

  // The fire mode decides which numbers are used; numbers that disagree with it are mistakes.
  switch (gun.typeBullet) {
    case EGunType::SINGLE:
      // The two times are not checked for a SINGLE weapon.
      if (gun.bulletPerShot != 1) json.FaultAt("bulletPerShot", "a SINGLE weapon fires 1 bullet per shot");
      break;
    case EGunType::BURST:
      if (gun.bulletPerShot < 2) json.FaultAt("bulletPerShot", "a BURST weapon fires at least 2 bullets per shot");
      // The range check above lets 0 through because other modes may use it; a BURST weapon with 3
      // bullets and a time of 0 is refused only here.
      if (gun.timeNextBullet <= 0.0f) json.FaultAt("timeNextBullet", "a BURST weapon needs a time between bullets");
      break;
    case EGunType::AUTOMATIC:
      if (gun.timeNextShot <= 0.0f) json.FaultAt("timeNextShot", "an AUTOMATIC weapon needs a time between shots");
      break;
  }
  if (json.faultCount() != before) return std::nullopt;
  return gun;
}

}  // namespace game
