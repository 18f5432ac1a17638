/*
 * Checks the daily mission popup against the mission manager, the day's countdown and the device
 * store. The fixture installs a small known table and selection, tests add progress through
 * AchieveQuest, and the popup's cells are then read or claimed. Progress and claimed flags are
 * stored under keys made from the mission type, so they can be checked apart from the cells.
 * Ending the countdown is what replaces the missions, and the later tests do so before a claim,
 * while the popup is open and before it opens.
 */
#include "ui/popup_daily_mission.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/log_capture.hpp"
#include "services/game_notifications_manager.hpp"
#include "src/ui/daily_screens_fixture.hpp"
#include "tests/src/services/recording_notifications.hpp"
#include "ui/mission_cell_view.hpp"

namespace game::test {

namespace {

using Type = DailyQuestData::DailyQuestType;

// Builds a table row from its rule and reward alone; progress is not set here. Give the rows of
// one table different types, because the stored count and claimed flag are keyed by type.
DailyQuestData Row(Type type, int target, ItemID reward, int count) {
  DailyQuestData row;
  row.type = type;
  row.targetCount = target;
  row.rewardID = reward;
  row.rewardCount = count;
  return row;
}


}  // namespace

// Today's four missions, table rows 0 to 3, with a day of countdown left.
class UiPopupDailyMission : public DailyScreens {
 protected:
  UiPopupDailyMission() {
    // Indexes of table rows, each closed by a semicolon. Listing them in table order makes mission
    // k and cell k the same as row k, which the tests rely on.
    engine::DeviceStore::Get().SetString(DailyQuestManager::kSelectionKey, "0;1;2;3;");
    DailyQuestDataManager table;
    // The first mission counts the other three, hence its target of 3. The last one pays an
    // outfit, to cover a reward that is not a currency.
    table.dailyQuestDatas = {Row(Type::Complete_All_Missions, 3, ItemID::GEM, 10),
                             Row(Type::Kill_Enemies, 10, ItemID::COIN, 150),
                             Row(Type::Complete_Levels, 3, ItemID::COIN, 100),
                             Row(Type::Score_Headshots, 5, ItemID::OUTFIT_CLASSIC_KANA, 1)};
    missions()->SetDailyQuestDataManager(table);
    missions()->ResetDailyQuest();
    StartOn(3, true);
  }
  static DailyQuestManager* missions() { return DailyQuestManager::Instance(); }
  // Looks the mission up in the current list at each call, so it follows a change of day; don't
  // keep the reference across one. Row must be within the list.
  DailyQuestData& Mission(int row) { return *(*missions()->currentQuestData)[static_cast<std::size_t>(row)]; }
  PopupDailyMission* Open() {
    popups()->OpenPopup(PopupID::PopupDailyMission);
    Seconds(0.5f);
    return Get<PopupDailyMission>(PopupID::PopupDailyMission);
  }
  // Needs the popup to exist, since the result of Get is dereferenced unchecked.
  MissionCellView& Cell(int k) { return *Get<PopupDailyMission>(PopupID::PopupDailyMission)->missionCellViews[k]; }
  CustomSchedule& Day() { return *CurrentUser::main()->dailyMissionSchedule; }
};

TEST_F(UiPopupDailyMission, ACellShowsItsMissionInProgressCompletedOrClaimed) {
  missions()->AchieveQuest(Type::Kill_Enemies, 4);   // in progress
  missions()->AchieveQuest(Type::Complete_Levels, 3);  // completed
  // Reaches its target of 5 first, because the claimed state under test is that of a completed
  // mission.
  missions()->AchieveQuest(Type::Score_Headshots, 5);
  Mission(3).SetIsClaimed(true);  // claimed
  Open();
  struct Case {
    int cell;
    const char* name;
    const char* progress;
    bool progressShown, claim, claimed;
  };
  // Cell 0 gets no progress directly: its 2/3 comes from the level and headshot missions having
  // reached their targets, while the kill mission stands at 4 of 10. Progress shows just while a
  // mission is unfinished, and gives way to the claim button or the tick.
  const Case cases[] = {{1, "Kill Enemies", "4/10", true, false, false},
                        {2, "Complete Levels", "3/3", false, true, false},
                        {3, "Score Headshots", "5/5", false, false, true},
                        {0, "Complete All Missions", "2/3", true, false, false}};
  for (const Case& c : cases) {
    MissionCellView& cell = Cell(c.cell);
    EXPECT_EQ(cell.txtMissionName->text(), c.name);
    EXPECT_EQ(cell.txtProgress->text(), c.progress) << c.name;
    EXPECT_EQ(Shown(cell.objProgress), c.progressShown) << c.name;
    EXPECT_EQ(Shown(cell.btnClaim), c.claim) << c.name;
    EXPECT_EQ(Shown(cell.objTick), c.claimed) << c.name;
    EXPECT_EQ(Shown(cell.objClaimedBG), c.claimed) << c.name;
  }
}

TEST_F(UiPopupDailyMission, ClaimingPaysTheRewardOnceInOneStoreWrite) {
  missions()->AchieveQuest(Type::Kill_Enemies, 10);
  Open();
  const int coins = Coins();
  // Taken after the progress and the opening, so the difference belongs to the claim alone.
  const std::uint64_t before = Writes();
  Press(*Cell(1).btnClaim);
  EXPECT_EQ(Writes(), before + 1) << "the claim took more than one write: a crash between them tears it";
  const engine::KeyValueStore disk = OnDisk();
  EXPECT_EQ(disk.GetInt(DailyQuestData::ClaimedKey(Type::Kill_Enemies), 0), 1);
  const std::unique_ptr<CurrentUser> saved = ProfileOnDisk();
  ASSERT_NE(saved, nullptr);
  // The flag and the 150 coins are both on disk after one write, so neither can be saved without
  // the other.
  EXPECT_EQ(saved->GetItem(ItemID::COIN), coins + 150);
  EXPECT_TRUE(Shown(Cell(1).objTick));
  EXPECT_TRUE(Shown(Cell(1).objClaimedBG));
  EXPECT_FALSE(Shown(Cell(1).btnClaim));

  // Calls the handler directly because the button is hidden by now; the handler itself has to
  // refuse a mission already claimed.
  Cell(1).OnClaim();
  Seconds(3.0f);  // the icons land
  EXPECT_EQ(Coins(), coins + 150) << "the reward was paid twice";
  // A claimed mission no longer counts as completed, and the all-missions row stands at 1 of 3, so
  // nothing is left to collect.
  EXPECT_FALSE(missions()->HasCompletedQuest());
}

TEST_F(UiPopupDailyMission, ARewardThatIsNotACurrencyGoesStraightToTheProfile) {
  missions()->AchieveQuest(Type::Score_Headshots, 5);
  Open();
  const int owned = CurrentUser::main()->GetItem(ItemID::OUTFIT_CLASSIC_KANA);
  Press(*Cell(3).btnClaim);
  // Checked with no wait after the press: the outfit must be credited at once, not when some icon
  // lands.
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::OUTFIT_CLASSIC_KANA), owned + 1);
  EXPECT_FALSE(IsOpen(PopupID::PopupWarning));
  // Unlike an outfit from the gift calendar, a mission's outfit is not announced.
  EXPECT_FALSE(IsOpen(PopupID::PopupNewOutfit));
}

