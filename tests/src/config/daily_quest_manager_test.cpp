/*
 * Drives the daily mission service through loading, progress, completion and the draw of a new
 * day, and reads the outcome from the mission rows, the key-value store and the analytics events.
 * A day's selection is stored as table indexes, each followed by a semicolon, while progress and
 * completion are stored under keys built from the mission type. The tests therefore set up the
 * live profile and the stored selection first and ask for the service afterwards, since it loads
 * or draws its missions as it starts.
 */
#include "config/daily_quest_manager.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/platform/log_capture.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using Type = DailyQuestData::DailyQuestType;
using Parameters = FirebaseAnalyticsManager::Parameters;

// Runs on the fixture content: missions open at level 3; the table (by index) is
// 0 Kill_Enemies/10, 1 Complete_All_Missions/3, 2 Score_Headshots/5, 3 Kill_Enemies/40 (level 1),
// 4 Kill_Bosses/1, 5 Fire_Bullets/50 (level 6).
class ConfigDailyQuest : public test::ConfigFixture {
 protected:
  // The folder is chosen in the base constructor, so it is in place before a test body first asks
  // for the service.
  ConfigDailyQuest() : ConfigFixture(FixtureContent()) {}

  // The service with `selection` stored as today's missions before it starts.
  DailyQuestManager& StartWith(const std::string& selection) {
    // Without a stored selection the service would draw missions at random as it starts, and the
    // tests could not rely on given rows.
    Store().SetString(DailyQuestManager::kSelectionKey, selection);
    return *DailyQuestManager::Instance();
  }
  static std::vector<std::int32_t> Indexes(const DailyQuestManager& m) {
    std::vector<std::int32_t> out;
    // No selection and an empty selection both give an empty result; a test that must tell them
    // apart has to look at currentQuestData itself.
    if (m.currentQuestData)
      for (const DailyQuestData* q : *m.currentQuestData) out.push_back(m.IndexOf(*q));
    return out;
  }
  // Returns copies in the order of sending, so a result taken earlier is not changed by events
  // sent later.
  static std::vector<FirebaseAnalyticsManager::SentEvent> Events(const std::string& name) {
    std::vector<FirebaseAnalyticsManager::SentEvent> out;
    for (const auto& e : FirebaseAnalyticsManager::Instance()->sentEvents())
      if (e.name == name) out.push_back(e);
    return out;
  }
};

TEST_F(ConfigDailyQuest, StoredSelectionLoadsByIndex) {
  struct Case {
    const char* stored;
    bool loaded;
    std::vector<std::int32_t> rows;
  };
  // The order of the text is kept, and an empty piece is skipped: "2;;5;" gives rows 2 and 5, not
  // a row 0 in between.
  const Case cases[] = {
      {"2;;5;", true, {2, 5}}, {"1;0;3;2;", true, {1, 0, 3, 2}},
      {"x;2;", true, {0, 2}},  // a piece that is no number reads as row 0
      {"9;-1;4;", true, {4}},  // indexes outside the table are skipped
      {";;", true, {}},        // stored but holding nothing
  };
  LiveProfileAtLevel(3);
  DailyQuestManager& missions = StartWith("1;");
  for (const Case& c : cases) {
    Store().SetString(DailyQuestManager::kSelectionKey, c.stored);
    const auto loaded = missions.LoadQuest();
    // Fatal, because the loop below dereferences `loaded`.
    ASSERT_EQ(loaded.has_value(), c.loaded) << c.stored;
    std::vector<std::int32_t> rows;
    for (const DailyQuestData* q : *loaded) rows.push_back(missions.IndexOf(*q));
    EXPECT_EQ(rows, c.rows) << c.stored;
  }
  // A missing key gives no value at all, unlike the stored ";;" above, which gives an empty list.
  Store().DeleteKey(DailyQuestManager::kSelectionKey);
  EXPECT_FALSE(missions.LoadQuest().has_value());
}

