/*
 * Checks how a profile moves between two device stores through a text file. Compose wraps a sample
 * profile in a header and a body, and the tests import the result, then compare the store in
 * memory and on disk with what it held before. The fixture keeps one store to export from, one to
 * import into and a separate folder for the files, so a stray file in a data directory shows up.
 * The table at the end feeds bad files to one parameterised test, which expects a one-line refusal
 * and an unchanged store. A fixed export time makes messages and backup names predictable.
 */
#include "profile/profile_archive.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.hpp"
#include "profile/current_user.hpp"
#include "profile/user_utils.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

using Clock = std::chrono::system_clock;
constexpr ProfileArchive::ImportResult kImported = ProfileArchive::ImportResult::Imported;

// 2026-12-26T16:40:05Z.
const Clock::time_point kExportTime = Clock::from_time_t(1798303205);

// A profile at level 3 with coins, a name that holds a newline and a running countdown.
std::string ArchiveSampleText() {
  // The text must come out the same on each call: tests build the file from one call and compare
  // the stored profile with the result of another.
  CurrentUser user;
  user.name = "Ann\nB";
  user.inventory[ItemID::COIN] = 777;
  user.inventory[ItemID::GEM] = 5;
  // The level is one more than the finished levels, so sessions 1 and 2, each with one checkpoint
  // of one, make this a level 3 profile. The export and import messages are checked for that
  // number.
  for (int level = 1; level <= 2; ++level) {
    LevelStatistic done;
    done.current_checkpoint = 1;
    done.total_checkpoint = 1;
    user.sessions[level] = done;
  }
  // One day after the fixture's device clock, which stands at noon on 1 March 2024, so the
  // countdown has not run out. A fixed moment also keeps the text the same between calls.
  user.dailyMissionSchedule->ExpiredTime = DateTime::FromCivil(2024, 3, 2, 12, 0, 0);
  return user.SerializeToText();
}

// The checksum is taken over the very text that goes into the body, so this file imports. Refusal
// cases that damage a file start from these bytes.
std::string GoodFile() {
  const std::string text = ArchiveSampleText();
  return ProfileArchive::Compose(text, UserUtils::CheckSum(text), kExportTime);
}

// Two data directories, each with a store file: the one exported from and the one imported into.
class ProfileArchiveFiles : public test::ProfileFixture {
 protected:
  ProfileArchiveFiles() {
    from.Open(fromDir.Path() / "store.json");
    into.Open(intoDir.Path() / "store.json");
  }

  // Stores text and its checksum in `store` as the game does, and saves it.
  static void StoreProfile(engine::KeyValueStore& store, const std::string& text, const std::string& checksum) {
    // Text and checksum are passed separately so that a test can store a pair that does not match.
    store.SetString(UserUtils::kProfileKey, text);
    store.SetString(UserUtils::kChecksumKey, checksum);
    std::string error;
    // A fatal assertion needs a function that returns void, and it leaves only this helper: after
    // a failed save the calling test still runs on.
    ASSERT_TRUE(store.Save(error)) << error;
  }
  // The profile the next start of the game on `store` would play.
  static std::string NextStartReads(engine::KeyValueStore& store) {
    // ReadProfileFromDevice takes no store, so the one to read has to be installed first. It is
    // taken out again before returning, because a caller may pass a local store that is gone soon
    // after.
    engine::DeviceStore::Install(&store);
    const std::string text = UserUtils::ReadProfileFromDevice()->SerializeToText();
    engine::DeviceStore::Install(nullptr);
    return text;
  }
  // Collects bare names in a set, so two listings compare equal whatever order the directory is
  // walked in.
  std::set<std::string> FilesIn(const engine::test::TempDir& dir) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::vector<std::filesystem::path> Backups() const {
    std::vector<std::filesystem::path> found;
    // The prefix ends in a dash, so "profile.backup-20261226T164005Z" counts and the temporary
    // "profile.backup.tmp" does not. The walk has no fixed order; callers use front() only after
    // checking that there is exactly one backup.
    for (const auto& entry : std::filesystem::directory_iterator(intoDir.Path()))
      if (entry.path().filename().string().starts_with(std::string(ProfileArchive::kBackupName) + ".backup-"))
        found.push_back(entry.path());
    return found;
  }

