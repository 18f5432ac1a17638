/*
 * Follows a player's profile from its defaults through its stored XML text and back, along with
 * what hangs on it: the two countdowns registered with TrueTime, item counts, owed rewards, the
 * coin mission and level records. The helpers Parse and WhyNot read text into a profile or into
 * the reason it was refused, and SmallProfile with kSmallProfileText is one profile in both forms,
 * so a change to either needs the other changed too. The main profile and the clock's task list
 * are static, and several tests depend on whether TrueTime::Ensure runs before or after a profile
 * is made or set.
 */
#include "profile/current_user.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "config/daily_quest_data.hpp"
#include "config/daily_quest_data_manager.hpp"
#include "config/daily_quest_manager.hpp"
#include "config/daily_quest_type.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_counter.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/true_time.hpp"
#include "profile/user_utils.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

using ProfileCurrentUser = test::ProfileFixture;
using std::chrono::days;

LevelStatistic Session(int current, int total, int failed) {
  LevelStatistic r;
  r.current_checkpoint = current;
  r.total_checkpoint = total;
  r.failedCount = failed;
  return r;
}

// Only malformed XML fails here. Deserialize answers a well-formed document that lacks required
// parts with a fresh profile, so the tests use the result without checking for null.
std::unique_ptr<CurrentUser> Parse(const std::string& xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  return CurrentUser::Deserialize(doc.document_element());
}

// Goes through TryDeserialize, which returns null and fills in the reason where Deserialize would
// quietly give a fresh profile.
std::string WhyNot(const std::string& xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  std::string why;
  EXPECT_EQ(CurrentUser::TryDeserialize(doc.document_element(), false, why), nullptr) << xml;
  return why;
}

// A small profile with every part set, and its exact stored text.
std::unique_ptr<CurrentUser> SmallProfile() {
  auto user = std::make_unique<CurrentUser>();
  user->lastSave = DateTime::FromCivil(2024, 3, 1, 12, 0, 0);
  user->name = "Ann & \"Bo\"";
  user->outfit = ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR;
  user->weapon = ItemID::WEAPON_SINGLE_IRON_BOW;
  user->dailyMissionSchedule->ExpiredTime = DateTime::FromCivil(2024, 3, 2, 12, 0, 0);
  // Gems go in before coins and level 2 before level 1, yet the stored text lists coins (item 0)
  // and level 1 first: entries are written in order of key, not of insertion.
  user->inventory[ItemID::GEM] = 3;
  user->inventory[ItemID::COIN] = 150;
  user->sessions[2] = Session(0, 3, 0);
  user->sessions[1] = Session(2, 2, 1);
  return user;
}

// The id and device come from the fixture's device, as SmallProfile sets neither. The two times
// differ by 864000000000, one day in ticks of 100 ns, just as the dates in SmallProfile do. The
// online reward has no expiry, so its element carries no time.
constexpr const char* kSmallProfileText =
    R"(<user lastSave="638448912000000000" id="0123456789abcdef0123456789abcdef" )"
    R"(device="0123456789abcdef0123456789abcdef" name="Ann &amp; &quot;Bo&quot;" facebookID="" outfit="11" weapon="301">)"
    R"(<onlineReward_Element/><dailyMission_Element time="638449776000000000"/>)"
    R"(<inventory><item item="0" count="150"/><item item="1" count="3"/></inventory>)"
    R"(<sessions><session level="1" current_checkpoint="2" total_checkpoint="2" failed="1"/>)"
    R"(<session level="2" current_checkpoint="0" total_checkpoint="3" failed="0"/></sessions></user>)";

// The least that is accepted: the four child elements must be there, though they may be empty,
// while every attribute may be left out.
constexpr const char* kMinimalText =
    R"(<user><onlineReward_Element/><dailyMission_Element/><inventory/><sessions/></user>)";

