/*
 * Checks the component that brings the player's profile to life: it reads the starting inventory
 * from a JSON content file or takes it as an argument, makes the stored profile the live one and
 * starts the clock. One fixture points the content directory at test data and covers parsing and
 * its error messages. The other passes the items in directly and covers creation, scene loads,
 * clearing and unlocking levels. Results are read from the live CurrentUser, the device store and
 * the clock's task list, which are shared by the whole process and cleared by the base fixture
 * around each test.
 */
#include "profile/profile_assistant.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/ui/label.hpp"
#include "profile/current_user.hpp"
#include "profile/item_counter.hpp"
#include "profile/true_time.hpp"
#include "profile/user_utils.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

// The amounts are what later tests expect to read back, such as 500 coins on a first start and 10
// gems after ClearData.
const std::vector<InitialItem> kStarting = {
    {ItemID::COIN, 500}, {ItemID::GEM, 10}, {ItemID::OUTFIT_CLASSIC_WARRIOR, 1}, {ItemID::WEAPON_SINGLE_STEEL_BOW, 1}};

class ProfileAssistantTest : public test::ProfileFixture {
 protected:
  // Passing the items in keeps these tests independent of the content directory. Creating the
  // component without an argument, as the content tests do, reads the file instead.
  ProfileAssistant* Create(std::vector<InitialItem> items = kStarting) {
    return engine::GameObject::Create("profile")->AddComponent<ProfileAssistant>(std::move(items));
  }
};

class ProfileAssistantContent : public test::ProfileFixture {
 protected:
  // EXPECT is used because a constructor cannot contain a fatal assertion.
  ProfileAssistantContent() { EXPECT_TRUE(engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error)); }
  // Some tests point the content directory at a temporary folder. The setting outlives the
  // fixture, so it is put back here for the tests that follow.
  ~ProfileAssistantContent() override { engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error); }

  // The faults of reading `text`, one per line.
  std::string Parse(const char* text) {
    // ParseFirstStartInventory gets only the document, so its faults come back through this list,
    // which the reader was given. The list and the reader must therefore outlive the document.
    std::vector<std::string> faults;
    engine::JsonReader reader(faults);
    const std::optional<engine::JsonValue> doc = reader.Parse(text, "x.json");
    // The text has to be well-formed JSON: this helper is for faults in the content, and syntax
    // errors are tested through a real file further down.
    EXPECT_TRUE(doc) << text;
    if (doc) EXPECT_EQ(ProfileAssistant::ParseFirstStartInventory(*doc), std::nullopt) << text;
    std::string lines;
    for (const std::string& fault : faults) lines += fault + "\n";
    return lines;
  }

  std::string error;
};

TEST_F(ProfileAssistantContent, TheShippedStartingInventory) {
  std::vector<std::string> faults;
  const auto items = ProfileAssistant::LoadFirstStartInventory(faults);
  ASSERT_TRUE(items) << faults.front();
  // Returns nullopt for an item that is not listed, which keeps it apart from an item listed with
  // a count of 0.
  auto count = [&](ItemID id) -> std::optional<int> {
    for (const auto& item : *items)
      if (item.type == id) return item.initialCount;
    return std::nullopt;
  };
  // Coins and gems need only be present and above zero, so their amounts can be tuned without
  // touching this test. The outfit and the bow must be there exactly once.
  EXPECT_GT(count(ItemID::COIN).value_or(0), 0);
  EXPECT_GT(count(ItemID::GEM).value_or(0), 0);
  EXPECT_EQ(count(ItemID::OUTFIT_CLASSIC_WARRIOR), 1);
  EXPECT_EQ(count(ItemID::WEAPON_SINGLE_STEEL_BOW), 1);
}

