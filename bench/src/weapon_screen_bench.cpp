// The weapon screen over level 1 of the shipped content, in the main scene the game builds, with
// every weapon of the catalogue owned and labels measured by the game's fonts as in a window:
// - its first opening: the screen made by its builder and shown (OnShow fills all six pages),
//   timed alone in a fresh scene for every iteration; the frame that first draws it is timed
//   apart (first_frame_*), since its labels are laid out there;
// - an opening again: the same screen closed and shown once more;
// - a frame while its list scrolls: one page holding all the catalogue's weapons, three to a
//   row, scrolled back and forth at 1,500 canvas units a second so rows leave and come in every
//   few frames. One iteration is one engine frame of 1/60 s drawn to a backend that draws
//   nothing; each is timed and its heap allocations are counted. The same frames with the list
//   at rest are measured too (BM_WeaponScreenStillFrame), so the scrolling's own cost is the
//   difference of the two.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/content_and_fonts.hpp"
#include "bench/support/frame_recorder.hpp"
#include "bench/support/level_scene.hpp"
#include "config/config_data_manager.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "profile/current_user.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_weapon.hpp"

namespace {

using game::PopupID;

constexpr int kLevel = 1;
// Canvas units the list scrolls per frame (1,500 a second).
constexpr float kScrollPerFrame = 25.0f;
// Frames after an opening before frames are measured: the open animation (0.25 s) and its labels.
constexpr int kSettleFrames = 30;

// Gives the live profile one of every weapon of the catalogue; the number given.
int OwnEveryWeapon() {
  int count = 0;
  game::CurrentUser* user = game::CurrentUser::main();
  for (const game::WeaponGroup& group : game::ConfigDataManager::Instance()->WeaponDataManager().weaponGroups)
    for (const game::GunData& gun : group.weaponDataCollection) {
      user->inventory[gun.id] = 1;
      ++count;
    }
  return count;
}

game::PopupWeapon* MadeScreen() {
  for (const auto& entry : game::PopupManager::Instance()->popups)
    if (game::Popup* popup = entry.Get(); popup != nullptr && popup->popupID == PopupID::PopupWeapon)
      return dynamic_cast<game::PopupWeapon*>(popup);
  return nullptr;
}

bool Shown(const game::PopupWeapon* screen) { return screen != nullptr && screen->gameObject().activeInHierarchy(); }

void BM_WeaponScreenFirstOpen(benchmark::State& state) {
  bench::ContentAndFonts setup;
  if (!setup.error().empty()) {
    state.SkipWithError(setup.error().c_str());
    return;
  }
  engine::NullRenderBackend backend;
  bench::FrameRecorder opens(static_cast<std::size_t>(state.max_iterations));
  bench::FrameRecorder firstFrames(static_cast<std::size_t>(state.max_iterations));
  int weapons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::LevelScene scene(kLevel, false, &backend);
      weapons = OwnEveryWeapon();
      if (MadeScreen() != nullptr) {
        state.SkipWithError("the weapon screen was made before its first opening");
        break;
      }
      game::PopupManager* popups = game::PopupManager::Instance();
      state.ResumeTiming();
      opens.Record([popups] { popups->OpenPopup(PopupID::PopupWeapon); });
      state.PauseTiming();
      if (!Shown(MadeScreen())) {
        state.SkipWithError("the weapon screen did not open");
        break;
      }
      firstFrames.Record([&scene] { scene.engine().RunFrames(1); });
    }
    state.ResumeTiming();
  }
  opens.ReportTimes(state);
  state.counters["first_frame_median_us"] = firstFrames.Percentile(0.50);
  state.counters["first_frame_p99_us"] = firstFrames.Percentile(0.99);
  state.counters["weapons_owned"] = weapons;
  state.SetLabel("six pages, every weapon owned");
}
BENCHMARK(BM_WeaponScreenFirstOpen)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_WeaponScreenOpenAgain(benchmark::State& state) {
  bench::ContentAndFonts setup;
  if (!setup.error().empty()) {
    state.SkipWithError(setup.error().c_str());
    return;
  }
  engine::NullRenderBackend backend;
  bench::LevelScene scene(kLevel, false, &backend);
  OwnEveryWeapon();
  game::PopupManager* popups = game::PopupManager::Instance();
  bench::FrameRecorder opens(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    state.PauseTiming();
    // Shown once and closed to its end, as a player who comes back to it.
    if (Shown(MadeScreen())) MadeScreen()->Close();
    scene.engine().RunFrames(60);
    state.ResumeTiming();
    opens.Record([popups] { popups->OpenPopup(PopupID::PopupWeapon); });
    state.PauseTiming();
    if (!Shown(MadeScreen())) {
      state.SkipWithError("the weapon screen did not open");
      break;
    }
    scene.engine().RunFrames(kSettleFrames);
    state.ResumeTiming();
  }
  opens.Report(state);
  state.SetLabel("closed and shown again");
}
BENCHMARK(BM_WeaponScreenOpenAgain)->Unit(benchmark::kMicrosecond)->Iterations(50);

// Frames with the screen open and one page holding every weapon; `scroll` moves its list.
void ListFrames(benchmark::State& state, bool scroll) {
  bench::ContentAndFonts setup;
  if (!setup.error().empty()) {
    state.SkipWithError(setup.error().c_str());
    return;
  }
  engine::NullRenderBackend backend;
  bench::LevelScene scene(kLevel, false, &backend);
  OwnEveryWeapon();
  game::PopupManager::Instance()->OpenPopup(PopupID::PopupWeapon);
  game::PopupWeapon* screen = MadeScreen();
  if (!Shown(screen)) {
    state.SkipWithError("the weapon screen did not open");
    return;
  }
  // Every weapon of the catalogue on the page in view.
  game::ItemScroller& page = *screen->pages[static_cast<std::size_t>(screen->currentPanel)];
  page.items.clear();
  for (const game::WeaponGroup& group : game::ConfigDataManager::Instance()->WeaponDataManager().weaponGroups)
    for (const game::GunData& gun : group.weaponDataCollection)
      page.items.push_back({gun.id, gun.name, gun.priceItem, gun.price});
  engine::ScrollListView& list = *page.scroller;
  list.ReloadData();
  scene.engine().RunFrames(kSettleFrames);
  // One sweep down and up before measuring: every row the list will need is made by then.
  float at = 0.0f;
  float step = kScrollPerFrame;
  const auto move = [&] {
    at += step;
    if (at >= list.maxScrollPosition() || at <= 0.0f) step = -step;
    list.SetScrollPosition(at);
  };
  const int sweep = static_cast<int>(2.0f * list.maxScrollPosition() / kScrollPerFrame) + 2;
  for (int i = 0; i < sweep; ++i) {
    move();
    scene.engine().RunFrames(1);
  }
  bench::FrameRecorder frames(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    frames.Record([&] {
      if (scroll) move();
      scene.engine().RunFrames(1);
    });
  }
  frames.Report(state);
  state.counters["items"] = static_cast<double>(page.items.size());
  state.counters["rows_in_view"] = list.activeCellCount();
  state.counters["triangles"] = static_cast<double>(backend.LastTriangles());
}

void BM_WeaponScreenScrollFrame(benchmark::State& state) {
  ListFrames(state, true);
  state.SetLabel("every weapon on one page, scrolling");
}
BENCHMARK(BM_WeaponScreenScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_WeaponScreenStillFrame(benchmark::State& state) {
  ListFrames(state, false);
  state.SetLabel("every weapon on one page, at rest");
}
BENCHMARK(BM_WeaponScreenStillFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