TEST_F(ProfileCurrentUser, FreshProfile) {
  const CurrentUser user;
  EXPECT_EQ(user.hardwareID, kDeviceId);
  EXPECT_EQ(user.userID, kDeviceId);
  EXPECT_TRUE(user.inventory.empty());
  EXPECT_TRUE(user.sessions.empty());
  // No level has been finished, so the profile stands at the first one.
  EXPECT_EQ(user.level(), 1);
  EXPECT_EQ(user.outfit, ItemID::OUTFIT_CLASSIC_WARRIOR);
  EXPECT_EQ(user.weapon, ItemID::WEAPON_SINGLE_STEEL_BOW);
  EXPECT_FALSE(user.lastSave.has_value());
  EXPECT_EQ(user.onlineRewardSchedule->uniqueID, "OnlineRewardSchedule");
  EXPECT_EQ(user.dailyMissionSchedule->uniqueID, "DailyMissionSchedule");
  EXPECT_EQ(user.onlineRewardSchedule->delay, Ticks(days(1)));
  EXPECT_EQ(user.dailyMissionSchedule->delay, Ticks(days(1)));
  // The schedule points back at the profile that owns it; this link has to be cut when the main
  // profile is replaced, as a test below checks.
  EXPECT_EQ(user.onlineRewardSchedule->user, &user);
  EXPECT_FALSE(user.onlineRewardSchedule->ExpiredTime.has_value());
  EXPECT_FALSE(user.dailyMissionSchedule->ExpiredTime.has_value());
}

TEST_F(ProfileCurrentUser, ConstructionDoesNotRegisterButSettingMainDoes) {
  // With the clock already there, a registration would show up in tasks() at once, so the empty
  // list below really means that the constructor registers nothing.
  TrueTime::Ensure();
  auto user = std::make_unique<CurrentUser>();
  EXPECT_TRUE(TrueTime::tasks().empty());
  // Taken before the move, which leaves user empty.
  CurrentUser* raw = user.get();
  CurrentUser::SetMain(std::move(user));
  EXPECT_EQ(CurrentUser::main(), raw);
  // An ASSERT, as the lines below index both entries.
  ASSERT_EQ(TrueTime::tasks().size(), 2u);
  EXPECT_EQ(TrueTime::tasks()[0], raw->onlineRewardSchedule);
  EXPECT_EQ(TrueTime::tasks()[1], raw->dailyMissionSchedule);
  // A fresh profile's daily-mission countdown starts at once and the profile is saved with it.
  EXPECT_EQ(raw->dailyMissionSchedule->ExpiredTime, TrueTime::Now() + days(1));
  EXPECT_NE(Store().GetString(UserUtils::kProfileKey).find("<dailyMission_Element time="), std::string::npos);
}

TEST_F(ProfileCurrentUser, ReplacingMainDetachesTheOldCountdowns) {
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  // This shared pointer keeps the old schedule alive once its profile has been replaced, so its
  // user can still be read.
  const std::shared_ptr<CustomSchedule> old = CurrentUser::main()->dailyMissionSchedule;
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  EXPECT_EQ(old->user, nullptr);
  // Both waited for the clock; the later registration under each id wins.
  TrueTime::Ensure();
  // Two profiles with two countdowns each leave two tasks, not four.
  ASSERT_EQ(TrueTime::tasks().size(), 2u);
  EXPECT_EQ(TrueTime::tasks()[1], CurrentUser::main()->dailyMissionSchedule);
}

TEST_F(ProfileCurrentUser, SerializeGivesTheExactText) {
  // Compares the text as a whole, so the order of attributes, the escaping and the lack of white
  // space between elements all count.
  EXPECT_EQ(SmallProfile()->SerializeToText(), kSmallProfileText);
}

TEST_F(ProfileCurrentUser, SerializeFreshProfileLeavesLastSaveOut) {
  // An unset lastSave and unset expiries are left out altogether, while an empty name and
  // facebookID are still written as empty attributes.
  EXPECT_EQ(CurrentUser().SerializeToText(),
            R"(<user id="0123456789abcdef0123456789abcdef" device="0123456789abcdef0123456789abcdef" name="" )"
            R"(facebookID="" outfit="10" weapon="300"><onlineReward_Element/><dailyMission_Element/>)"
            R"(<inventory/><sessions/></user>)");
}

