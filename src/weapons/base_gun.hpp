#pragma once

#include <cstdint>
#include <string>

#include "config/e_gun_type.hpp"
#include "config/gun_data.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"
#include "profile/item_id.hpp"

namespace game {

class BaseBullet;

// A weapon in a hand (the hero's, an enemy's, a boss's): takes its numbers from the weapon
// catalogue, keeps the magazine and turns fire orders into bullets from the pool. The classes
// below differ only in how one fire order becomes bullets.
class BaseGun : public engine::Component {
 public:
  // The weapon this gun is. Set by whoever adds the gun.
  ItemID gunId = ItemID::None;
  // The catalogue record of gunId, copied by Init; a default record until then (or when the
  // catalogue has no such weapon).
  GunData gunData;

  // Shots left in the magazine.
  std::int32_t Capacity() const { return capacity_; }
  void SetCapacity(std::int32_t value) { capacity_ = value; }

  // The record's fire mode: tap for SINGLE and BURST, hold for AUTOMATIC.
  EGunType Type() const { return gunData.typeBullet; }
  const std::string& Name() const { return gunData.name; }
  // Bullet speed, world units per second.
  float Speed() const { return gunData.speed; }
  std::int32_t Damage() const { return gunData.damage; }
  std::int32_t BulletPerShot() const { return gunData.bulletPerShot; }
  // Seconds of game time between the bullets of one burst.
  float TimeNextBullet() const { return gunData.timeNextBullet; }
  // Seconds between shots while an automatic weapon is held.
  float TimeNextShot() const { return gunData.timeNextShot; }
  std::int32_t MaxCapacity() const { return gunData.maxCapacity; }

  // Copies the catalogue record of gunId and fills the magazine. A weapon the catalogue lacks
  // is logged and leaves a default record with an empty magazine.
  virtual void Init();
  // Fills the magazine.
  void Reload();
  // One fire order at world position `pos` with Euler angles `euler` (degrees; the bullet flies
  // along its local up axis). Nothing here; the subclasses fire.
  virtual void Fire(engine::Vector3 pos, engine::Vector3 euler);
  // Takes one bullet of the record's template from the pool, puts it on the level's update list
  // and sends it off with the record's damage and speed; counts it for the Fire_Bullets
  // mission. Null (logged) when the template is unknown. The bullet belongs to the pool.
  BaseBullet* CreateBullet(engine::Vector3 pos, engine::Vector3 euler);

 protected:
  // Spends one magazine unit; false (nothing spent) when the magazine is empty.
  bool SpendOne();
  // Shows the magazine's count on the HUD after a shot (when the level has a HUD).
  void ShowCapacityDown() const;

 private:
  std::int32_t capacity_ = 0;
};

}  // namespace game