TEST_F(ConfigDailyQuest, StartKeepsAStoredSelection) {
  LiveProfileAtLevel(3);
  DailyQuestManager& missions = StartWith("2;;5;");
  EXPECT_EQ(Indexes(missions), (std::vector<std::int32_t>{2, 5}));
  // A selection taken from the store is not announced again; the add events belong to a fresh
  // draw.
  EXPECT_TRUE(Events("dailyQuestAdd").empty());
}

TEST_F(ConfigDailyQuest, KillCompletesTheMissionOnceAndCountsItForAllMissions) {
  LiveProfileAtLevel(3);
  DailyQuestManager& missions = StartWith("1;0;2;");
  // Positions follow the stored text "1;0;2;": Complete_All_Missions is at position 0 and the
  // Kill_Enemies row with target 10 at position 1.
  DailyQuestData& kills = *(*missions.currentQuestData)[1];
  DailyQuestData& all = *(*missions.currentQuestData)[0];
  missions.AchieveQuest(Type::Kill_Enemies, 9);
  EXPECT_EQ(kills.completeCount(), 9);
  EXPECT_FALSE(kills.isCompleted());
  EXPECT_EQ(all.completeCount(), 0);
  EXPECT_FALSE(missions.HasCompletedQuest());

  // 9 + 1 reaches the target of 10, which sets the completed flag and adds one to
  // Complete_All_Missions.
  missions.AchieveQuest(Type::Kill_Enemies, 1);
  EXPECT_EQ(Store().GetInt("DailyQuestKill_Enemies"), 10);
  EXPECT_EQ(Store().GetInt("isCompletedDailyQuestKill_Enemies"), 1);
  EXPECT_EQ(all.completeCount(), 1);
  EXPECT_TRUE(missions.HasCompletedQuest());
  const auto completed = Events("dailyQuestCompleted");
  ASSERT_EQ(completed.size(), 1u);
  // The questID is the row's index in the table, 0, and not its position in today's list, which is
  // 1.
  EXPECT_EQ(completed[0].parameters, (Parameters{{"questType", "normal"}, {"questID", "0"}}));

  // A revived enemy takes its kill back, but a completed mission keeps its count.
  missions.AchieveQuest(Type::Kill_Enemies, -1);
  // Were the count still open, it would now stand at 10 - 1 + 5 = 14 and the completion might be
  // reported again.
  missions.AchieveQuest(Type::Kill_Enemies, 5);
  EXPECT_EQ(kills.completeCount(), 10);
  EXPECT_EQ(all.completeCount(), 1);
  EXPECT_EQ(Events("dailyQuestCompleted").size(), 1u);

  kills.SetIsClaimed(true);
  // A claimed mission no longer counts as waiting, and Complete_All_Missions is only at 1 of 3.
  EXPECT_FALSE(missions.HasCompletedQuest());
}

TEST_F(ConfigDailyQuest, AllMissionsCompletesFromTheOthersAndLogsItsOwnIndex) {
  LiveProfileAtLevel(3);
  DailyQuestManager& missions = StartWith("1;0;2;");
  missions.AchieveQuest(Type::Complete_All_Missions, 2);  // as if two others had completed
  // Five headshots meet that row's target, and its report lifts Complete_All_Missions from 2 to 3,
  // so one call completes two missions.
  missions.AchieveQuest(Type::Score_Headshots, 5);
  const DailyQuestData& all = *(*missions.currentQuestData)[0];
  EXPECT_TRUE(all.isCompleted());
  EXPECT_EQ(all.completeCount(), 3);
  const auto completed = Events("dailyQuestCompleted");
  ASSERT_EQ(completed.size(), 2u);
  // Score_Headshots reports to Complete_All_Missions before logging, so the row it completes logs first.
  EXPECT_EQ(completed[0].parameters[1].second, "1");
  EXPECT_EQ(completed[1].parameters[1].second, "2");
}