TEST_F(ProfileCurrentUser, RoundTrip) {
  const auto original = SmallProfile();
  // These values all differ from what a fresh profile holds, so a field lost on the way would come
  // back as its default and be noticed.
  original->facebookID = "fb-42";
  original->userID = "someone";
  original->hardwareID = "another-device";
  original->onlineRewardSchedule->ExpiredTime = DateTime::FromCivil(2030, 1, 1);
  auto back = Parse(original->SerializeToText());
  EXPECT_EQ(back->SerializeToText(), original->SerializeToText());
  // Equal texts are not enough: a field that was never written would be missing from both. The
  // fields are therefore compared one by one as well.
  EXPECT_EQ(back->name, "Ann & \"Bo\"");
  EXPECT_EQ(back->facebookID, "fb-42");
  EXPECT_EQ(back->userID, "someone");
  EXPECT_EQ(back->hardwareID, "another-device");
  EXPECT_EQ(back->lastSave, original->lastSave);
  EXPECT_EQ(back->outfit, ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR);
  EXPECT_EQ(back->sessions, original->sessions);
  EXPECT_EQ(back->inventory, original->inventory);
  EXPECT_EQ(back->onlineRewardSchedule->ExpiredTime, original->onlineRewardSchedule->ExpiredTime);
  EXPECT_EQ(back->dailyMissionSchedule->ExpiredTime, original->dailyMissionSchedule->ExpiredTime);
  // The schedule must belong to the profile just read, not to the one it was written from.
  EXPECT_EQ(back->dailyMissionSchedule->user, back.get());
}

TEST_F(ProfileCurrentUser, TextWithNewlinesAndOddBytesRoundTrips) {
  CurrentUser user;
  // An XML parser turns a raw newline or tab inside an attribute into a space, so these survive
  // only if the writer stores them as character references.
  user.name = "line one\nline\ttwo\r\n < > ' \" & Đã có";
  auto back = Parse(user.SerializeToText());
  EXPECT_EQ(back->name, user.name);
}

TEST_F(ProfileCurrentUser, DeserializeRegistersTheCountdowns) {
  TrueTime::Ensure();
  // This profile is never made the main one; reading it is enough to register its countdowns,
  // unlike constructing one.
  auto user = Parse(kSmallProfileText);
  ASSERT_EQ(TrueTime::tasks().size(), 2u);
  EXPECT_EQ(TrueTime::tasks()[0], user->onlineRewardSchedule);
  EXPECT_EQ(TrueTime::tasks()[1], user->dailyMissionSchedule);
  // A stored expiry gives a call due at it.
  ASSERT_TRUE(user->dailyMissionSchedule->nextCall.has_value());
  EXPECT_EQ(user->dailyMissionSchedule->nextCall->time, DateTime::FromCivil(2024, 3, 2, 12, 0, 0));
}

TEST_F(ProfileCurrentUser, MissingOptionalAttributesReadAsDefaults) {
  auto user = Parse(kMinimalText);
  EXPECT_EQ(user->name, "");
  EXPECT_EQ(user->facebookID, "");
  EXPECT_EQ(user->outfit, ItemID::OUTFIT_CLASSIC_WARRIOR);
  EXPECT_EQ(user->weapon, ItemID::WEAPON_SINGLE_STEEL_BOW);
  EXPECT_FALSE(user->lastSave.has_value());
  EXPECT_EQ(user->userID, kDeviceId);
  EXPECT_EQ(user->hardwareID, kDeviceId);

  // Each attribute falls back by itself: with id given and device left out, userID is read as "u"
  // while hardwareID is still that of the device.
  auto partly = Parse(
      R"(<user id="u" facebookID="f" weapon="500"><onlineReward_Element/><dailyMission_Element/>)"
      R"(<inventory><item item="0" count="7"/></inventory><sessions/></user>)");
  EXPECT_EQ(partly->userID, "u");
  EXPECT_EQ(partly->hardwareID, kDeviceId);
  EXPECT_EQ(partly->name, "");
  EXPECT_EQ(partly->outfit, ItemID::OUTFIT_CLASSIC_WARRIOR);
  EXPECT_EQ(partly->weapon, ItemID::WEAPON_AUTOMATIC_TERMINATOR);
  EXPECT_EQ(partly->GetItem(ItemID::COIN), 7);
}

