/*
 * Exercises saving, loading and restoring the player's profile. A save puts the profile's XML and
 * a checksum of it under two keys of the device store; a load recomputes the checksum, parses the
 * text and falls back to a fresh profile when either step fails. Damaged text is first copied to a
 * file beside the store, and as long as that copy cannot be made the stored profile may not be
 * overwritten or removed. Restoring from a database text is stricter: it gives a profile only when
 * the checksum fits and its level is above the live one. The fixtures choose between a store with
 * no folder and a real file, and they install global state that has to be taken down in order.
 */
#include "profile/user_utils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/atomic_file.hpp"
#include "engine/platform/log_capture.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

using ProfileUserUtils = test::ProfileFixture;
using Key = engine::KeyValueStore;

// One of one checkpoints, so the record counts as complete and lifts the level above its key.
LevelStatistic Complete() {
  LevelStatistic r;
  r.current_checkpoint = 1;
  r.total_checkpoint = 1;
  return r;
}

// Gives the same text on each call, which the checksum tests rely on. Session 1 is complete and
// session 2 is a default record at 0 of 1, so the profile is at level 2.
std::string SampleText() {
  CurrentUser user;
  user.name = "Ann";
  user.inventory[ItemID::COIN] = 150;
  user.inventory[ItemID::GEM] = 3;
  user.sessions[1] = Complete();
  user.sessions[2] = LevelStatistic();
  return user.SerializeToText();
}

// A real store file in a temp folder, installed as the device store.
class ProfileUserUtilsOnDisk : public test::ProfileFixture {
 protected:
  // The store is opened on its file before it becomes the device store that UserUtils reads and
  // writes.
  ProfileUserUtilsOnDisk() {
    store.Open(dir.Path() / "store.json");
    engine::DeviceStore::Install(&store);
  }
  // The members are destroyed after this body has run, so the live profile is dropped and the
  // device store uninstalled while the store object still exists. Otherwise the global pointer
  // would outlive its target.
  ~ProfileUserUtilsOnDisk() override {
    CurrentUser::SetMain(nullptr);
    engine::DeviceStore::Install(nullptr);
  }
  // The copies of damaged profiles in the data directory, oldest first.
  std::vector<std::filesystem::path> DamagedCopies() const {
    // The dash at the end matters: it leaves out the temporary name, which ends in ".damaged.tmp".
    const std::string prefix = std::string(UserUtils::kDamagedCopyName) + ".damaged-";
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix)) copies.push_back(entry.path());
    // Same-second copies are numbered: "<stamp>" < "<stamp>.1" < "<stamp>.2" sorts them.
    std::sort(copies.begin(), copies.end());
    return copies;
  }
  // The one copy of a damaged profile; fails the test when there is not exactly one.
  std::filesystem::path DamagedFile() const {
    // EXPECT is used because the ASSERT macros need a function that returns void. With no copy at
    // all, a path that does not exist is returned, so the caller never takes the front of an empty
    // vector.
    const auto copies = DamagedCopies();
    EXPECT_EQ(copies.size(), 1u);
    return copies.empty() ? dir.Path() / "no copy" : copies.front();
  }

  engine::test::TempDir dir;
  engine::KeyValueStore store;
};

TEST_F(ProfileUserUtils, ChecksumIsTheDecimalTextOfAWholeNumber) {
  const std::string sum = UserUtils::CheckSum(SampleText());
  ASSERT_FALSE(sum.empty());
  EXPECT_EQ(sum.find_first_not_of("0123456789"), std::string::npos) << sum;
  EXPECT_EQ(UserUtils::CheckSum(SampleText()), sum);
  // The empty text has a checksum of its own, the text "0" rather than an empty string.
  EXPECT_EQ(UserUtils::CheckSum(""), "0");
  // Large texts stay exact integers too (no exponent, no fraction).
  const std::string big = UserUtils::CheckSum(std::string(1 << 20, 'x'));
  EXPECT_EQ(big.find_first_not_of("0123456789"), std::string::npos) << big;
}