TEST_F(ProfileAssistantContent, TypesByNameOrValue) {
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const auto doc = reader.Parse(
      R"({"firstStartInventory": [{"type": "GEM", "initialCount": 4}, {"type": 301, "initialCount": 1}]})", "x.json");
  ASSERT_TRUE(doc);
  const auto items = ProfileAssistant::ParseFirstStartInventory(*doc);
  ASSERT_TRUE(items) << faults.front();
  // The number 301 and the name WEAPON_SINGLE_IRON_BOW mean the same item. The vectors are
  // compared in order, so the file's order must be kept as well.
  EXPECT_EQ(*items, (std::vector<InitialItem>{{ItemID::GEM, 4}, {ItemID::WEAPON_SINGLE_IRON_BOW, 1}}));
}

TEST_F(ProfileAssistantContent, ErrorsNameTheFileTheFieldAndTheProblem) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each message names the file, the path to the field and the problem. A count may run from 0 to
  // 2147483647, the largest 32-bit int, so 2147483648 is the first value too large. A repeated
  // item is reported at the later entry, [1], and points back to the earlier one, [0].
  const std::vector<Case> cases = {
      {R"([])", "x.json: (top level): must be an object"},
      {R"({})", "x.json: firstStartInventory: missing"},
      {R"({"firstStartInventory": 3})", "x.json: firstStartInventory: must be an array"},
      {R"({"firstStartInventory": [7]})", "x.json: firstStartInventory[0]: must be an object"},
      {R"({"firstStartInventory": [{"initialCount": 1}]})", "x.json: firstStartInventory[0].type: missing"},
      {R"({"firstStartInventory": [{"type": "COINS", "initialCount": 1}]})",
       "x.json: firstStartInventory[0].type: \"COINS\" is not an item name"},
      {R"({"firstStartInventory": [{"type": 3, "initialCount": 1}]})",
       "x.json: firstStartInventory[0].type: 3 is not an item value"},
      {R"({"firstStartInventory": [{"type": "GEM"}]})", "x.json: firstStartInventory[0].initialCount: missing"},
      {R"({"firstStartInventory": [{"type": "GEM", "initialCount": "5"}]})",
       "x.json: firstStartInventory[0].initialCount: must be a whole number"},
      {R"({"firstStartInventory": [{"type": "GEM", "initialCount": 1.5}]})",
       "x.json: firstStartInventory[0].initialCount: must be a whole number"},
      {R"({"firstStartInventory": [{"type": "GEM", "initialCount": -1}]})",
       "x.json: firstStartInventory[0].initialCount: must be between 0 and 2147483647, not -1"},
      {R"({"firstStartInventory": [{"type": "GEM", "initialCount": 2147483648}]})",
       "x.json: firstStartInventory[0].initialCount: must be between 0 and 2147483647, not 2147483648"},
      {R"({"firstStartInventory": [{"type": "GEM", "initialCount": 1}, {"type": "GEM", "initialCount": 2}]})",
       "x.json: firstStartInventory[1].type: GEM is listed already at firstStartInventory[0]"},
      {R"({"firstStartInventory": [{"type": "GEM", "initialCount": 1, "count": 2}]})",
       "x.json: firstStartInventory[0].count: unknown field"},
  };
  // Only the start of the joined faults is compared, so the expected fault must come first, while
  // further ones may follow. The second Parse runs only when a case fails, to show what was
  // reported.
  for (const Case& c : cases) EXPECT_EQ(Parse(c.json).rfind(c.message, 0), 0u) << c.json << " -> " << Parse(c.json);
}

TEST_F(ProfileAssistantContent, ABadFileIsLoggedAndLeavesTheStartingInventoryEmpty) {
  engine::test::TempDir dir;
  // The value after "initialCount" is missing, so the file fails as JSON before any field is
  // looked at.
  dir.Write("ConfigData/ProfileAssistant.json", R"({"firstStartInventory": [{"type": "COIN", "initialCount": }]})");
  ASSERT_TRUE(engine::ContentDirectory::Set(dir.Path(), error));
  // The capture has to be in place before the component is created, because the file is read and
  // its faults are logged during creation.
  engine::LogCapture capture;
  ProfileAssistant* assistant = engine::GameObject::Create("p")->AddComponent<ProfileAssistant>();
  EXPECT_TRUE(assistant->firstStartInventory.empty());
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "ProfileAssistant.json: line 1"));
  // A bad content file must not stop the game from starting: there is still a live profile, and
  // its items read 0.
  EXPECT_NE(CurrentUser::main(), nullptr);
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::COIN), 0);
}