TEST_F(ProfileCurrentUser, InventoryChildrenOfAnyNameCountLaterOnesWin) {
  auto user = Parse(
      R"(<user><onlineReward_Element/><dailyMission_Element/>)"
      R"(<inventory><item item="1" count="2"/><thing item="1" count="5"/><!-- note --><x item="300" count="-4"/></inventory>)"
      R"(<sessions><s level="3" current_checkpoint="1" total_checkpoint="1" failed="0"/></sessions></user>)");
  // Gems are listed as 2 and then as 5; the later entry replaces the earlier one, as adding them
  // up would give 7.
  EXPECT_EQ(user->inventory.at(ItemID::GEM), 5);
  // A negative count is kept as it stands, not raised to zero.
  EXPECT_EQ(user->inventory.at(ItemID::WEAPON_SINGLE_STEEL_BOW), -4);
  // A record of 1 out of 1 for level 3 puts the profile at level 4, even though levels 1 and 2
  // have no record.
  EXPECT_EQ(user->level(), 4);
}

TEST_F(ProfileCurrentUser, MissingRequiredPartsGiveAFreshProfile) {
  struct Case {
    const char* name;
    const char* xml;
    const char* why;
  };
  // An attribute that is left out takes its default, but one that is present and unreadable, such
  // as the outfit "ten", makes the whole profile unusable. The count "1e3" is refused too, rather
  // than read as 1 or 1000. The last field is a fragment the reason must contain.
  const std::vector<Case> cases = {
      {"no sessions", R"(<user name="x"><onlineReward_Element/><dailyMission_Element/><inventory/></user>)",
       "sessions"},
      {"no inventory", R"(<user name="x"><onlineReward_Element/><dailyMission_Element/><sessions/></user>)",
       "inventory"},
      {"item without count",
       R"(<user name="x"><onlineReward_Element/><dailyMission_Element/><inventory><item item="0"/></inventory><sessions/></user>)",
       "inventory entry"},
      {"count not a number",
       R"(<user name="x"><onlineReward_Element/><dailyMission_Element/><inventory><item item="0" count="1e3"/></inventory><sessions/></user>)",
       "inventory entry"},
      {"session without level",
       R"(<user name="x"><onlineReward_Element/><dailyMission_Element/><inventory/><sessions><session current_checkpoint="1" total_checkpoint="1" failed="0"/></sessions></user>)",
       "session"},
      {"session without failed",
       R"(<user name="x"><onlineReward_Element/><dailyMission_Element/><inventory/><sessions><session level="1" current_checkpoint="1" total_checkpoint="1"/></sessions></user>)",
       "session"},
      {"no online reward element", R"(<user name="x"><dailyMission_Element/><inventory/><sessions/></user>)",
       "onlineReward_Element"},
      {"no daily mission element", R"(<user name="x"><onlineReward_Element/><inventory/><sessions/></user>)",
       "dailyMission_Element"},
      {"bad schedule time",
       R"(<user name="x"><onlineReward_Element time="soon"/><dailyMission_Element/><inventory/><sessions/></user>)",
       "onlineReward_Element"},
      {"bad outfit", R"(<user name="x" outfit="ten"><onlineReward_Element/><dailyMission_Element/><inventory/><sessions/></user>)",
       "outfit"},
      {"bad lastSave",
       R"(<user name="x" lastSave="-5"><onlineReward_Element/><dailyMission_Element/><inventory/><sessions/></user>)",
       "lastSave"},
  };
  // Without the clock, registrations would wait out of sight and the check for an empty task list
  // would prove nothing.
  TrueTime::Ensure();
  for (const Case& c : cases) {
    EXPECT_NE(WhyNot(c.xml).find(c.why), std::string::npos) << c.name << ": " << WhyNot(c.xml);
    auto user = Parse(c.xml);
    // Most of these documents would give the name "x", so an empty name shows that nothing is kept
    // from a refused one.
    EXPECT_EQ(user->name, "") << c.name;
    EXPECT_TRUE(user->inventory.empty()) << c.name;
    // The discarded profile registered nothing.
    EXPECT_TRUE(TrueTime::tasks().empty()) << c.name;
  }
}