TEST_F(ProfileUserUtils, ChecksumSeesEverySingleByteChange) {
  const std::string text = SampleText();
  const std::string sum = UserUtils::CheckSum(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Every sixteenth position tries all 256 byte values; the others step by 37 and try seven (0,
    // 37, 74, 111, 148, 185, 222). This keeps the number of checksum runs down while still
    // touching each position.
    for (int b = 0; b < 256; b += (i % 16 == 0 ? 1 : 37)) {
      // Writing the byte already there would leave the text unchanged, and its checksum would
      // rightly be equal.
      if (static_cast<char>(b) == text[i]) continue;
      std::string changed = text;
      changed[i] = static_cast<char>(b);
      ASSERT_NE(UserUtils::CheckSum(changed), sum) << "byte " << i << " set to " << b;
    }
  }
}

TEST_F(ProfileUserUtils, ChecksumSeesSwapsInsertionsAndTruncation) {
  const std::string text = SampleText();
  const std::string sum = UserUtils::CheckSum(text);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Swapping two equal neighbours gives the same text, so there is no change to detect.
    if (text[i] == text[i + 1]) continue;
    std::string swapped = text;
    std::swap(swapped[i], swapped[i + 1]);
    ASSERT_NE(UserUtils::CheckSum(swapped), sum) << "swap at " << i;
  }
  // The index runs up to the size itself, so that an insertion after the last character is tried
  // too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    std::string inserted = text;
    inserted.insert(i, 1, '1');
    ASSERT_NE(UserUtils::CheckSum(inserted), sum) << "insert at " << i;
    // A cut at the full length would remove nothing and give the original checksum.
    if (i < text.size()) {
      ASSERT_NE(UserUtils::CheckSum(text.substr(0, i)), sum) << "cut at " << i;
    }
  }
}

TEST_F(ProfileUserUtils, WriteStoresTheTextAndItsChecksum) {
  CurrentUser user;
  user.inventory[ItemID::COIN] = 9;
  UserUtils::WriteProfileOnDevice(user);
  EXPECT_EQ(Store().GetString(UserUtils::kProfileKey), user.SerializeToText());
  EXPECT_EQ(Store().GetString(UserUtils::kChecksumKey), UserUtils::CheckSum(user.SerializeToText()));
  // The checksum is all digits but is stored as a string, not as a number.
  EXPECT_EQ(Store().TypeOf(UserUtils::kChecksumKey), Key::ValueType::String);
}

// An absent profile is the normal first start, not damage, so nothing about a profile may be
// logged.
TEST_F(ProfileUserUtils, NoStoredProfileReadsFreshWithoutALogLine) {
  engine::LogCapture capture;
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_TRUE(user->inventory.empty());
  EXPECT_EQ(user->userID, kDeviceId);
  EXPECT_FALSE(capture.Contains("profile"));
}

TEST_F(ProfileUserUtils, StoredProfileReadsBackWithItsCountdownsRegistered) {
  // The clock has to exist before the countdowns of the profile that is read can be registered
  // with it.
  TrueTime::Ensure();
  CurrentUser original;
  original.inventory[ItemID::COIN] = 321;
  original.sessions[1] = Complete();
  original.onlineRewardSchedule->ExpiredTime = TrueTime::Now() + std::chrono::hours(3);
  UserUtils::WriteProfileOnDevice(original);
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_EQ(user->GetItem(ItemID::COIN), 321);
  EXPECT_EQ(user->level(), 2);
  EXPECT_EQ(user->onlineRewardSchedule->GetTimer(), "03:00:00");
  // Two profiles exist here but only two countdowns are registered, both from the one that was
  // read. Building a CurrentUser directly, as with the original above, registers none.
  ASSERT_EQ(TrueTime::tasks().size(), 2u);
  EXPECT_EQ(TrueTime::tasks()[0], user->onlineRewardSchedule);
}

TEST_F(ProfileUserUtils, DamagedProfileWithoutADataDirectoryIsLoggedNotKept) {
  CurrentUser original;
  original.inventory[ItemID::COIN] = 321;
  UserUtils::WriteProfileOnDevice(original);
  std::string text = Store().GetString(UserUtils::kProfileKey);
  // Turns the count 321 into 921. The XML stays well-formed, so only the stale checksum can reveal
  // the change.
  text[text.find("321")] = '9';
  Store().SetString(UserUtils::kProfileKey, text);

  engine::LogCapture capture;
  // The store of this fixture has no folder, so there is nowhere to put a copy. The player still
  // gets a fresh profile and the log says that the old one was lost.
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_TRUE(user->inventory.empty());
  EXPECT_TRUE(capture.Contains(spdlog::level::warn, "does not match its checksum"));
  EXPECT_TRUE(capture.Contains("not kept"));
}