TEST_F(UiPopupDailyMission, AClaimAtTheMomentTheDayEndsPaysNothingAndShowsTheNewMissions) {
  missions()->AchieveQuest(Type::Kill_Enemies, 10);
  Open();
  const int coins = Coins();
  ASSERT_TRUE(Shown(Cell(1).btnClaim));
  // The countdown runs out between the frame that drew the button and the tap on it.
  EndDay(Day());
  // No frame runs after the countdown ends, so the popup still holds the old missions and the
  // claim has to notice the new day by itself.
  Cell(1).OnClaim();
  EXPECT_EQ(Coins(), coins);
  // Read after the claim, so this looks at the list for the new day.
  EXPECT_FALSE(Mission(1).isClaimed());
  EXPECT_TRUE(Day().IsCountDown()) << "the new day's countdown did not start";
  for (int k = 0; k < 4; ++k) {
    // The new selection may fill fewer than four cells; unused ones are inactive and are skipped.
    if (!Cell(k).gameObject().activeSelf()) continue;
    EXPECT_FALSE(Shown(Cell(k).btnClaim)) << "cell " << k << " offers a claim on a mission of the day gone";
    EXPECT_EQ(Cell(k).data->completeCount(), 0) << "cell " << k;
  }
  // Gives any icons time to land, in case a refused claim still sent coins on their way.
  Seconds(3.0f);
  EXPECT_EQ(Coins(), coins);
}

TEST_F(UiPopupDailyMission, TheCountdownRunningOutWhileOpenReplacesTheMissions) {
  missions()->AchieveQuest(Type::Complete_Levels, 3);
  Open();
  ASSERT_TRUE(Shown(Cell(2).btnClaim));
  EndDay(Day());
  // One frame is enough for the open popup to notice the end of the day and swap its missions.
  Step();
  EXPECT_TRUE(Day().IsCountDown());
  EXPECT_FALSE(missions()->HasCompletedQuest());
  // The default of -1 tells a count reset to 0 from a key that is absent.
  EXPECT_EQ(engine::DeviceStore::Get().GetInt(DailyQuestData::CompleteCountKey(Type::Complete_Levels), -1), 0);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(Shown(Cell(k).btnClaim)) << "cell " << k;
  // The timer label must have been given a text other than three dots by the same frame.
  EXPECT_NE(Get<PopupDailyMission>(PopupID::PopupDailyMission)->txtMissionTimer->text(), "...");
}

