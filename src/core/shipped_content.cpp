#include "core/shipped_content.hpp"

#include <array>

#include "actors/player.hpp"
#include "core/content_registry.hpp"
#include "core/scene_look.hpp"
#include "engine/audio/audio_clip_loader.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/content_directory.hpp"
#include "level/map_manager.hpp"

namespace game {
namespace {

// Every state a level's nodes start, and the states the hero goes on with by himself after
// them, must have an animation in his rig: a state without one leaves him frozen mid-level.
void CheckHeroStates(const LevelData& level, const HeroRig& rig, std::vector<std::string>& faults) {
  for (std::size_t i = 0; i < level.nodes.size(); ++i) {
    const PlayerStateParams& order = level.nodes[i].stateParams;
    if (!order.changeState || order.state < 0) continue;
    for (auto state = static_cast<PlayerEState>(order.state); state != PlayerEState::None;
         state = Player::FollowingState(state)) {
      if (!rig.Animation(state).empty()) continue;
      faults.push_back(level.file + ": nodes[" + std::to_string(i) + "].state: the hero has no animation for " +
                       std::string(PlayerEStateName(state)) + " in " + HeroRig::kShippedFile);
      break;
    }
  }
}

}  // namespace
namespace {

ContentCheck::Result CheckShipped(const std::filesystem::path& contentDir, ContentRegistry& into, bool adverts) {
  const std::array<ContentCheck::Extra, 4> extra = {
      [&into](const std::filesystem::path& dir, std::vector<std::string>& faults) {
        ContentCheck::Guard(dir / SceneLook::kFile, faults, [&] {
          if (std::optional<SceneLook> look = SceneLook::Read(faults)) into.sceneLook = std::move(*look);
        });
      },
      [](const std::filesystem::path& dir, std::vector<std::string>& faults) {
        ContentCheck::Guard(dir / engine::PhysicsLayers::kFile, faults, [&] {
          std::optional<engine::PhysicsLayers> layers =
              engine::PhysicsLayers::Read(engine::ContentDirectory::Resolve(engine::PhysicsLayers::kFile), faults);
          if (layers) engine::PhysicsLayers::SetCurrent(std::move(*layers));
        });
      },
      [&into](const std::filesystem::path& dir, std::vector<std::string>& faults) {
        // The chapters file and the level files it names; faults name the chapters file as the
        // content folder sees it, as its other faults do.
        ContentCheck::Guard(MapManager::kChaptersFile, faults, [&] {
          into.chapters = MapManager::LoadChapters(faults);
          if (into.heroRig)
            for (const Chapter& chapter : into.chapters)
              for (const LevelData& level : chapter.maps) CheckHeroStates(level, *into.heroRig, faults);
          // A boss rig a level names of its own was checked with its level; its faults are
          // listed there already.
          for (const Chapter& chapter : into.chapters)
            for (const LevelData& level : chapter.maps) {
              if (!level.boss || level.boss->rig.empty() || into.Rig(level.boss->rig) != nullptr) continue;
              std::vector<std::string> listed;
              if (std::optional<ActorRig> rig = ActorRig::Read(dir, level.boss->rig, listed))
                into.rigs[level.boss->rig] = std::move(*rig);
            }
        });
      },
      [&into](const std::filesystem::path& dir, std::vector<std::string>& faults) {
        // The sound and music recipes, read as the clip loader reads them (the clips themselves
        // are made off the frame loop once the game runs), then the tables, checked against the
        // clips the recipes make; with broken recipes, their own lines say so and the tables are
        // not checked against them.
        const std::size_t before = faults.size();
        const engine::AudioClipLoader::Recipes recipes = engine::AudioClipLoader::ReadRecipes(dir, faults);
        ContentCheck::Guard(dir / AudioTables::kFile, faults, [&] {
          AudioTables::KnownClips known;
          if (faults.size() == before) {
            for (const engine::SoundRecipe& sound : recipes.sounds) known.sounds.push_back(sound.name);
            for (const engine::MusicRecipe& music : recipes.music) known.music.push_back(music.name);
          }
          if (std::optional<AudioTables> tables = AudioTables::Read(faults, known)) into.audio = std::move(*tables);
        });
      },
  };
  ContentCheck::Result result = ContentCheck::Run(contentDir, extra, &into);
  std::optional<std::vector<HouseAd>> ads;
  if (adverts) ads = ShippedContent::ReadAdverts(contentDir, result.faults);
  if (result.ok()) {
    const std::string ok = ": ok";
    if (result.summary.ends_with(ok)) result.summary.resize(result.summary.size() - ok.size());
    result.summary += ", " + std::to_string(into.levelCount()) +
                      " levels, the physics layers, the scene look, the sounds, the music" +
                      (ads ? ", the audio tables and " + std::to_string(ads->size()) + " house adverts: ok"
                           : " and the audio tables: ok");
  }
  return result;
}

}  // namespace

ContentCheck::Result ShippedContent::CheckAndLoad(const std::filesystem::path& contentDir, ContentRegistry& into) {
  return CheckShipped(contentDir, into, false);
}

ContentCheck::Result ShippedContent::CheckWithAdverts(const std::filesystem::path& contentDir, ContentRegistry& into) {
  return CheckShipped(contentDir, into, true);
}

std::optional<std::vector<HouseAd>> ShippedContent::ReadAdverts(const std::filesystem::path& contentDir,
                                                                std::vector<std::string>& faults) {
  std::optional<std::vector<HouseAd>> adverts;
  ContentCheck::Guard(contentDir / HouseAdsProvider::kFile, faults,
                      [&] { adverts = HouseAdsProvider::Read(contentDir / HouseAdsProvider::kFile, faults); });
  return adverts;
}

}  // namespace game