TEST_F(ProfileUserUtilsOnDisk, AChangedCharacterGivesAFreshProfileAndKeepsTheOldText) {
  CurrentUser original;
  original.inventory[ItemID::COIN] = 321;
  original.sessions[1] = Complete();
  UserUtils::WriteProfileOnDevice(original);
  std::string text = store.GetString(UserUtils::kProfileKey);
  const std::string checksum = store.GetString(UserUtils::kChecksumKey);
  text[text.find("321")] = '9';
  store.SetString(UserUtils::kProfileKey, text);

  engine::LogCapture capture;
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_TRUE(user->inventory.empty());
  EXPECT_EQ(user->level(), 1);

  const std::string kept = engine::test::TempDir::Read(DamagedFile());
  // The copy begins with one line giving the reason and the stored checksum. After the first line
  // break comes the damaged text, byte for byte, so it can be recovered by hand.
  const std::size_t lineEnd = kept.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  EXPECT_EQ(kept.substr(lineEnd + 1), text);
  EXPECT_NE(kept.substr(0, lineEnd).find(checksum), std::string::npos);
  EXPECT_NE(kept.substr(0, lineEnd).find("does not match its checksum"), std::string::npos);
  // One warning line, naming the file.
  int lines = 0;
  for (const auto& line : capture.Lines()) {
    // Other log lines are allowed; only those naming the copy are counted, and there must be
    // exactly one.
    if (line.text.find(DamagedFile().string()) == std::string::npos) continue;
    ++lines;
    EXPECT_EQ(line.level, spdlog::level::warn);
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(ProfileUserUtilsOnDisk, EveryDamagedCopyIsKept) {
  const char* texts[] = {"first broken text", "second broken text", "third broken text"};
  // Each round puts new damaged text in the store and reads it at once. The copies are made in
  // quick succession, so their names must differ even within one second.
  for (const char* bad : texts) {
    store.SetString(UserUtils::kProfileKey, bad);
    store.SetString(UserUtils::kChecksumKey, "1");
    (void)UserUtils::ReadProfileFromDevice();
  }
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 3u);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const std::string kept = engine::test::TempDir::Read(copies[i]);
    // Sorted by name, the copies must come out in the order in which the texts were stored.
    EXPECT_EQ(kept.substr(kept.find('\n') + 1), texts[i]);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// The copy cannot be written (its temporary name is taken by a folder, as a full disk would fail
// it): the fresh profile is not saved over the stored one, and is once the copy can be made.
TEST_F(ProfileUserUtilsOnDisk, ADamagedProfileThatCannotBeCopiedIsNeverReplaced) {
  // The checksum belongs to the text without the added tail, so the pair does not match.
  const std::string text = SampleText() + "garbage";
  const std::string checksum = UserUtils::CheckSum(SampleText());
  store.SetString(UserUtils::kProfileKey, text);
  store.SetString(UserUtils::kChecksumKey, checksum);
  std::string error;
  // Saved now so that the file on disk holds the damaged pair before anything tries to replace it.
  ASSERT_TRUE(store.Save(error)) << error;
  const auto blocker = dir.Path() / (std::string(UserUtils::kDamagedCopyName) + ".damaged.tmp");
  std::filesystem::create_directory(blocker);

  engine::LogCapture capture;
  // Making the fresh profile live lets its own later changes trigger saves, which is the path that
  // could overwrite the damaged text.
  CurrentUser::SetMain(UserUtils::ReadProfileFromDevice());
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "a copy of it cannot be kept"));
  CurrentUser& fresh = *CurrentUser::main();
  EXPECT_TRUE(fresh.inventory.empty());
  fresh[ItemID::COIN] = 40;  // saves the profile
  // Removal is held back in the same way as saving: both keys must still have their old values
  // afterwards.
  UserUtils::RemoveProfileFromDevice();
  EXPECT_EQ(store.GetString(UserUtils::kProfileKey), text);
  EXPECT_EQ(store.GetString(UserUtils::kChecksumKey), checksum);
  store.SetInt("IsRatedGame", 1);  // other keys still save
  ASSERT_TRUE(store.Save(error)) << error;
  // A second store opened on the same path shows what is in the file, not just what the first
  // store holds in memory.
  EXPECT_EQ(engine::KeyValueStore(store.Path()).GetString(UserUtils::kProfileKey), text);
  EXPECT_TRUE(DamagedCopies().empty());

  std::filesystem::remove(blocker);
  // With the folder gone, the next change tries the copy again. It succeeds this time, and only
  // then is the stored text replaced by the fresh profile.
  fresh[ItemID::COIN] = 41;
  const std::string kept = engine::test::TempDir::Read(DamagedFile());
  EXPECT_EQ(kept.substr(kept.find('\n') + 1), text);
  EXPECT_EQ(store.GetString(UserUtils::kProfileKey), fresh.SerializeToText());
}