TEST_F(ProfileAssistantContent, AMissingFileIsLoggedToo) {
  engine::test::TempDir dir;
  ASSERT_TRUE(engine::ContentDirectory::Set(dir.Path(), error));
  engine::LogCapture capture;
  engine::GameObject::Create("p")->AddComponent<ProfileAssistant>();
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "ProfileAssistant.json: file is missing"));
}

TEST_F(ProfileAssistantTest, CreationLoadsTheProfileMakesItLiveAndStartsTheClock) {
  // Stored before the component exists, with 77 coins against the 500 in kStarting: a stored count
  // must win over the starting one.
  CurrentUser stored;
  stored.inventory[ItemID::COIN] = 77;
  UserUtils::WriteProfileOnDevice(stored);
  ProfileAssistant* assistant = Create();
  EXPECT_EQ(ProfileAssistant::main(), assistant);
  EXPECT_EQ(ProfileAssistant::Ensure(), assistant);
  ASSERT_NE(CurrentUser::main(), nullptr);
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::COIN), 77);
  EXPECT_TRUE(TrueTime::IsKnown());
  // The two tasks are the countdowns that the profile registers with the clock when it is loaded.
  EXPECT_EQ(TrueTime::tasks().size(), 2u);
}

TEST_F(ProfileAssistantTest, SurvivesSceneLoads) {
  engine.world().RegisterScene("Next", [] {});
  ProfileAssistant* assistant = Create();
  engine.world().LoadScene("Next");
  Steps(2);
  EXPECT_EQ(ProfileAssistant::main(), assistant);
}

TEST_F(ProfileAssistantTest, ASecondOneStaysIdle) {
  ProfileAssistant* first = Create();
  CurrentUser* live = CurrentUser::main();
  engine::LogCapture capture;
  // The empty list would show up as missing starting items if the second component replaced the
  // first one's profile.
  Create({});
  EXPECT_EQ(ProfileAssistant::main(), first);
  EXPECT_EQ(CurrentUser::main(), live);
  EXPECT_TRUE(capture.Contains("stays idle"));
}

TEST_F(ProfileAssistantTest, FirstStartReadsStartingCountsWithoutWriting) {
  Create();
  CurrentUser& user = *CurrentUser::main();
  // Taken before any item is read, so the comparison further down shows that reading does not
  // save.
  const std::string stored = Store().GetString(UserUtils::kProfileKey);
  EXPECT_EQ(user[ItemID::COIN], 500);
  // Reading the coins has put the starting count into the inventory in memory, although nothing
  // has been written to the store yet.
  EXPECT_EQ(user.inventory.at(ItemID::COIN), 500);
  EXPECT_EQ(user[ItemID::WEAPON_SINGLE_STEEL_BOW], 1);
  EXPECT_EQ(Store().GetString(UserUtils::kProfileKey), stored);
  EXPECT_EQ(stored.find(R"(item="0")"), std::string::npos);
  // Items without a starting entry read 0 and are not stored.
  EXPECT_EQ(user[ItemID::DAY], 0);
  EXPECT_EQ(user.inventory.count(ItemID::DAY), 0u);
  // The first later save writes the starting counts too.
  user[ItemID::GEM] = 11;
  const std::string saved = Store().GetString(UserUtils::kProfileKey);
  EXPECT_NE(saved.find(R"(<item item="0" count="500"/>)"), std::string::npos);
  EXPECT_NE(saved.find(R"(<item item="1" count="11"/>)"), std::string::npos);
}

TEST_F(ProfileAssistantTest, TheFirstStartingEntryOfAnItemWins) {
  // A list passed in directly may repeat an item, and the first entry counts: 3 gems, not 9 or 12.
  // In the content file the same repetition is an error.
  Create({{ItemID::GEM, 3}, {ItemID::GEM, 9}});
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::GEM), 3);
}