  // The directories are declared before the stores, so the stores, destroyed in reverse order, are
  // gone before the folders that hold their files.
  engine::test::TempDir fromDir;
  engine::test::TempDir intoDir;
  engine::test::TempDir files;
  engine::KeyValueStore from;
  engine::KeyValueStore into;
  std::string message;
};

// Runs the whole path: store, export, file, import, second store. The text must arrive byte for
// byte, including the newline in the name, and an import into an empty store must say that there
// was nothing to keep aside.
TEST_F(ProfileArchiveFiles, AnExportedProfileImportsElsewhereAndReadsBackEqual) {
  const std::string text = ArchiveSampleText();
  StoreProfile(from, text, UserUtils::CheckSum(text));
  const std::filesystem::path file = files.Path() / "my profile.txt";
  ASSERT_TRUE(ProfileArchive::Export(from, file, kExportTime, message)) << message;
  EXPECT_EQ(message,
            file.string() + ": profile exported (level 3, " + std::to_string(text.size()) + " bytes of profile)");
  // The folder may hold the exported file and nothing else, which also proves that the temporary
  // file was renamed or removed.
  EXPECT_EQ(FilesIn(files), std::set<std::string>{"my profile.txt"}) << "the temporary file was left behind";

  ASSERT_EQ(ProfileArchive::Import(into, file, intoDir.Path(), kExportTime, message), kImported) << message;
  EXPECT_NE(message.find("profile imported (level 3, exported 2026-12-26T16:40:05Z)"), std::string::npos) << message;
  EXPECT_TRUE(Backups().empty());
  EXPECT_NE(message.find("there was no profile before"), std::string::npos) << message;
  // What is on disk, not only in memory, is what the next start reads.
  engine::KeyValueStore reopened(intoDir.Path() / "store.json");
  // Read through a second store object opened on the same path, so a value that Import set but did
  // not save would be caught here.
  EXPECT_EQ(reopened.GetString(UserUtils::kProfileKey), text);
  EXPECT_EQ(reopened.GetString(UserUtils::kChecksumKey), from.GetString(UserUtils::kChecksumKey));
  EXPECT_EQ(NextStartReads(reopened), text);
}

TEST_F(ProfileArchiveFiles, ImportKeepsThePreviousProfileAsideAsAFileThatImportsBack) {
  CurrentUser before;
  before.inventory[ItemID::COIN] = 12;
  const std::string oldText = before.SerializeToText();
  StoreProfile(into, oldText, UserUtils::CheckSum(oldText));
  const std::filesystem::path file = files.Write("p.txt", GoodFile());

  ASSERT_EQ(ProfileArchive::Import(into, file, intoDir.Path(), kExportTime, message), kImported) << message;
  const std::vector<std::filesystem::path> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  // The backup's name carries the time passed to Import, without dashes or colons:
  // 2026-12-26T16:40:05Z becomes 20261226T164005Z.
  EXPECT_EQ(backups.front().filename().string(), "profile.backup-20261226T164005Z");
  EXPECT_NE(message.find("the previous profile is kept in " + backups.front().string()), std::string::npos) << message;
  EXPECT_EQ(into.GetString(UserUtils::kProfileKey), ArchiveSampleText());

  // The backup is a profile file of its own: importing it puts the old profile back.
  std::string fault;
  const auto kept = ProfileArchive::Parse(engine::test::TempDir::Read(backups.front()), fault);
  ASSERT_TRUE(kept) << fault;
  EXPECT_EQ(kept->text, oldText);
  // This import gets the same time as the first, so both backups would want the same stamped name.
  // The count of 2 below shows that the second took another name instead of overwriting the first.
  ASSERT_EQ(ProfileArchive::Import(into, backups.front(), intoDir.Path(), kExportTime, message), kImported) << message;
  EXPECT_EQ(NextStartReads(into), oldText);
  EXPECT_EQ(Backups().size(), 2u) << "the second import kept the first import's profile too";
}

