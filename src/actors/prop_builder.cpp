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
#include "engine/core/game_object.hpp"

namespace game {

namespace {

using nlohmann::json;
using Placement = LevelData::Placement;

constexpr const char* kHostageRig = "skeletons/hostage_rig.json";
// How far a body may stand from where the level file places it and still be the one meant
// (flying enemies hover a little above their mark).
constexpr float kPlaceTolerance = 1.0f;

float NumberOr(const json& settings, const char* key, float fallback) {
  const auto it = settings.find(key);
  return it != settings.end() && it->is_number() ? it->get<float>() : fallback;
}

bool FlagOr(const json& settings, const char* key, bool fallback) {
  const auto it = settings.find(key);
  return it != settings.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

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
  std::vector<engine::Ref<Character>> For(const Placement& prop, bool below) const {
    std::vector<engine::Ref<Character>> out;
    const auto add = [&out](Character* c) {
      for (const engine::Ref<Character>& r : out)
        if (r.Get() == c) return;
      out.emplace_back(c);
    };
    const std::string where = prop.kind.empty() ? "prop" : prop.kind;
    for (const int i : Indices(prop.settings, "enemies")) {
      if (i < 0 || i >= static_cast<int>(level_.enemies.size())) {
        spdlog::debug("{} at x {:.1f}: no enemy {} in {}", where, prop.at.x, i, level_.file);
      } else if (Character* c = BodyPlacedAt(bodies_, level_.enemies[static_cast<std::size_t>(i)].at)) {
        add(c);
      } else {
        spdlog::debug("{} at x {:.1f}: enemy {} is not in the map", where, prop.at.x, i);
      }
    }
    for (const int i : Indices(prop.settings, "hostages")) {
      if (i >= 0 && i < static_cast<int>(hostages_.size()) && hostages_[static_cast<std::size_t>(i)] != nullptr)
        add(hostages_[static_cast<std::size_t>(i)]);
      else
        spdlog::debug("{} at x {:.1f}: no hostage {} in the map", where, prop.at.x, i);
    }
    if (FlagOr(prop.settings, "boss", false)) {
      if (Character* c = level_.boss ? BodyPlacedAt(bodies_, level_.boss->at) : nullptr) add(c);
      else spdlog::debug("{} at x {:.1f}: the level has no boss in the map", where, prop.at.x);
    }
    const float radius = NumberOr(prop.settings, "radius", 0.0f);
    if (radius > 0.0f) {
      const auto near = [&](engine::Vector2 at) {
        if (below) return at.y <= prop.at.y && std::abs(at.x - prop.at.x) <= radius;
        return std::hypot(at.x - prop.at.x, at.y - prop.at.y) <= radius;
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
  static std::vector<int> Indices(const json& settings, const char* key) {
    std::vector<int> out;
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_array()) return out;
    for (const json& v : *it)
      if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
  }

  const LevelData& level_;
  const std::vector<ConTin*>& hostages_;
  std::vector<Character*> bodies_;
};

std::vector<ConTin*> PlaceHostages(const LevelData& level, engine::Transform& root) {
  std::vector<ConTin*> made;
  if (level.hostages.empty()) return made;
  std::string error;
  const std::optional<ActorRig> rig = ActorRig::Load(kHostageRig, error);
  if (!rig) {
    spdlog::debug("{}: no hostages: {}", level.file, error);
    return made;
  }
  for (const Placement& p : level.hostages) made.push_back(ConTin::Create(*rig, root, p.at, FlagOr(p.settings, "flip", false)));
  return made;
}

}  // namespace

void PropBuilder::Place(const LevelData& level, engine::Transform& root) {
  const std::vector<ConTin*> hostages = PlaceHostages(level, root);
  const Threatened threatened(level, root, hostages);
  for (const Placement& p : level.spikeTraps) {
    const float chain = std::clamp(NumberOr(p.settings, "chain", BayChong::kChain), 0.2f, 6.0f);
    BayChong* trap = BayChong::Create(root, p.at, chain);
    trap->characters = threatened.For(p, true);
  }
  for (const Placement& p : level.barrels) Thung::Create(root, p.at)->characters = threatened.For(p, false);
}

}  // namespace game