TEST_F(ProfileCurrentUser, ItemReadWithoutAStartingEntryIsZeroAndStoresNothing) {
  CurrentUser user;
  EXPECT_EQ(user.GetItem(ItemID::GEM), 0);
  // Reading through operator[] adds no entry, unlike the same operator on a standard map.
  EXPECT_EQ(user[ItemID::COIN], 0);
  EXPECT_TRUE(user.inventory.empty());
}

TEST_F(ProfileCurrentUser, ItemWriteStoresAnyValueAndSaves) {
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  CurrentUser& user = *CurrentUser::main();
  // Assigning through operator[] also saves: the count is in the store below without any call to
  // Save.
  user[ItemID::GEM] = -5;
  EXPECT_EQ(user[ItemID::GEM], -5);
  EXPECT_NE(Store().GetString(UserUtils::kProfileKey).find(R"(<item item="1" count="-5"/>)"), std::string::npos);
  // Reads the stored -5, adds 7 and writes back 2.
  user[ItemID::GEM] += 7;
  EXPECT_EQ(user.GetItem(ItemID::GEM), 2);
  // The smallest 32-bit value goes in and comes out unchanged, so nothing is clamped.
  user.SetItem(ItemID::WEAPON_BOSS_5_B, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(user.GetItem(ItemID::WEAPON_BOSS_5_B), std::numeric_limits<std::int32_t>::min());
  // The checksum has to be rewritten with every save, or it would no longer match the stored text.
  EXPECT_EQ(Store().GetString(UserUtils::kChecksumKey),
            UserUtils::CheckSum(Store().GetString(UserUtils::kProfileKey)));
}

// A reward handed over bit by bit: what is paid and what is still owed always add up to it, on
// disk as in memory, and the next start hands the rest over once.
TEST_F(ProfileCurrentUser, AnOwedRewardIsHandedOverWholeAcrossAStop) {
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  CurrentUser& user = *CurrentUser::main();
  user[ItemID::COIN] = 100;
  user.Owe(ItemID::COIN, 50);
  user.Owe(ItemID::GEM, 3);
  user.PayOwed(ItemID::COIN, 20);
  // Of the 50 coins owed 20 are paid, which leaves 30 owed and 100 + 20 = 120 in the profile.
  EXPECT_EQ(Store().GetInt(CurrentUser::OwedKey(ItemID::COIN)), 30);
  EXPECT_NE(Store().GetString(UserUtils::kProfileKey).find(R"(<item item="0" count="120"/>)"), std::string::npos)
      << "the payment and the owed amount are in the same file write";

  // The game stops here; its next start reads the store.
  CurrentUser::SetMain(UserUtils::ReadProfileFromDevice());
  // Pays what is still owed on top of what was stored: 120 + 30 = 150 coins and all 3 gems. The
  // keys go with it, which is why the second call further down adds nothing.
  CurrentUser::main()->SettleOwed();
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::COIN), 150);
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::GEM), 3);
  EXPECT_FALSE(Store().HasKey(CurrentUser::OwedKey(ItemID::COIN)));
  EXPECT_FALSE(Store().HasKey(CurrentUser::OwedKey(ItemID::GEM)));
  CurrentUser::main()->SettleOwed();
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::COIN), 150) << "settled once";

  // Paid to the end, nothing is left owed.
  CurrentUser::main()->Owe(ItemID::COIN, 10);
  CurrentUser::main()->PayOwed(ItemID::COIN, 4);
  // 4 + 6 makes up the 10 owed, so the key is removed with this payment instead of staying behind
  // with a zero.
  CurrentUser::main()->PayOwed(ItemID::COIN, 6);
  EXPECT_FALSE(Store().HasKey(CurrentUser::OwedKey(ItemID::COIN)));
  EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::COIN), 160);
}