// A stored profile that no longer matches its checksum is still the player's: it goes aside byte
// for byte with the checksum it had, not dropped.
TEST_F(ProfileArchiveFiles, ADamagedStoredProfileIsKeptAsideAsItWas) {
  StoreProfile(into, "<user broken", "17");
  const std::filesystem::path file = files.Write("p.txt", GoodFile());
  ASSERT_EQ(ProfileArchive::Import(into, file, intoDir.Path(), kExportTime, message), kImported) << message;
  ASSERT_EQ(Backups().size(), 1u);
  const std::string backup = engine::test::TempDir::Read(Backups().front());
  // The old checksum stands in the header as it was stored, not computed afresh from the broken
  // text.
  EXPECT_NE(backup.find("\nchecksum: 17\n"), std::string::npos) << backup;
  // The empty line ends the header; after it comes the stored text, unchanged, and a closing
  // newline.
  EXPECT_NE(backup.find("\n\n<user broken\n"), std::string::npos) << backup;
}

// Without a backup there is no import: a profile that cannot be kept aside is never replaced.
TEST_F(ProfileArchiveFiles, AnImportWhoseBackupCannotBeWrittenChangesNothing) {
  // Cut text with a made-up checksum: even a profile that cannot be read back must survive when
  // its backup fails.
  const std::string oldText = ArchiveSampleText().substr(0, 30);
  StoreProfile(into, oldText, "5");
  // A folder where the backup's temporary file would go.
  std::filesystem::create_directory(intoDir.Path() / (std::string(ProfileArchive::kBackupName) + ".backup.tmp"));
  const std::filesystem::path file = files.Write("p.txt", GoodFile());
  // Failed, not Refused: the file itself is good, and it is the write on this side that does not
  // work.
  EXPECT_EQ(ProfileArchive::Import(into, file, intoDir.Path(), kExportTime, message),
            ProfileArchive::ImportResult::Failed);
  EXPECT_NE(message.find("could not be kept aside"), std::string::npos) << message;
  EXPECT_EQ(into.GetString(UserUtils::kProfileKey), oldText);
  // The first check covers the store in memory; reopening the file shows that the saved copy was
  // not replaced either.
  engine::KeyValueStore reopened(intoDir.Path() / "store.json");
  EXPECT_EQ(reopened.GetString(UserUtils::kProfileKey), oldText);
  EXPECT_TRUE(Backups().empty());
}

// Goes through three refusals in turn: an empty store, a profile whose checksum does not match,
// and a target that is the store's own file. Each has its own message, and the output folder must
// stay empty to the end.
TEST_F(ProfileArchiveFiles, ExportRefusesWithoutAGoodStoredProfileAndWritesNothing) {
  const std::filesystem::path file = files.Path() / "out.txt";
  EXPECT_FALSE(ProfileArchive::Export(from, file, kExportTime, message));
  EXPECT_NE(message.find("no profile is stored in"), std::string::npos) << message;
  StoreProfile(from, ArchiveSampleText(), "12345");
  EXPECT_FALSE(ProfileArchive::Export(from, file, kExportTime, message));
  EXPECT_NE(message.find("would not import (checksum: does not match"), std::string::npos) << message;
  // The store still holds the mismatched checksum from the step before, yet the message expected
  // is about the target path. Writing there would replace the store with an export of itself.
  EXPECT_FALSE(ProfileArchive::Export(from, from.Path(), kExportTime, message));
  EXPECT_NE(message.find("is the device store itself"), std::string::npos) << message;
  EXPECT_TRUE(FilesIn(files).empty());
}