TEST_F(ConfigDailyQuest, ProgressIsIgnoredWhileMissionsAreLockedOrNotToday) {
  LiveProfileAtLevel(2);
  DailyQuestManager& missions = StartWith("1;0;2;");
  missions.AchieveQuest(Type::Kill_Enemies, 3);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(Store().GetInt("DailyQuestKill_Enemies", -1), -1) << "locked: nothing written";
  // The running service follows the profile's level; it needs no restart to open the missions.
  SetLevel(3);
  missions.AchieveQuest(Type::Kill_Bosses, 1);  // not one of today's missions
  EXPECT_FALSE(Store().HasKey("DailyQuestKill_Bosses"));
  missions.AchieveQuest(Type::Kill_Enemies, 3);
  EXPECT_EQ(Store().GetInt("DailyQuestKill_Enemies"), 3);
}

TEST_F(ConfigDailyQuest, NewDayResetsEveryMissionAndStoresTheDraw) {
  LiveProfileAtLevel(6);
  DailyQuestManager& missions = StartWith("1;0;");
  // Leaves a finished and claimed mission behind, so that the reset below has something to clear.
  missions.AchieveQuest(Type::Kill_Enemies, 10);
  (*missions.currentQuestData)[1]->SetIsClaimed(true);
  ASSERT_EQ(Store().GetInt("DailyQuestKill_Enemies"), 10);

  // The checks hold for whatever rows are drawn; the seeds only vary the draw and make a failure
  // repeatable.
  for (std::uint64_t seed = 1; seed <= 15; ++seed) {
    engine::Random::InitState(seed);
    // Events pile up over the rounds, so each round looks only at those sent after this point.
    const std::size_t eventsBefore = Events("dailyQuestAdd").size();
    missions.InitNewQuest();
    const std::vector<std::int32_t> rows = Indexes(missions);
    ASSERT_EQ(rows.size(), 4u) << "seed " << seed;
    EXPECT_EQ(rows[0], 1) << "Complete_All_Missions always comes first";
    std::set<Type> types;
    std::string stored;
    for (const DailyQuestData* q : *missions.currentQuestData) {
      types.insert(q->type);
      // Rebuilds the text the service should have stored: rows 1, 0, 2 and 5 would give
      // "1;0;2;5;".
      stored += std::to_string(missions.IndexOf(*q)) + ";";
      EXPECT_EQ(q->completeCount(), 0);
      EXPECT_FALSE(q->isCompleted());
      EXPECT_FALSE(q->isClaimed());
    }
    // The table has two Kill_Enemies rows, 0 and 3, and a day may hold only one of them.
    EXPECT_EQ(types.size(), 4u) << "one mission per type";
    EXPECT_EQ(Store().GetString(DailyQuestManager::kSelectionKey), stored);
    const auto added = Events("dailyQuestAdd");
    // One event for each drawn mission. Here questID is the position in the day's list, 0 to 3,
    // unlike the table index that the completed event carries.
    ASSERT_EQ(added.size(), eventsBefore + 4);
    for (std::size_t p = 0; p < 4; ++p)
      EXPECT_EQ(added[eventsBefore + p].parameters,
                (Parameters{{"questType", "normal"}, {"questID", std::to_string(p)}}));
  }
}

TEST_F(ConfigDailyQuest, FewUnlockedTypesGiveAShorterDay) {
  LiveProfileAtLevel(1);  // only Kill_Enemies and Score_Headshots besides Complete_All_Missions
  // With no key stored, the service has to draw a selection when Instance() starts it.
  Store().DeleteKey(DailyQuestManager::kSelectionKey);
  DailyQuestManager& missions = *DailyQuestManager::Instance();
  ASSERT_TRUE(missions.currentQuestData.has_value());
  std::set<Type> types;
  for (const DailyQuestData* q : *missions.currentQuestData) types.insert(q->type);
  EXPECT_EQ(types, (std::set<Type>{Type::Complete_All_Missions, Type::Kill_Enemies, Type::Score_Headshots}));
  // Compared with the set of types above, a size of 3 shows that no type was drawn twice to fill
  // the day.
  EXPECT_EQ(missions.currentQuestData->size(), 3u);
}

