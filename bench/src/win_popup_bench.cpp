// The win popup of level 1 of the shipped content, in the main scene the game builds, with labels
// measured by the game's fonts as in a window:
// - its first opening: the popup made from nothing by its builder and shown (OnShow), timed alone
//   in a fresh scene for every iteration; the frame that then draws it first is timed apart
//   (first_frame_*), since its labels are laid out there;
// - a frame while it is open: its open animation and first second over, the boss row counting
//   up, the outfit bar filling and the coins flying to the counter. One iteration is one engine
//   frame of 1/60 s drawn to a backend that draws nothing, so the canvas walk that fills the
//   draw list is part of it. Each frame is timed and its heap allocations are counted.
// Both rows show: three of the level's four enemies are down, and the map is flagged as a boss
// map (level 1 has no boss of its own), as the level-end tests do.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/content_and_fonts.hpp"
#include "bench/support/frame_recorder.hpp"
#include "bench/support/level_scene.hpp"
#include "config/config_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/tween/tween_manager.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/popup_manager.hpp"

namespace {

using game::GameManager;
using game::PopupID;

constexpr int kLevel = 1;
constexpr int kKilled = 3;
// Frames of a showing that are not measured: the open animation (0.25 s), the start of the
// counters, the coin icons made.
constexpr int kFirstSecond = 60;
// Frames measured per showing: up to 5 s after the popup opened, while the boss row's coins
// (250 at 50 a second) still count up.
constexpr int kMeasuredPerShowing = 240;
// Frames the win step may take to open the popup (its boss finish lasts 150).
constexpr int kMostFramesToOpen = 600;

// The level running, then three enemies killed and the map taken for a boss map; false when the
// level has no map to win.
bool PlayToTheWin(bench::LevelScene& scene) {
  scene.Run();
  GameManager& level = scene.level();
  game::MapManager* maps = level.mapManager.Get();
  game::Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  if (map == nullptr) return false;
  map->isBossMap = true;
  level.SetKilledEnemyCount(kKilled);
  return true;
}

// The win popup if the popup manager has made it (never makes it), else nullptr.
game::PopupGameWin* MadeWinPopup() {
  for (const auto& entry : game::PopupManager::Instance()->popups)
    if (game::Popup* popup = entry.Get(); popup != nullptr && popup->popupID == PopupID::PopupGameWin)
      return dynamic_cast<game::PopupGameWin*>(popup);
  return nullptr;
}

// The win popup when it is on screen, else nullptr.
game::PopupGameWin* ShownWinPopup() {
  game::PopupGameWin* popup = MadeWinPopup();
  return popup != nullptr && popup->gameObject().activeInHierarchy() ? popup : nullptr;
}

bool Shows(const engine::Ref<engine::GameObject>& part) {
  const engine::GameObject* object = part.Get();
  return object != nullptr && object->activeSelf();
}

// Why the shown popup is not what is to be measured (both rows and the bar on screen, the boss
// row's coins still counting), or nullptr.
const char* NotCounting(const game::PopupGameWin* popup) {
  if (popup == nullptr) return "the win popup is not on screen";
  if (!Shows(popup->objBossReward) || !Shows(popup->objEnemyReward) || !Shows(popup->objNewOutfitBG))
    return "the win popup does not show both rows and the outfit bar";
  const engine::Label* bossCoins = popup->txtCoinBossCount.Get();
  if (bossCoins == nullptr ||
      bossCoins->text() == std::string("+").append(std::to_string(game::PopupGameWin::kBossReward)))
    return "the boss row has finished counting";
  return nullptr;
}

void BM_WinPopupFirstOpen(benchmark::State& state) {
  bench::ContentAndFonts setup;
  if (!setup.error().empty()) {
    state.SkipWithError(setup.error().c_str());
    return;
  }
  engine::NullRenderBackend backend;
  bench::FrameRecorder opens(static_cast<std::size_t>(state.max_iterations));
  bench::FrameRecorder firstFrames(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::LevelScene scene(kLevel, false, &backend);
      if (!PlayToTheWin(scene)) {
        state.SkipWithError("level 1 has no map");
        break;
      }
      GameManager& level = scene.level();
      // What the win step does before it opens the popup: the outfit progress moves on.
      level.lastProgressOutfit =
          game::OutfitDataManager::AddLevelProgress(true, game::ConfigDataManager::Instance()->GameConfig());
      level.ChangeState(GameManager::GameState::Win);
      game::PopupManager* popups = game::PopupManager::Instance();
      if (MadeWinPopup() != nullptr) {
        state.SkipWithError("the win popup was made before its first opening");
        break;
      }
      state.ResumeTiming();
      opens.Record([popups] { popups->OpenPopup(PopupID::PopupGameWin); });
      state.PauseTiming();
      if (const char* fault = NotCounting(ShownWinPopup())) {
        state.SkipWithError(fault);
        break;
      }
      // Not part of the opening, but what the player sees next: the popup's labels are laid out
      // (fonts opened at their sizes) in the frame that first draws it.
      firstFrames.Record([&scene] { scene.engine().RunFrames(1); });
    }
    state.ResumeTiming();
  }
  opens.ReportTimes(state);
  state.counters["first_frame_median_us"] = firstFrames.Percentile(0.50);
  state.counters["first_frame_p99_us"] = firstFrames.Percentile(0.99);
  state.counters["allocs_per_open"] =
      opens.frames() > 0 ? static_cast<double>(opens.allocations()) / static_cast<double>(opens.frames()) : 0.0;
  state.SetLabel("level 1, both rows and the outfit bar");
}
BENCHMARK(BM_WinPopupFirstOpen)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_WinPopupOpenFrame(benchmark::State& state) {
  bench::ContentAndFonts setup;
  if (!setup.error().empty()) {
    state.SkipWithError(setup.error().c_str());
    return;
  }
  engine::NullRenderBackend backend;
  bench::FrameRecorder frames(static_cast<std::size_t>(state.max_iterations));
  std::unique_ptr<bench::LevelScene> scene;
  int left = 0;
  int showings = 0;
  double tweens = 0.0;
  for (auto _ : state) {
    if (left == 0) {
      // A new showing: a fresh level won by the game's own win step, which opens the popup.
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<bench::LevelScene>(kLevel, false, &backend);
      if (!PlayToTheWin(*scene)) {
        state.SkipWithError("level 1 has no map");
        break;
      }
      scene->level().ChangeState(GameManager::GameState::Win);
      for (int i = 0; i < kMostFramesToOpen && ShownWinPopup() == nullptr; ++i) scene->engine().RunFrames(1);
      scene->engine().RunFrames(kFirstSecond);
      if (const char* fault = NotCounting(ShownWinPopup())) {
        state.SkipWithError(fault);
        break;
      }
      tweens += static_cast<double>(engine::TweenManager::Current().ActiveCount());
      left = kMeasuredPerShowing;
      ++showings;
      state.ResumeTiming();
    }
    frames.Record([&] { scene->engine().RunFrames(1); });
    --left;
  }
  if (scene != nullptr && ShownWinPopup() == nullptr) state.SkipWithError("the win popup closed while it was measured");
  frames.Report(state);
  state.counters["showings"] = showings;
  // Tweens alive as the measured frames of a showing begin: the counters, the bar, the coins.
  state.counters["tweens"] = showings > 0 ? tweens / showings : 0.0;
  state.counters["text_runs"] = static_cast<double>(backend.LastTexts().size());
  state.counters["triangles"] = static_cast<double>(backend.LastTriangles());
  state.SetLabel("level 1, both rows counting, coins flying");
  scene.reset();
}
BENCHMARK(BM_WinPopupOpenFrame)->Unit(benchmark::kMicrosecond)->Iterations(10 * kMeasuredPerShowing);

}  // namespace
