#include "weapons/bullet_templates.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

using Kind = BulletTemplate::Kind;

// Trigger overlaps are tested once per physics step (0.02 s of game time); at 60 frames a second
// a shot moves for at most two frames between two tests. Its trigger must be at least that long
// or it could fly past a thin mirror or a body unseen.
constexpr float kLongestGapBetweenTests = 2.0f / 60.0f;

template <class T>
Prefab<T> MakePrefab(const std::shared_ptr<const BulletTemplate>& data) {
  return {data->id, [data](engine::Transform& parent) { return data->Build<T>(parent); }};
}

BulletTemplates::AnyPrefab PrefabOf(const std::shared_ptr<const BulletTemplate>& data) {
  switch (data->kind) {
    case Kind::BulletPlayer:
      return MakePrefab<BulletPlayer>(data);
    case Kind::BulletLightningBoss:
      return MakePrefab<BulletLightningBoss>(data);
    case Kind::BulletEnemy:
      break;
  }
  return MakePrefab<BulletEnemy>(data);
}

}  // namespace

BaseBullet* BulletTemplates::Entry::New(PoolManager& pool) const {
  return std::visit([&pool](const auto& typed) -> BaseBullet* { return pool.New(typed); }, prefab);
}

const BulletTemplates::Entry* BulletTemplates::Find(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.data->name == name) return &entry;
  return nullptr;
}

BulletTemplates BulletTemplates::FromJson(const engine::JsonValue& json, const engine::PhysicsLayers& layers) {
  BulletTemplates set;
  if (!json.ExpectObject()) return set;
  json.OnlyKnown({"bullets"});
  const std::optional<engine::JsonValue> list = json.Array("bullets");
  if (!list) return set;
  // Pooled copies are told apart by class and id only: two templates sharing both would hand
  // out each other's bullets.
  std::map<std::pair<Kind, int>, std::string> keys;
  for (const engine::JsonValue& entry : list->Elements()) {
    std::optional<BulletTemplate> read = BulletTemplate::FromJson(entry, layers);
    if (!read) continue;
    if (set.Find(read->name) != nullptr) {
      entry.FaultAt("name", "\"" + read->name + "\" is used by an earlier template");
      continue;
    }
    const auto [at, fresh] = keys.emplace(std::pair{read->kind, read->id}, read->name);
    if (!fresh) {
      entry.FaultAt("id", std::to_string(read->id) + " is the id of \"" + at->second +
                              "\" of the same class; the pool would mix their bullets");
      continue;
    }
    auto data = std::make_shared<const BulletTemplate>(std::move(*read));
    set.entries_.push_back({data, PrefabOf(data)});
  }
  return set;
}

BulletTemplates BulletTemplates::Read(const std::filesystem::path& contentDir, const GunDataManager& weapons,
                                      std::vector<std::string>& faults) {
  // The layer names are those of the folder being checked. A broken layer table is reported by
  // its own check; the templates are checked once it reads, or every layer name would be a
  // fault of its own.
  std::vector<std::string> layerFaults;
  const std::optional<engine::PhysicsLayers> layers =
      engine::PhysicsLayers::Read(contentDir / engine::PhysicsLayers::kFile, layerFaults);
  if (!layers) return {};
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> json = reader.Load(contentDir / kFile);
  if (!json) return {};
  BulletTemplates set = FromJson(*json, *layers);
  // A template left out for its own fault would be missed by every weapon that fires it.
  if (reader.faultCount() != 0) return set;

  // Faults about the weapons name the weapon catalogue, where the fix goes.
  const std::string catalogue = (contentDir / "ConfigData/WeaponConfig.json").string();
  for (std::size_t g = 0; g < weapons.weaponGroups.size(); ++g) {
    const auto& guns = weapons.weaponGroups[g].weaponDataCollection;
    for (std::size_t w = 0; w < guns.size(); ++w) {
      const GunData& gun = guns[w];
      const std::string where =
          catalogue + ": " +
          engine::JsonValue::Join(
              engine::JsonValue::At(
                  engine::JsonValue::Join(engine::JsonValue::At("weaponGroups", g), "weaponDataCollection"), w),
              "bullet") +
          ": ";
      const Entry* entry = set.Find(gun.bullet);
      if (entry == nullptr) {
        faults.push_back(where + "\"" + gun.bullet + "\" is not a template of " + std::string(kFile));
        continue;
      }
      const float gap = gun.speed * kLongestGapBetweenTests;
      if (gap > entry->data->trigger.y)
        faults.push_back(where + "\"" + gun.bullet + "\" has a trigger " + std::to_string(entry->data->trigger.y) +
                         " long, but at speed " + std::to_string(gun.speed) + " it moves " + std::to_string(gap) +
                         " between two overlap tests and could pass a thin shape");
    }
  }
  return set;
}

}  // namespace game