// A damaged, cut, edited or foreign file: refused with one line naming the file and the field,
// and neither the stored profile nor the data directory changes.
struct RefusedFile {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<std::string(std::string)> damage;  // from the good file's bytes to the bad file's
  const char* fault;                               // the start of the line after "<file>: "
};

// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }

// Replaces the first match only. A missing `what` fails the test, since the case would otherwise
// run on an undamaged file, and the check before replace() keeps it from throwing on npos.
std::string Replaced(std::string file, const std::string& what, const std::string& with) {
  const std::size_t at = file.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) file.replace(at, what.size(), with);
  return file;
}

// A file around `text` with its right checksum: only what the text is can be wrong.
std::string AroundText(const std::string& text) {
  return ProfileArchive::Compose(text, UserUtils::CheckSum(text), kExportTime);
}

std::string ChecksumOf(const std::string& file) {
  // The 10 is the length of "checksum: ", so a line "checksum: 17" gives "17". The field must be
  // in the file.
  const std::size_t at = file.find("checksum: ") + 10;
  return file.substr(at, file.find('\n', at) - at);
}

// The fixture is a GoogleTest fixture already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProfileArchiveRefusal : public ProfileArchiveFiles, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(ProfileArchiveRefusal, NamesTheFieldAndChangesNothing) {
  // The stored profile is itself cut short and has a wrong checksum, so the test also shows that a
  // refused import does not tidy up or drop a damaged profile.
  const std::string previous = ArchiveSampleText().substr(0, 40) + "x";
  StoreProfile(into, previous, "99");
  // The store and the directory listing are recorded after the save and before the import. The bad
  // file goes into another folder, so it does not appear in the listing.
  const std::string storeBefore = engine::test::TempDir::Read(into.Path());
  const std::set<std::string> dirBefore = FilesIn(intoDir);
  const std::filesystem::path file = files.Write("bad.txt", GetParam().damage(GoodFile()));

  EXPECT_EQ(ProfileArchive::Import(into, file, intoDir.Path(), kExportTime, message),
            ProfileArchive::ImportResult::Refused);
  // rfind with position 0 can match only at the start, so this is a prefix test: the table gives
  // the beginning of the message and leaves out parts that vary.
  EXPECT_EQ(message.rfind(file.string() + ": " + GetParam().fault, 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << "more than one line: " << message;
  EXPECT_EQ(into.GetString(UserUtils::kProfileKey), previous);
  // Compares the raw bytes of the store file, so even a save that kept the same values but wrote
  // them differently would be noticed.
  EXPECT_EQ(engine::test::TempDir::Read(into.Path()), storeBefore);
  EXPECT_EQ(FilesIn(intoDir), dirBefore) << "a refused import left a file behind";
}

// The expected faults also fix the order of the checks. A cut or lengthened body is reported under
// bytes, although its checksum would be wrong too. Cases built by AroundText have a correct
// header, so they get as far as the XML. CutInTheHeader keeps 30 bytes: the first two lines take
// 17 and 10, so the file ends three characters into the third. AnImage passes its length, 16,
// because the zero bytes in the literal would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(
    Damages, ProfileArchiveRefusal,
    ::testing::Values(
        RefusedFile{"FlippedByteInTheProfile",
                    [](std::string f) {
                      // Flipping one bit near the end leaves the length as it was, so the byte
                      // count still fits and only the checksum can tell.
                      f[f.size() - 20] ^= 0x01;
                      return f;
                    },
                    "checksum: does not match the profile text"},
        RefusedFile{"WrongChecksum",
                    [](std::string f) {
                      const std::string sum = ChecksumOf(f);
                      // Drops the first digit and adds a 7 at the end: 12345 becomes 23457. The
                      // result still reads as a number, so the fault has to come from the
                      // comparison with the text.
                      return Replaced(f, "checksum: " + sum, "checksum: " + sum.substr(1) + "7");
                    },
                    "checksum: does not match the profile text"},
        RefusedFile{"ChecksumNotANumber",
                    [](std::string f) { return Replaced(f, "checksum: " + ChecksumOf(f), "checksum: 12ab"); },
                    "checksum: \"12ab\" is not a checksum"},
        RefusedFile{"CutInTheProfile", [](std::string f) { return f.substr(0, f.size() - 30); },
                    "bytes: the header says"},
        RefusedFile{"CutInTheHeader", [](std::string f) { return f.substr(0, 30); },
                    "header: the file ends inside its header"},
        RefusedFile{"SomethingAppended", [](std::string f) { return f + "<user/>\n"; }, "bytes: the header says"},
        RefusedFile{"Empty", [](std::string) { return std::string(); }, "format: the file is empty"},
        RefusedFile{"AnImage", [](std::string) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
                    "format: not a Slowshot profile"},
        RefusedFile{"TheBareProfileText", [](std::string) { return ArchiveSampleText(); },
                    "format: not a Slowshot profile"},
        RefusedFile{"NewerFormat", [](std::string f) { return Replaced(f, "format: 1\n", "format: 2\n"); },
                    "format: 2 is newer than this game reads (1)"},
        RefusedFile{"NewerFormatWithAFieldOfItsOwn",
                    [](std::string f) {
                      // The unknown field stands before the format line. The newer format must
                      // still be what is reported, since a later format may well have fields that
                      // this one does not know. With format 1, as in UnknownField, the field
                      // itself is the fault.
                      return Replaced(f, "Slowshot profile\nformat: 1\n",
                                      "Slowshot profile\nsigned by: someone\nformat: 2\n");
                    },
                    "format: 2 is newer than this game reads (1)"},
        RefusedFile{"NoFormat", [](std::string f) { return Replaced(f, "format: 1\n", ""); }, "format: missing"},
        RefusedFile{"UnknownField",
                    [](std::string f) { return Replaced(f, "format: 1\n", "format: 1\ncolour: red\n"); },
                    "header: line 3: \"colour\" is not a field"},
        RefusedFile{"FieldTwice",
                    [](std::string f) {
                      const std::string sum = ChecksumOf(f);
                      // Both lines carry the same correct value; repeating a field is refused even
                      // when the copies agree.
                      return Replaced(f, "checksum: " + sum + "\n", "checksum: " + sum + "\nchecksum: " + sum + "\n");
                    },
                    "checksum: given twice"},
        RefusedFile{"NoBytes",
                    [](std::string f) {
                      const std::size_t at = f.find("bytes: ");
                      // Removes the whole line with its newline. For "bytes: 812" starting at 40
                      // the newline is at 50, so 50 + 1 - 40 = 11 characters go and no empty line
                      // is left to end the header early.
                      return f.erase(at, f.find('\n', at) + 1 - at);
                    },
                    "bytes: missing"},
        RefusedFile{"BytesNotANumber", [](std::string f) { return Replaced(f, "bytes: ", "bytes: -"); }, "bytes: \"-"},
        RefusedFile{"ExportTimeNotATime",
                    [](std::string f) { return Replaced(f, "2026-12-26T16:40:05Z", "yesterday"); },
                    "exported: \"yesterday\" is not a UTC time"},
        RefusedFile{"NotXml", [](std::string) { return AroundText("coins=999999"); }, "profile: not well-formed XML"},
        RefusedFile{"AnotherDocument", [](std::string) { return AroundText("<level id=\"1\"/>"); },
                    "profile: the root element is \"level\""},
        RefusedFile{"AProfileWithoutItsLevels", [](std::string) { return AroundText("<user><inventory/></user>"); },
                    "profile: "}),
    [](const ::testing::TestParamInfo<RefusedFile>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game
