#pragma once

#include "core/audio_tables.hpp"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/actor_rig.hpp"
#include "actors/hero_rig.hpp"
#include "core/scene_look.hpp"
#include "fx/fx_templates.hpp"
#include "level/chapter.hpp"
#include "weapons/bullet_templates.hpp"

namespace game {

// The content the game plays with, as the start-up check read it: the effect and bullet templates,
// the level catalogue, the scene look and the rigs of the hero and the other bodies. The start-up
// owns one, fills it through ShippedContent::CheckAndLoad and installs it; game code asks Get().
// Nothing is read on first use, so what runs is what was checked.
class ContentRegistry {
 public:
  FxTemplates effects;
  BulletTemplates bullets;
  std::vector<Chapter> chapters;  // in order
  SceneLook sceneLook;
  AudioTables audio;  // which clips each music and sound name plays
  std::optional<HeroRig> heroRig;  // absent when his table had faults
  // The other bodies' rigs by their file under the content folder; a table with faults is absent.
  std::map<std::string, ActorRig, std::less<>> rigs;

  ContentRegistry() = default;
  ContentRegistry(const ContentRegistry&) = default;
  ContentRegistry(ContentRegistry&&) = default;
  ContentRegistry& operator=(const ContentRegistry&) = default;
  ContentRegistry& operator=(ContentRegistry&&) = default;
  // An installed registry that goes away is uninstalled: Get() never returns one that is gone.
  ~ContentRegistry();

  // The installed registry, or an empty one (no effects, bullets, levels or hero; the default
  // look) while none is.
  static const ContentRegistry& Get() { return installed() != nullptr ? *installed() : empty(); }
  // Makes `registry` the one Get() returns (not owned; nullptr goes back to the empty one).
  static void Install(const ContentRegistry* registry) { installed() = registry; }

  // Number of levels: the maps of every chapter.
  int levelCount() const;
  // The colours level `level` is drawn in: its chapter's look, or the main scene's.
  const WorldLook& WorldOf(int level) const;
  // The rig read from `file` (relative to the content folder); null when none was.
  const ActorRig* Rig(std::string_view file) const;

 private:
  static const ContentRegistry*& installed() {
    static const ContentRegistry* registry = nullptr;
    return registry;
  }
  static const ContentRegistry& empty() {
    static const ContentRegistry registry;
    return registry;
  }
};

}  // namespace game
