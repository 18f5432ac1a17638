#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "config/daily_quest_manager.hpp"
#include "core/base_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/key_value_store.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "src/ui/level_end_fixture.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace game::test {

// The main scene with the real popups, a profile at level 5 (the gift and the missions open), the
// game's clock running, and a device store kept in a real file so a test can count its writes
// and read back what reached the disk.
class DailyScreens : public LevelEnd {
 protected:
  DailyScreens() {
    store.Open(dir.Path() / "store.json");
    engine::DeviceStore::Install(&store);
    SetLevel(5);
    TrueTime::Ensure();
  }
  ~DailyScreens() override {
    CurrentUser::SetMain(nullptr);
    engine::DeviceStore::Install(nullptr);
  }

  // Starts the scene on calendar day `day` with today's gift taken or not, both countdowns with
  // hours to run, and no start-up popup (the scene is not the run's first).
  void StartOn(int day, bool taken) {
    CurrentUser& user = *CurrentUser::main();
    user.inventory[ItemID::DAY] = day;
    engine::DeviceStore::Get().SetInt("dailygift.collected", taken ? 1 : 0);
    DayRuns(*user.onlineRewardSchedule, 5);
    DayRuns(*user.dailyMissionSchedule, 5);
    BaseScene::lastSceneName = SceneName::SampleScene;
    Steps(2);
  }
  // Whether a cell's button or part is switched on.
  static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  // File writes of the device store so far.
  std::uint64_t Writes() const { return store.SavesWritten(); }
  // The store as it is on disk now.
  engine::KeyValueStore OnDisk() const {
    return engine::KeyValueStore(dir.Path() / "store.json", engine::KeyValueStore::Access::ReadOnly);
  }
  // The profile as the disk holds it, parsed.
  std::unique_ptr<CurrentUser> ProfileOnDisk() const {
    const engine::KeyValueStore disk = OnDisk();
    pugi::xml_document doc;
    doc.load_string(disk.GetString(UserUtils::kProfileKey).c_str());
    std::string why;
    return CurrentUser::TryDeserialize(doc.child("user"), false, why);
  }
  // Ends the countdown's day: it has run out by the next reading of the clock.
  static void EndDay(CustomSchedule& schedule) { schedule.ExpiredTime = TrueTime::Now() - Ticks(1); }
  // Starts a day on the countdown: it runs for `hours` more.
  static void DayRuns(CustomSchedule& schedule, int hours) {
    schedule.ExpiredTime = TrueTime::Now() + std::chrono::hours(hours);
  }

  engine::test::TempDir dir;
  engine::KeyValueStore store;
};

}  // namespace game::test
