#include "actors/prop_builder.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "actors/actor_rig.hpp"
#include "actors/bay_chong.hpp"
#include "actors/con_tin.hpp"
#include "actors/player.hpp"
#include "actors/thung.hpp"
#include "core/content_registry.hpp"
#include "engine/core/game_object.hpp"

namespace game {

namespace {

constexpr const char* kHostageRig = "skeletons/hostage_rig.json";
// How far a body may stand from where the level file places it and still be the one meant
// (flying enemies hover a little above their mark).
constexpr float kPlaceTolerance = 1.0f;

// The body placed at `at` among the map's enemies and boss: the nearest within the tolerance.
Character* BodyPlacedAt(const std::vector<Character*>& bodies, engine::Vector2 at) {
  Character* best = nullptr;
  float bestDistance = kPlaceTolerance;
  for (Character* c : bodies) {
    const engine::Vector3 p = c->transform().position();
    const float d = std::hypot(p.x - at.x, p.y - at.y);
    if (d <= bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

// Picks out the bodies a barrel or trap threatens from its settings (see content/levels/README.md):
// listed enemy and hostage indices, the boss, and whatever is placed within `radius`.
class Threatened {
 public:
  Threatened(const LevelData& level, engine::Transform& root, const std::vector<ConTin*>& hostages)
      : level_(level), hostages_(hostages) {
    // Enemies and the boss are brought to life before the props; the hostages and the hero are
    // not theirs to find here.
    for (Character* c : root.gameObject().GetComponentsInChildren<Character>(true))
      if (dynamic_cast<ConTin*>(c) == nullptr && dynamic_cast<Player*>(c) == nullptr) bodies_.push_back(c);
  }

  // `below`: only bodies under the prop count for the radius (a trap hits what it falls on).
  // `what` names the prop in debug lines.
  std::vector<engine::Ref<Character>> For(engine::Vector2 at, const LevelData::Threat& threat, bool below,
                                          const char* what) const {
    std::vector<engine::Ref<Character>> out;
    const auto add = [&out](Character* c) {
      for (const engine::Ref<Character>& r : out)
        if (r.Get() == c) return;
      out.emplace_back(c);
    };
    // The level file's indices were checked when it was read; a body that could not be made
    // (its rig is broken) is skipped.
    for (const int i : threat.enemies) {
      if (i < static_cast<int>(level_.enemies.size()))
        if (Character* c = BodyPlacedAt(bodies_, level_.enemies[static_cast<std::size_t>(i)].at)) {
          add(c);
          continue;
        }
      spdlog::debug("{} at x {:.1f}: enemy {} is not in the map", what, at.x, i);
    }
    for (const int i : threat.hostages) {
      if (i < static_cast<int>(hostages_.size()) && hostages_[static_cast<std::size_t>(i)] != nullptr)
        add(hostages_[static_cast<std::size_t>(i)]);
      else
        spdlog::debug("{} at x {:.1f}: no hostage {} in the map", what, at.x, i);
    }
    if (threat.boss) {
      if (Character* c = level_.boss ? BodyPlacedAt(bodies_, level_.boss->at) : nullptr)
        add(c);
      else
        spdlog::debug("{} at x {:.1f}: the level has no boss in the map", what, at.x);
    }
    const float radius = threat.radius;
    if (radius > 0.0f) {
      const auto near = [&](engine::Vector2 p) {
        if (below) return p.y <= at.y && std::abs(p.x - at.x) <= radius;
        return std::hypot(p.x - at.x, p.y - at.y) <= radius;
      };
      for (Character* c : bodies_) {
        const engine::Vector3 p = c->transform().position();
        if (near({p.x, p.y})) add(c);
      }
      for (ConTin* h : hostages_)
        if (h != nullptr && near({h->transform().position().x, h->transform().position().y})) add(h);
    }
    return out;
  }

 private:
  const LevelData& level_;
  const std::vector<ConTin*>& hostages_;
  std::vector<Character*> bodies_;
};

std::vector<ConTin*> PlaceHostages(const LevelData& level, engine::Transform& root) {
  std::vector<ConTin*> made;
  if (level.hostages.empty()) return made;
  const ActorRig* rig = ContentRegistry::Get().Rig(kHostageRig);
  if (rig == nullptr) {
    spdlog::debug("{}: no hostages: no rig {} was loaded", level.file, kHostageRig);
    return made;
  }
  for (const LevelData::HostagePlace& p : level.hostages) made.push_back(ConTin::Create(*rig, root, p.at, p.flip));
  return made;
}

}  // namespace

void PropBuilder::Place(const LevelData& level, engine::Transform& root) {
  const std::vector<ConTin*> hostages = PlaceHostages(level, root);
  const Threatened threatened(level, root, hostages);
  for (const LevelData::TrapPlace& p : level.spikeTraps)
    BayChong::Create(root, p.at, p.chain)->characters = threatened.For(p.at, p.threat, true, "spike trap");
  for (const LevelData::BarrelPlace& p : level.barrels)
    Thung::Create(root, p.at)->characters = threatened.For(p.at, p.threat, false, "barrel");
}

}  // namespace game
