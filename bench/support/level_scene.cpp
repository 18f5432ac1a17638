/*
 * Builds one playable level without the game's menus, by setting global game state first and then
 * starting an engine on the main scene. The content must be loaded and installed before a scene is
 * constructed. The device store, live profile and NeverDie flag are shared by the whole program,
 * which is why scenes cannot overlap.
 */
#include "bench/support/level_scene.hpp"

#include "core/content_registry.hpp"
#include "core/scene_builders.hpp"
#include "core/shipped_content.hpp"
#include "core/splash_scene.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/device_store.hpp"
#include "profile/current_user.hpp"
#include "profile/level_statistic.hpp"
#include "weapons/base_bullet.hpp"

namespace bench {

bool LevelScene::LoadShippedContent(game::ContentRegistry& registry, std::string& error) {
  if (!engine::ContentDirectory::Set(SLOWSHOT_BENCH_CONTENT_DIR, error)) return false;
  const game::ContentCheck::Result content = game::ShippedContent::CheckAndLoad(SLOWSHOT_BENCH_CONTENT_DIR, registry);
  if (!content.ok()) {
    error = content.faults.front();
    return false;
  }
  // Installs a pointer to the caller's registry, and only once the content has passed its check.
  game::ContentRegistry::Install(&registry);
  return true;
}

LevelScene::LevelScene(int level, bool heroNeverDies, engine::RenderBackend* backend) {
  // A fresh device: the in-memory store forgets what an earlier scene of this program wrote.
  engine::DeviceStore::Install(nullptr);
  engine::DeviceStore::Get().DeleteAll();
  game::SplashScene::NeverDie = heroNeverDies;
  game::CurrentUser::SetMain(std::make_unique<game::CurrentUser>());
  // For level 3 this marks sessions 1 and 2 as done, by setting the checkpoint reached equal to
  // the total; for level 1 it does nothing.
  for (int n = 1; n < level; ++n) {  // the levels before are done, so the scene builds `level`
    game::LevelStatistic done;
    done.current_checkpoint = done.total_checkpoint;
    game::CurrentUser::main()->sessions[n] = done;
  }
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  engine_ = std::make_unique<engine::Engine>(settings);
  // Set before the first frames run, so those go to the backend as well.
  engine_->SetRenderBackend(backend);
  game::RegisterScenes();
  engine_->Start("SampleScene");
  engine_->RunFrames(3);
}

LevelScene::~LevelScene() {
  // The engine goes first, so the scene is torn down while the live profile still exists.
  engine_.reset();
  game::CurrentUser::SetMain(nullptr);
  game::SplashScene::NeverDie = false;
}

game::GameManager& LevelScene::level() { return *game::GameManager::Instance(); }

void LevelScene::Run() {
  level().ChangeState(game::GameManager::GameState::Running);
  engine_->RunFrames(2);
}

int LevelScene::BulletsInFlight() const {
  int n = 0;
  // An entry whose pointer is null, or that is no bullet, comes out of the cast as null and is
  // skipped.
  for (const auto& entry : game::GameManager::Instance()->updateList)
    if (const auto* bullet = dynamic_cast<const game::BaseBullet*>(entry.Get()); bullet != nullptr && bullet->isInit())
      ++n;
  return n;
}

}  // namespace bench