TEST_F(ProfileCurrentUser, CoinsAreReportedToEarnCoinWithTheNewBalance) {
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  CurrentUser& user = *CurrentUser::main();
  // Content of our own in which the Missions feature is open from level 1.
  engine::test::TempDir content;
  content.Write("ConfigData/FeatureUnlockConfig.json",
                R"({"featureUnlocks": [{"name": "Missions", "featureID": "Missions", "unlockLevel": 1}]})");
  std::string error;
  // The content directory is set for the whole process, so the change would carry over into later
  // tests if it were not undone.
  ASSERT_TRUE(engine::ContentDirectory::Set(content.Path(), error)) << error;
  // The destructor puts the usual content back even when an ASSERT further down leaves the test
  // early. Being declared after content, it also runs before that directory object is destroyed.
  struct RestoreContent {
    ~RestoreContent() {
      std::string ignored;
      engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, ignored);
    }
  } restoreContent;
  // Today's missions: a single Earn_Coin mission far from its target.
  DailyQuestData earn;
  earn.type = DailyQuestType::Earn_Coin;
  // Far above the 250 reached below, so the mission is not completed during the test.
  earn.targetCount = 1'000'000;
  earn.unlockLevel = 1;
  DailyQuestDataManager table;
  table.dailyQuestDatas = {earn};
  DailyQuestManager* quests = DailyQuestManager::Instance();
  // The table goes in before InitNewQuest, so that the new missions are drawn from it.
  quests->SetDailyQuestDataManager(table);
  quests->InitNewQuest();
  ASSERT_TRUE(quests->currentQuestData.has_value());
  ASSERT_EQ(quests->currentQuestData->size(), 1u);
  const std::string key = DailyQuestData::CompleteCountKey(DailyQuestType::Earn_Coin);
  EXPECT_EQ(key, "DailyQuestEarn_Coin");

  EXPECT_EQ(Store().GetInt(key), 0);
  // Neither a balance of zero nor a negative one adds anything to the mission's count.
  user[ItemID::COIN] = 0;
  EXPECT_EQ(Store().GetInt(key), 0);
  user[ItemID::COIN] = -3;
  EXPECT_EQ(Store().GetInt(key), 0);
  user[ItemID::COIN] = 100;
  EXPECT_EQ(Store().GetInt(key), 100);
  // The whole new balance is reported, not the gain: going from 100 to 150 adds 150, which makes
  // the count 100 + 150 = 250.
  user[ItemID::COIN] = 150;
  EXPECT_EQ(Store().GetInt(key), 250);
  EXPECT_EQ(user[ItemID::COIN], 150);
  // Other items leave the coin mission alone, even with a count as high as the coins'.
  user[ItemID::GEM] = 150;
  EXPECT_EQ(Store().GetInt(key), 250);
}

TEST_F(ProfileCurrentUser, UpdateLevelStatisticCreatesTheRecordAndDoesNotSave) {
  CurrentUser user;
  // Level 3 has no record yet, so one is made before the function runs on it. It starts at
  // checkpoint 0 of 1 with no failures, hence Session(0, 1, 1) after the increment.
  user.UpdateLevelStatistic(3, [](LevelStatistic& r) { r.failedCount += 1; });
  ASSERT_EQ(user.sessions.count(3), 1u);
  EXPECT_EQ(user.sessions[3], Session(0, 1, 1));
  user.UpdateLevelStatistic(3, [](LevelStatistic& r) {
    r.current_checkpoint = 4;
    r.total_checkpoint = 4;
  });
  // The second update works on the same record, so the failure counted before is still there.
  EXPECT_EQ(user.sessions[3], Session(4, 4, 1));
  // Only the profile in memory has changed; saving it is left to the caller.
  EXPECT_FALSE(Store().HasKey(UserUtils::kProfileKey));
}

TEST_F(ProfileCurrentUser, SaveRefreshesEveryCounter) {
  engine::GameObject* object = engine::GameObject::Create("coins");
  // The counter shows its number in the label on the same object.
  auto* label = object->AddComponent<engine::Label>();
  object->AddComponent<ItemCounter>(ItemID::COIN);
  EXPECT_EQ(label->text(), "0");
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
  // Written straight into the map, which bypasses the saving done by operator[], so it is the call
  // to Save that brings the label to 42.
  CurrentUser::main()->inventory[ItemID::COIN] = 42;
  CurrentUser::main()->Save();
  EXPECT_EQ(label->text(), "42");
}

}  // namespace
}  // namespace game