TEST_F(UiPopupDailyMission, OpeningOnANewDayStartsItAndAnOpenDayIsKept) {
  missions()->AchieveQuest(Type::Kill_Enemies, 6);
  Open();
  // Opening must not restart a day that is still running: 6 of 10 kills survive.
  EXPECT_EQ(Mission(1).completeCount(), 6) << "a day still running was replaced";
  Back();
  Seconds(1.0f);

  EndDay(Day());
  // Created before the popup opens, because starting the new day is what schedules the reminders.
  RecordingNotifications reminders;
  const DateTime now = DateTime::FromCivil(2027, 3, 1, 10);
  // A fixed clock makes the delivery times exact. From 10:00 on 1 March, the restart notice is due
  // at 10:00 on 2 March and the warning an hour earlier, at 09:00.
  GameNotificationsManager::SetClock([now] { return now; });
  engine::LogCapture capture;
  Open();
  EXPECT_TRUE(capture.Contains("daily missions: a new day of missions"));
  struct Reminder {
    const char* body;
    Ticks after;
  };
  for (const Reminder& r : {Reminder{"Mission has been restart, are you ready to complete?", std::chrono::days(1)},
                            Reminder{"The mission is about to restart quickly complete to receive attractive rewards!",
                                     std::chrono::hours(23)}}) {
    // Reminders are looked up by an id derived from their body text, so changing a text here or in
    // the code breaks the match.
    const engine::Notification* n = reminders.Find(GameNotificationsManager::TextId(r.body));
    ASSERT_NE(n, nullptr) << r.body;
    EXPECT_EQ(n->title, "Daily Mission");
    EXPECT_EQ(n->deliveryTime, GameNotificationsManager::WallClock(now + r.after)) << r.body;
  }
  const auto& pending = reminders.schedule.pending();
  // Counts by title as well, so that a duplicate or leftover mission reminder is caught even
  // though both expected ones were found.
  EXPECT_EQ(std::count_if(pending.begin(), pending.end(),
                          [](const engine::Notification& n) { return n.title == "Daily Mission"; }),
            2);
  EXPECT_TRUE(Day().IsCountDown());
  EXPECT_EQ(engine::DeviceStore::Get().GetInt(DailyQuestData::CompleteCountKey(Type::Kill_Enemies), -1), 0);
  // The new day's choice must be stored, or a later load would have no selection to read.
  EXPECT_FALSE(engine::DeviceStore::Get().GetString(DailyQuestManager::kSelectionKey).empty());
}

TEST_F(UiPopupDailyMission, ADamagedMissionStateInTheStoreShowsWhatCanBeRead) {
  // A selection with junk, an index past the table and an empty piece; a count stored as text.
  engine::DeviceStore::Get().SetString(DailyQuestManager::kSelectionKey, "x;99;-1;;1;");
  engine::DeviceStore::Get().SetString(DailyQuestData::CompleteCountKey(Type::Kill_Enemies), "many");
  // The fixture has already loaded a sound list, so the damaged values take effect only once the
  // list is built again from the store.
  missions()->currentQuestData = missions()->LoadQuest();
  Open();
  EXPECT_EQ(Cell(0).txtMissionName->text(), "Complete All Missions");  // "x" reads as row 0
  EXPECT_EQ(Cell(1).txtMissionName->text(), "Kill Enemies");
  // The count stored as text reads as 0, while the target of 10 still comes from the table.
  EXPECT_EQ(Cell(1).txtProgress->text(), "0/10");
  // Of the five pieces, 99, -1 and the empty one are dropped. The two that remain fill cells 0 and
  // 1, and the other cells are switched off.
  EXPECT_FALSE(Cell(2).gameObject().activeSelf());
  EXPECT_FALSE(Cell(3).gameObject().activeSelf());
  // Ten kills on top of the unreadable count reach the target exactly, showing that the mission
  // can still be played and claimed.
  missions()->AchieveQuest(Type::Kill_Enemies, 10);
  Back();
  Seconds(1.0f);
  // Reopened so that the cell is drawn again with the finished mission and offers its claim
  // button.
  Open();
  Press(*Cell(1).btnClaim);
  EXPECT_TRUE(Mission(1).isClaimed());
}

}  // namespace game::test
