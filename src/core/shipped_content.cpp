#include "core/shipped_content.hpp"

#include <array>

#include "core/content_registry.hpp"
#include "core/scene_look.hpp"
#include "engine/audio/audio_clip_loader.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/content_directory.hpp"
#include "level/map_manager.hpp"

namespace game {

ContentCheck::Result ShippedContent::CheckAndLoad(const std::filesystem::path& contentDir, ContentRegistry& into) {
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
      // The sound and music recipes, read as the clip loader reads them; the clips themselves
      // are made off the frame loop once the game runs.
      [](const std::filesystem::path& dir, std::vector<std::string>& faults) {
        engine::AudioClipLoader::ReadRecipes(dir, faults);
      },
  };
  ContentCheck::Result result = ContentCheck::Run(contentDir, extra, &into);
  if (result.ok()) {
    const std::string ok = ": ok";
    if (result.summary.ends_with(ok)) result.summary.resize(result.summary.size() - ok.size());
    result.summary +=
        ", " + std::to_string(into.levelCount()) + " levels, the physics layers, the scene look, the sounds and the music: ok";
  }
  return result;
}

}  // namespace game