TEST_F(ProfileUserUtilsOnDisk, MatchingChecksumButNotXmlIsDamaged) {
  // The inventory element is never closed. The checksum below is taken from this very text, so
  // that check passes and the parser is what rejects it.
  const std::string text = "<user><inventory></user>";
  store.SetString(UserUtils::kProfileKey, text);
  store.SetString(UserUtils::kChecksumKey, UserUtils::CheckSum(text));
  engine::LogCapture capture;
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_TRUE(user->inventory.empty());
  EXPECT_TRUE(capture.Contains("is not well-formed XML"));
  const std::string kept = engine::test::TempDir::Read(DamagedFile());
  EXPECT_EQ(kept.substr(kept.find('\n') + 1), text);
}

TEST_F(ProfileUserUtilsOnDisk, MissingSessionsIsDamaged) {
  // Well-formed and with a fitting checksum, but without sessions. The name and the five items
  // could be read, yet none of them may reach the result: a profile is taken whole or not at all.
  const std::string text =
      R"(<user name="Ann"><onlineReward_Element/><dailyMission_Element/><inventory><item item="0" count="5"/></inventory></user>)";
  store.SetString(UserUtils::kProfileKey, text);
  store.SetString(UserUtils::kChecksumKey, UserUtils::CheckSum(text));
  engine::LogCapture capture;
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_EQ(user->name, "");
  EXPECT_TRUE(user->inventory.empty());
  EXPECT_TRUE(capture.Contains("\"sessions\" element is missing"));
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

TEST_F(ProfileUserUtilsOnDisk, MissingChecksumOrAProfileThatIsNotTextIsDamaged) {
  store.SetString(UserUtils::kProfileKey, SampleText());
  (void)UserUtils::ReadProfileFromDevice();
  // The first copy is deleted so that the single copy counted at the end can only come from the
  // second case.
  std::filesystem::remove(DamagedFile());

  // An integer under the profile key is treated as damage, not as an absent profile.
  store.SetInt(UserUtils::kProfileKey, 12);
  auto user = UserUtils::ReadProfileFromDevice();
  EXPECT_TRUE(user->inventory.empty());
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

TEST_F(ProfileUserUtilsOnDisk, DataDirectoryAndDeviceIdentifierComeFromTheStoreFolder) {
  EXPECT_EQ(UserUtils::DataDirectory(), dir.Path());
  // Drops the fixed identifier so that the real lookup runs, which keeps its value in a file in
  // the store's folder.
  UserUtils::OverrideDeviceIdentifier(std::nullopt);
  const std::string id = UserUtils::DeviceIdentifier();
  // The file may end with a line break, which is not part of the identifier.
  std::string onDisk = engine::test::TempDir::Read(dir.Path() / "device-id");
  while (!onDisk.empty() && (onDisk.back() == '\n' || onDisk.back() == '\r')) onDisk.pop_back();
  EXPECT_EQ(id, onDisk);
  EXPECT_EQ(CurrentUser().hardwareID, id);
}

TEST_F(ProfileUserUtils, InMemoryStoreHasNoDataDirectoryButAnIdentifier) {
  EXPECT_EQ(UserUtils::DataDirectory(), std::nullopt);
  UserUtils::OverrideDeviceIdentifier(std::nullopt);
  const std::string id = UserUtils::DeviceIdentifier();
  EXPECT_EQ(id.size(), 32u);
  // The second call must return the same value, even though there is no folder to keep it in.
  EXPECT_EQ(UserUtils::DeviceIdentifier(), id);
}

TEST_F(ProfileUserUtils, RemoveDeletesBothKeys) {
  UserUtils::WriteProfileOnDevice(CurrentUser());
  Store().SetInt("IsRatedGame", 1);
  UserUtils::RemoveProfileFromDevice();
  EXPECT_FALSE(Store().HasKey(UserUtils::kProfileKey));
  EXPECT_FALSE(Store().HasKey(UserUtils::kChecksumKey));
  EXPECT_TRUE(Store().HasKey("IsRatedGame"));
}

class ProfileReadFromDatabase : public test::ProfileFixture {
 protected:
  // The live profile at level 3, registered with a running clock.
  ProfileReadFromDatabase() {
    // The clock comes first, so that the profile's countdowns can register when it is made live
    // below.
    TrueTime::Ensure();
    auto live = std::make_unique<CurrentUser>();
    live->sessions[1] = Complete();
    live->sessions[2] = Complete();
    CurrentUser::SetMain(std::move(live));
  }
  // Completes the levels below the wanted one: AtLevel(3) fills sessions 1 and 2, and AtLevel(1)
  // fills none.
  static std::string AtLevel(int level) {
    CurrentUser user;
    user.name = "cloud";
    for (int n = 1; n < level; ++n) user.sessions[n] = Complete();
    return user.SerializeToText();
  }
};

TEST_F(ProfileReadFromDatabase, SameLevelGivesNone) {
  const std::string xml = AtLevel(3);
  EXPECT_EQ(UserUtils::ReadProfileFromDatabase(xml, UserUtils::CheckSum(xml)), nullptr);
}

TEST_F(ProfileReadFromDatabase, LowerLevelGivesNone) {
  const std::string xml = AtLevel(2);
  EXPECT_EQ(UserUtils::ReadProfileFromDatabase(xml, UserUtils::CheckSum(xml)), nullptr);
}

TEST_F(ProfileReadFromDatabase, WrongChecksumGivesNoneEvenAtAHigherLevel) {
  // Level 9 is well above the live level 3, so only the wrong checksum can be the reason for
  // refusal. The second text has the right checksum but is cut off inside its first tag.
  const std::string xml = AtLevel(9);
  EXPECT_EQ(UserUtils::ReadProfileFromDatabase(xml, "12345"), nullptr);
  EXPECT_EQ(UserUtils::ReadProfileFromDatabase("<user", UserUtils::CheckSum("<user")), nullptr);
}

TEST_F(ProfileReadFromDatabase, HigherLevelGivesTheProfileWithoutTouchingTheLiveOne) {
  const auto liveTasks = TrueTime::tasks();
  const std::string storedBefore = Store().GetString(UserUtils::kProfileKey);
  const std::string xml = AtLevel(5);
  auto restored = UserUtils::ReadProfileFromDatabase(xml, UserUtils::CheckSum(xml));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->level(), 5);
  EXPECT_EQ(restored->name, "cloud");
  // Its countdowns wait until it is made live; the live profile's stay registered and stored.
  EXPECT_EQ(TrueTime::tasks(), liveTasks);
  EXPECT_EQ(Store().GetString(UserUtils::kProfileKey), storedBefore);
  // Taken before the move, because the unique_ptr is empty afterwards.
  CurrentUser* raw = restored.get();
  CurrentUser::SetMain(std::move(restored));
  // Still two countdowns: those of the restored profile have replaced those of the old live one.
  ASSERT_EQ(TrueTime::tasks().size(), 2u);
  EXPECT_EQ(TrueTime::tasks()[1], raw->dailyMissionSchedule);
}

// With nobody live the bar is the level of a new player, so level 1 is refused and level 2 is
// accepted.
TEST_F(ProfileReadFromDatabase, WithoutALiveProfileLevelOneIsTheBar) {
  CurrentUser::SetMain(nullptr);
  const std::string one = AtLevel(1);
  EXPECT_EQ(UserUtils::ReadProfileFromDatabase(one, UserUtils::CheckSum(one)), nullptr);
  const std::string two = AtLevel(2);
  EXPECT_NE(UserUtils::ReadProfileFromDatabase(two, UserUtils::CheckSum(two)), nullptr);
}

}  // namespace
}  // namespace game
