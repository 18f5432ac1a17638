#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/gun_data_manager.hpp"
#include "core/pool_manager.hpp"
#include "core/prefab.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/json_value.hpp"
#include "weapons/bullet_enemy.hpp"
#include "weapons/bullet_lightning_boss.hpp"
#include "weapons/bullet_player.hpp"
#include "weapons/bullet_template.hpp"

namespace game {

// The bullet templates of content/weapons/bullets.json, each with a pool template typed by its
// bullet class, so the pool hands out a stored bullet only for the same class and id. The
// game's set is held by the ContentRegistry.
class BulletTemplates {
 public:
  // The file, relative to the content folder.
  static constexpr const char* kFile = "weapons/bullets.json";

  using AnyPrefab = std::variant<Prefab<BulletPlayer>, Prefab<BulletEnemy>, Prefab<BulletLightningBoss>>;

  // One template and its pool template.
  struct Entry {
    std::shared_ptr<const BulletTemplate> data;
    AnyPrefab prefab;

    // A stored bullet of this class and id from `pool`, or a new one built under it.
    BaseBullet* New(PoolManager& pool) const;
  };

  // The template named `name`; null when there is none.
  const Entry* Find(std::string_view name) const;
  // Every template, in file order.
  const std::vector<Entry>& entries() const { return entries_; }

  // The set written in `json`, layer names resolved in `layers`; faulty templates are left out
  // and named in the reader's faults.
  static BulletTemplates FromJson(const engine::JsonValue& json, const engine::PhysicsLayers& layers);
  // Reads kFile from `contentDir` against its physics.json: the set, faulty templates left out,
  // with "file: field: what" lines added to `faults` for a faulty template and for every weapon
  // of `weapons` whose bullet names no template (only once kFile reads without a fault). Empty
  // while that physics.json cannot be read (its own check says why).
  static BulletTemplates Read(const std::filesystem::path& contentDir, const GunDataManager& weapons,
                    std::vector<std::string>& faults);

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
