#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/platform/json_value.hpp"
#include "engine/render/particle_system.hpp"
#include "fx/fx_text.hpp"
#include "profile/item_id.hpp"

namespace game {

class FxParticle;
class Fx_ClampItem;

// The effect templates of content/fx/effects.json (particle bursts, floating texts, flying
// reward icons) and how a copy of each is built. The game's set is read once, on first use.
class FxTemplates {
 public:
  // The file, relative to the content folder.
  static constexpr const char* kFile = "fx/effects.json";
  // Names the effects manager needs, by kind.
  static constexpr std::string_view kParticleNames[] = {"blood",        "thungNo",     "ground", "no",
                                                        "playerReborn", "enemyReborn", "smoke"};
  static constexpr std::string_view kTextNames[] = {"headShot", "noAmmo", "checkPoint"};
  static constexpr std::string_view kItemNames[] = {"clampCoin", "clampGem"};

  // A particle effect: one or more systems played together (an explosion's fire and smoke).
  struct ParticleEffect {
    std::string name;
    int id = 0;
    int sortingLayer = 4;
    std::vector<engine::ParticleSystem::Settings> systems;
  };
  // A floating text and its "Show" clip.
  struct TextEffect {
    std::string name;
    int id = 0;
    int sortingLayer = 5;
    std::string text;
    float size = 0.5f;  // world units
    bool bold = true;
    engine::Color color = engine::Color::White();
    engine::Color outline = FxText::kInk;  // without one a text is lost on a sky of its colour
    float duration = 0.9f;  // seconds
    float rise = 0.8f;      // world units
    float startScale = 0.5f;
    bool useRealTime = true;
  };
  // A flying reward icon, drawn from the item's icon recipe.
  struct ItemEffect {
    std::string name;
    ItemID item = ItemID::None;
    int sortingLayer = 6;
    float size = 0.6f;  // world units across
    bool useScaleIcon = false;
    bool showValue = false;
    std::string audioStart;
    std::string audioClip;
    std::optional<engine::ParticleSystem::Settings> arrival;  // the burst on arrival
  };

  std::vector<ParticleEffect> particles;
  std::vector<TextEffect> texts;
  std::vector<ItemEffect> items;

  // The effect named `name`; null when there is none.
  const ParticleEffect* FindParticle(std::string_view name) const;
  const TextEffect* FindText(std::string_view name) const;
  const ItemEffect* FindItem(std::string_view name) const;

  // A new copy of each kind under `parent`, active; never null.
  static FxParticle* Build(const ParticleEffect& effect, engine::Transform& parent);
  static FxText* Build(const TextEffect& effect, engine::Transform& parent);
  static Fx_ClampItem* Build(const ItemEffect& effect, engine::Transform& parent);

  // The set written in `json`; faulty effects are left out and every fault (and every name the
  // manager needs but the file lacks) is recorded with its reader.
  static FxTemplates FromJson(const engine::JsonValue& json);
  // One particle system's settings; nullopt after a fault.
  static std::optional<engine::ParticleSystem::Settings> SystemFromJson(const engine::JsonValue& json);
  // The game's set: kFile read the first time it is asked (faults are logged, faulty effects
  // missing), or the set given to SetCurrent.
  static const FxTemplates& Current();
  // Replaces the game's set (tests and tools); nullopt reads kFile again on the next use.
  static void SetCurrent(std::optional<FxTemplates> templates);
  // Reads kFile from `contentDir` and adds "file: field: what" lines to `faults`.
  static void Check(const std::filesystem::path& contentDir, std::vector<std::string>& faults);
};

}  // namespace game
