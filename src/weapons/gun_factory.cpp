/*
 * Looks a weapon up in the catalogue and adds to the holder the gun component its fire mode calls
 * for, then stamps it with the weapon's id.
 */
#include "weapons/gun_factory.hpp"

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "weapons/automatic_gun.hpp"
#include "weapons/burst_gun.hpp"
#include "weapons/single_gun.hpp"
#include "weapons/steel_bow_gun.hpp"

namespace game {

BaseGun* GunFactory::AddGun(engine::GameObject& holder, ItemID gunId) {
  const GunData* record = ConfigDataManager::Instance()->WeaponDataManager().Find(gunId);
  if (record == nullptr) {
    spdlog::debug("khong tim thay sung {}", ItemIDName(gunId));
    return nullptr;
  }
  BaseGun* gun = nullptr;
  switch (record->typeBullet) {
    case EGunType::SINGLE:
      // The catalogue gives the bow the same SINGLE mode as other weapons, so only the id can tell
      // it apart.
      if (gunId == ItemID::WEAPON_SINGLE_STEEL_BOW)
        gun = holder.AddComponent<SteelBowGun>();
      else
        gun = holder.AddComponent<SingleGun>();
      break;
    case EGunType::BURST:
      gun = holder.AddComponent<BurstGun>();
      break;
    case EGunType::AUTOMATIC:
      gun = holder.AddComponent<AutomaticGun>();
      break;
  }
  // Still null when typeBullet matches none of the cases.
  if (gun != nullptr) gun->gunId = gunId;
  return gun;
}

}  // namespace game
