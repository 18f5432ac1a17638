/*
 * Fills a weapon's numbers and magazine from the catalogue and turns shots into pooled bullets.
 * CreateBullet spends nothing itself, so the magazine is counted separately through SpendOne. It
 * relies on Init having run, because the template name, damage and speed all come from the copied
 * record.
 */
#include "weapons/base_gun.hpp"

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/content_registry.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/pool_manager.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/bullet_templates.hpp"

namespace game {

void BaseGun::Init() {
  if (const GunData* record = ConfigDataManager::Instance()->WeaponDataManager().Find(gunId)) {
    gunData = *record;
    capacity_ = gunData.maxCapacity;
    return;
  }
  spdlog::debug("khong tim thay sung {}", ItemIDName(gunId));
  gunData = GunData{};
  capacity_ = 0;
}

void BaseGun::Reload() { capacity_ = gunData.maxCapacity; }

void BaseGun::Fire(engine::Vector3 /*pos*/, engine::Vector3 /*euler*/) {}

bool BaseGun::SpendOne() {
  // Zero or less counts as empty, since SetCapacity stores any value unchecked.
  if (capacity_ <= 0) return false;
  --capacity_;
  return true;
}

void BaseGun::ShowCapacityDown() const {
  if (GameScene* hud = GameManager::Instance()->gameScene.Get()) hud->CapacityDown(capacity_);
}

BaseBullet* BaseGun::CreateBullet(engine::Vector3 pos, engine::Vector3 euler) {
  const BulletTemplates::Entry* entry = ContentRegistry::Get().bullets.Find(gunData.bullet);
  if (entry == nullptr) {
    spdlog::debug("khong co mau dan \"{}\" cho {}", gunData.bullet, ItemIDName(gunId));
    return nullptr;
  }
  BaseBullet* bullet = entry->New(*PoolManager::Instance());
  GameManager::Instance()->AddUpdateList(bullet);
  ++GameManager::Instance()->arrowsFired;
  // The callback captures nothing, so a bullet in flight does not depend on the gun that fired it.
  // It leaves the update list before it goes back to the pool.
  bullet->Init(pos, euler, gunData.damage, gunData.speed, [](BaseBullet* done) {
    GameManager::Instance()->RemoveAtUpdateList(done);
    PoolManager::Instance()->Store(done);
  });
  DailyQuestManager::Instance()->AchieveQuest(DailyQuestManager::DailyQuestType::Fire_Bullets, 1);
  return bullet;
}

}  // namespace game