TEST_F(ProfileAssistantTest, ClearDataRemovesTheProfileAndStartsAFreshOne) {
  ProfileAssistant* assistant = Create();
  CurrentUser::main()->SetItem(ItemID::GEM, 99);
  // A key that does not belong to the profile, to show that ClearData removes the profile and not
  // the whole store.
  Store().SetInt("showui", 1);
  assistant->ClearData();
  ASSERT_NE(CurrentUser::main(), nullptr);
  // Checked before GetItem, because reading an item can add its starting count to the inventory.
  // The 99 gems are gone, and the 10 read next come from the starting list.
  EXPECT_EQ(CurrentUser::main()->inventory.count(ItemID::GEM), 0u);
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::GEM), 10);
  EXPECT_TRUE(Store().HasKey("showui"));
  // The fresh profile registered its countdowns, and the daily one saved it.
  ASSERT_EQ(TrueTime::tasks().size(), 2u);
  // Compares the objects, not their ids: the clock must hold the new profile's countdown and not
  // the one of the profile just thrown away.
  EXPECT_EQ(TrueTime::tasks()[1], CurrentUser::main()->dailyMissionSchedule);
  EXPECT_EQ(Store().GetString(UserUtils::kProfileKey).find(R"(item="1")"), std::string::npos);
}

// Only a stored 1 counts as rated; a missing key and any other number, here 2, read as false. The
// fallback of -1 in the last checks tells a stored 0 from a key that was not written.
TEST_F(ProfileAssistantTest, IsRatedGame) {
  ProfileAssistant* assistant = Create();
  EXPECT_FALSE(assistant->IsRatedGame());
  Store().SetInt("IsRatedGame", 2);
  EXPECT_FALSE(assistant->IsRatedGame());
  Store().SetInt("IsRatedGame", 1);
  EXPECT_TRUE(assistant->IsRatedGame());
  assistant->SetIsRatedGame(false);
  EXPECT_EQ(Store().GetInt("IsRatedGame", -1), 0);
  assistant->SetIsRatedGame(true);
  EXPECT_EQ(Store().GetInt("IsRatedGame", -1), 1);
}

TEST_F(ProfileAssistantTest, UnlockToLevel) {
  ProfileAssistant* assistant = Create();
  engine::GameObject* counter = engine::GameObject::Create("coins");
  auto* label = counter->AddComponent<engine::Label>();
  counter->AddComponent<ItemCounter>(ItemID::COIN);
  CurrentUser& user = *CurrentUser::main();
  // A session beyond the level asked for. Unlocking level 1 has to remove it, since a profile at
  // level 1 has no finished sessions.
  user.sessions[7] = LevelStatistic();
  assistant->UnlockToLevel(1);
  EXPECT_TRUE(user.sessions.empty());
  EXPECT_EQ(user.level(), 1);

  // A marker text: if unlocking made the coin counter write its label, the marker would be gone at
  // the end of the test.
  label->SetText("untouched");
  assistant->UnlockToLevel(5);
  // Unlocking level n leaves sessions 1 to n - 1 finished, so level 5 gives four of them, each
  // with one checkpoint of one and no failures.
  ASSERT_EQ(user.sessions.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(user.sessions.at(n).current_checkpoint, 1);
    EXPECT_EQ(user.sessions.at(n).total_checkpoint, 1);
    EXPECT_EQ(user.sessions.at(n).failedCount, 0);
  }
  EXPECT_EQ(user.level(), 5);
  const std::string stored = Store().GetString(UserUtils::kProfileKey);
  // The closing tag is part of the expected text, which shows that session 4 is the last one
  // stored.
  EXPECT_NE(stored.find(R"(<session level="4" current_checkpoint="1" total_checkpoint="1" failed="0"/></sessions>)"),
            std::string::npos);
  EXPECT_EQ(label->text(), "untouched");
}

}  // namespace
}  // namespace game