TEST_F(ConfigDailyQuest, NoUnlockedRowLeavesTheStoredSelection) {
  LiveProfileAtLevel(1);
  DailyQuestManager& missions = StartWith("1;0;");
  DailyQuestDataManager late;
  DailyQuestData boss;
  boss.type = Type::Kill_Bosses;
  // Above the profile's level 1, so the only row of the replacement table is locked.
  boss.unlockLevel = 6;
  late.dailyQuestDatas = {boss};
  missions.SetDailyQuestDataManager(late);
  engine::LogCapture capture;
  EXPECT_FALSE(missions.SelectRandomQuest().has_value());
  EXPECT_TRUE(capture.Contains("Khong co daily quest nao duoc unlock"));
  // The failed draw must not overwrite the stored day, even though the table has changed.
  EXPECT_EQ(Store().GetString(DailyQuestManager::kSelectionKey), "1;0;");
}

TEST_F(ConfigDailyQuest, TableWithoutAllMissionsRowStartsTheListEmpty) {
  LiveProfileAtLevel(6);
  DailyQuestManager& missions = StartWith("0;");
  // A copy, so erasing rows has no effect on the service until the table is handed back.
  DailyQuestDataManager table = missions.dailyQuestDataManager();
  std::erase_if(table.dailyQuestDatas, [](const DailyQuestData& q) { return q.type == Type::Complete_All_Missions; });
  missions.SetDailyQuestDataManager(table);
  const auto drawn = missions.SelectRandomQuest();
  ASSERT_TRUE(drawn.has_value());
  // The place of the missing row goes to an ordinary mission. Four other types remain in the
  // fixture table, just enough for a full day.
  EXPECT_EQ(drawn->size(), 4u);
  for (const DailyQuestData* q : *drawn) EXPECT_NE(q->type, Type::Complete_All_Missions);
}

TEST_F(ConfigDailyQuest, ProgressSaturatesAtTheEndsOfItsRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t stored;
    std::int32_t add;
    std::int32_t after;
  };
  // The stored count stops at the limit instead of wrapping: kMax - 5 plus 1000 stays at kMax, and
  // kMin + 5 minus 1000 stays at kMin.
  const Case cases[] = {
      {kMax - 5, 1000, kMax},
      {kMax, kMax, kMax},
      {kMin + 5, -1000, kMin},
      {kMin, kMin, kMin},
      {-3, 2, -1},  // inside the range nothing changes
  };
  LiveProfileAtLevel(3);
  DailyQuestManager& missions = StartWith("0;");
  for (const Case& c : cases) {
    Store().SetInt("DailyQuestKill_Enemies", c.stored);
    // A count of kMax is past the target of 10 and completes the mission, after which progress is
    // ignored; the flag must be cleared for the next case to count.
    Store().SetInt("isCompletedDailyQuestKill_Enemies", 0);
    missions.AchieveQuest(Type::Kill_Enemies, c.add);
    EXPECT_EQ(Store().GetInt("DailyQuestKill_Enemies"), c.after) << c.stored << " + " << c.add;
  }
}

TEST_F(ConfigDailyQuest, RowsOfOneTypeShareTheirStoredProgress) {
  LiveProfileAtLevel(3);
  DailyQuestManager& missions = StartWith("0;");
  // Rows 0 and 3 are both Kill_Enemies, but only row 0 is among today's missions.
  const DailyQuestData& short10 = missions.dailyQuestDataManager().dailyQuestDatas[0];
  const DailyQuestData& long40 = missions.dailyQuestDataManager().dailyQuestDatas[3];
  missions.AchieveQuest(Type::Kill_Enemies, 7);
  // Row 3 shows the 7 kills as well, because the count is kept by type and not by row.
  EXPECT_EQ(long40.completeCount(), 7);
  EXPECT_EQ(short10.name(), "Kill Enemies");
  EXPECT_EQ(missions.GetQuestData(Type::Kill_Enemies), &short10);
  // The fixture table has no Earn_Coin row, and the lookup answers that with null.
  EXPECT_EQ(missions.GetQuestData(Type::Earn_Coin), nullptr);
}

}  // namespace
}  // namespace game
