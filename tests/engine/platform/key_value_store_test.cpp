/*
 * Tests a typed key-value store kept in one JSON file: values are set in memory, Save writes the
 * file whole by way of a temporary one, and a second store opened on the same path shows what
 * really reached the disk. Opening sorts a file into loaded, missing, unreadable as a whole, or
 * good but for some entries, and the tests check that damaged content is kept beside the store
 * before anything replaces it. The later tests cover flushing, where Save returns once the file is
 * readable and a background flush follows, and leftovers of a save cut short, up to killing a
 * child process in the middle of its work.
 */
#include "engine/platform/key_value_store.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/platform/atomic_file.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

using namespace std::string_literals;
using Type = KeyValueStore::ValueType;
using Status = KeyValueStore::LoadStatus;

class PlatformKeyValueStore : public ::testing::Test {
 protected:
  std::filesystem::path StorePath() const { return dir.Path() / "store.json"; }

  test::TempDir dir;
};

// Exact equality, telling -0 from 0 and any NaN equal to any NaN.
bool SameFloat(float a, float b) {
  // NaN has many bit patterns, so it is settled here, before the comparison of bits.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // The operator == would take -0.0f for 0.0f and so hide a lost sign.
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

struct Entry {
  const char* name;
  std::string key;
  // The alternative held decides which setter is used and which type the store must report.
  std::variant<std::int32_t, float, std::string> value;
};

// The table is static, so it is built once and the returned reference stays valid. The values sit
// at the edges where text loses something: the float limits, negative zero, NUL bytes (the s
// suffix keeps the text after them) and bytes that are not UTF-8 and so cannot stand in a JSON
// string as they are.
const std::vector<Entry>& RoundTripCases() {
  static const std::vector<Entry> cases = {
      {"int zero", "i0", 0},
      {"int negative", "i1", -1},
      {"int min", "i2", std::numeric_limits<std::int32_t>::min()},
      {"int max", "i3", std::numeric_limits<std::int32_t>::max()},
      {"float tenth", "f0", 0.1f},
      {"float negative zero", "f1", -0.0f},
      {"float third", "f2", 1.0f / 3.0f},
      {"float max", "f3", std::numeric_limits<float>::max()},
      {"float lowest", "f4", std::numeric_limits<float>::lowest()},
      {"float smallest subnormal", "f5", std::numeric_limits<float>::denorm_min()},
      {"float smallest normal", "f6", std::numeric_limits<float>::min()},
      {"float just above one", "f7", std::nextafter(1.0f, 2.0f)},
      {"float infinity", "f8", std::numeric_limits<float>::infinity()},
      {"float minus infinity", "f9", -std::numeric_limits<float>::infinity()},
      {"float nan", "f10", std::numeric_limits<float>::quiet_NaN()},
      {"float large integer", "f11", 16777216.0f},
      // 7.038531e-26: its shortest text read as a double and narrowed lands on the next float.
      {"float that double rounding would change", "f12", std::bit_cast<float>(0x15ae43fdu)},
      {"string empty", "s0", ""s},
      {"string xml profile", "s1",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profile coins=\"120\" name='Ann &amp; Bo'>\r\n"
       "\t<Weapon id=\"bow\"/><!-- x --></Profile>\n"s},
      {"string quotes and backslashes", "s2", R"(say "hi" \ \\ \" \n {"int":5})"s},
      {"string control characters and nul", "s3", "a\0b\x01\x1f\x7f\b\f\r\n\t"s},
      {"string non-ascii utf8", "s4", "Đã có popup này rồi ✓ 日本語 😀"s},
      {"string invalid utf8 bytes", "s5", "\xff\xfe ok \xc3"s},
      {"string encoded surrogate", "s6", "\xed\xa0\x80"s},
      {"string overlong encoding", "s7", "\xc0\xaf"s},
      {"string long", "s8", std::string(100000, 'x') + "end"},
      {"key with odd characters", "a.b/c d \"q\" ключ", 7},
      {"empty key", "", "empty key value"s},
  };
  return cases;
}

// The type is checked before the value, and the defaults 12345 and "fallback" occur in no table
// entry, so an entry that is absent or of another type cannot pass by its default.
void ExpectHolds(const KeyValueStore& store, const Entry& entry) {
  if (const auto* n = std::get_if<std::int32_t>(&entry.value)) {
    EXPECT_EQ(store.TypeOf(entry.key), Type::Int);
    EXPECT_EQ(store.GetInt(entry.key, 12345), *n);
  } else if (const auto* f = std::get_if<float>(&entry.value)) {
    EXPECT_EQ(store.TypeOf(entry.key), Type::Float);
    const float got = store.GetFloat(entry.key, 12345.0f);
    EXPECT_TRUE(SameFloat(got, *f)) << "got " << got << " want " << *f;
  } else {
    EXPECT_EQ(store.TypeOf(entry.key), Type::String);
    EXPECT_EQ(store.GetString(entry.key, "fallback"), std::get<std::string>(entry.value));
  }
}

TEST_F(PlatformKeyValueStore, EveryTypeRoundTripsExactlyThroughTheFile) {
  KeyValueStore store(StorePath());
  // A path with no file is a normal start, told apart from a file that could not be read.
  EXPECT_EQ(store.LastLoad().status, Status::Missing);
  for (const auto& entry : RoundTripCases()) {
    // The type of the variant's value picks the setter at compile time, so a float cannot slip
    // into SetInt by conversion.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::int32_t>) EXPECT_TRUE(store.SetInt(entry.key, v));
          else if constexpr (std::is_same_v<V, float>) EXPECT_TRUE(store.SetFloat(entry.key, v));
          else EXPECT_TRUE(store.SetString(entry.key, v));
        },
        entry.value);
  }
  std::string error;
  ASSERT_TRUE(store.Save(error)) << error;

  KeyValueStore reopened(StorePath());
  ASSERT_EQ(reopened.LastLoad().status, Status::Loaded) << reopened.LastLoad().reason;
  // Comparing the key lists also catches surplus entries, which the loop over the known cases
  // would miss.
  EXPECT_EQ(reopened.Keys(), store.Keys());
  for (const auto& entry : RoundTripCases()) {
    SCOPED_TRACE(entry.name);
    ExpectHolds(reopened, entry);
  }
}

TEST_F(PlatformKeyValueStore, FileIsTypedJsonThatPeopleCanRead) {
  KeyValueStore store(StorePath());
  store.SetInt("coins", 5);
  // Widened to a double, 0.1f is 0.10000000149011612; the file must hold 0.1, which still reads
  // back as the same float.
  store.SetFloat("volume", 0.1f);
  store.SetString("profile", "<Profile a=\"1\"/>\n");
  std::string error;
  ASSERT_TRUE(store.Save(error)) << error;

  const auto doc = nlohmann::json::parse(test::TempDir::Read(StorePath()));
  EXPECT_EQ(doc["format"], 1);
  // The value is wrapped in an object whose one key names its type, so 5 as an int and 5 as a
  // float stay distinct in the file.
  EXPECT_EQ(doc["entries"]["coins"], nlohmann::json({{"int", 5}}));
  EXPECT_EQ(doc["entries"]["profile"], nlohmann::json({{"string", "<Profile a=\"1\"/>\n"}}));
  // The float is written as its shortest text, not as the double nearest to it.
  EXPECT_NE(test::TempDir::Read(StorePath()).find("\"float\": 0.1\n"), std::string::npos);
}

TEST_F(PlatformKeyValueStore, LoadsAHandWrittenFile) {
  // A float may be written without a point, as c shows. In string_hex two digits make one byte, so
  // "00ff" is the bytes 0x00 and 0xff, which a plain JSON string could not carry together.
  dir.Write("store.json", R"({"format":1,"entries":{
      "a":{"int":-7}, "b":{"float":2.5}, "c":{"float":3}, "d":{"string":"x\ny"}, "e":{"string_hex":"00ff"}}})");
  KeyValueStore store(StorePath());
  ASSERT_EQ(store.LastLoad().status, Status::Loaded) << store.LastLoad().reason;
  EXPECT_EQ(store.GetInt("a"), -7);
  EXPECT_EQ(store.GetFloat("b"), 2.5f);
  EXPECT_EQ(store.GetFloat("c"), 3.0f);
  EXPECT_EQ(store.GetString("d"), "x\ny");
  EXPECT_EQ(store.GetString("e"), "\0\xff"s);
  // Loading is not a change, so there is nothing to save yet.
  EXPECT_FALSE(store.IsDirty());
}

TEST_F(PlatformKeyValueStore, ReadingUnderAnotherTypeGivesTheDefault) {
  KeyValueStore store;
  store.SetInt("int", 5);
  store.SetFloat("float", 0.5f);
  store.SetString("string", "5");

  struct Case {
    const char* key;
    std::int32_t wantInt;
    float wantFloat;
    std::string wantString;
  };
  // The defaults -1, -1.0f and "dflt" differ from the stored values, so a conversion between types
  // would show: "5" must not come back from GetInt as 5.
  const Case cases[] = {
      {"int", 5, -1.0f, "dflt"},
      {"float", -1, 0.5f, "dflt"},
      {"string", -1, -1.0f, "5"},  // no parsing of "5" as a number
      {"absent", -1, -1.0f, "dflt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, -1), c.wantInt);
    EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.wantFloat);
    EXPECT_EQ(store.GetString(c.key, "dflt"), c.wantString);
  }
  // Without a default argument the getters fall back to 0, 0.0f and the empty string.
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetFloat("absent"), 0.0f);
  EXPECT_EQ(store.GetString("absent"), "");
}

TEST_F(PlatformKeyValueStore, SettingAnotherTypeReplacesTheEntry) {
  KeyValueStore store;
  store.SetInt("k", 5);
  store.SetString("k", "now text");
  EXPECT_EQ(store.TypeOf("k"), Type::String);
  // The earlier 5 is gone, not hidden behind the string: a key has one value of one type.
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
}

TEST_F(PlatformKeyValueStore, ChangesStayInMemoryUntilSave) {
  std::string error;
  KeyValueStore store(StorePath());
  EXPECT_FALSE(store.IsDirty());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  EXPECT_TRUE(store.IsDirty());
  // Setting values does not touch the disk, so the file is still absent here.
  EXPECT_FALSE(std::filesystem::exists(StorePath()));
  ASSERT_TRUE(store.Save(error)) << error;
  EXPECT_FALSE(store.IsDirty());

  store.SetInt("a", 100);
  EXPECT_TRUE(store.DeleteKey("b"));
  // The second call finds nothing to delete and says so with false.
  EXPECT_FALSE(store.DeleteKey("b"));
  // A new store on the same path reads the disk, where a is still 1 and b still exists; the 100
  // and the deletion are in the memory of store until the next Save.
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("a"), 1);
  EXPECT_TRUE(KeyValueStore(StorePath()).HasKey("b"));

  ASSERT_TRUE(store.Save(error)) << error;
  KeyValueStore reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("a"), 100);
  EXPECT_FALSE(reopened.HasKey("b"));

  reopened.DeleteAll();
  // Emptying the store is a change like the others and reaches the file with the next Save.
  EXPECT_TRUE(reopened.IsDirty());
  EXPECT_TRUE(reopened.Keys().empty());
  ASSERT_TRUE(reopened.Save(error)) << error;
  EXPECT_TRUE(KeyValueStore(StorePath()).Keys().empty());
}

TEST_F(PlatformKeyValueStore, KeysAreSortedByteWise) {
  KeyValueStore store;
  for (const char* key : {"b", "a", "C", "aa", "é"}) store.SetInt(key, 1);
  // The order is that of unsigned bytes: C is 0x43, a is 0x61, b is 0x62 and é starts with 0xC3,
  // so capitals come first and é last. Compared as signed chars, é would move to the front.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"C", "a", "aa", "b", "é"}));
}

TEST_F(PlatformKeyValueStore, DescribeGivesTypeAndValue) {
  KeyValueStore store;
  store.SetInt("i", -5);
  store.SetFloat("f", 0.5f);
  store.SetFloat("tenth", 0.1f);
  store.SetString("s", "a\"b\nc");
  // The string is shown quoted and escaped, so its line break becomes \n and the description stays
  // on one line.
  const std::pair<const char*, const char*> cases[] = {
      {"i", "int -5"}, {"f", "float 0.5"}, {"tenth", "float 0.1"}, {"s", R"(string "a\"b\nc")"}};
  for (const auto& [key, want] : cases) EXPECT_EQ(store.Describe(key), want) << key;
  EXPECT_EQ(store.Describe("absent"), std::nullopt);
}

TEST_F(PlatformKeyValueStore, KeysThatAreNotUtf8AreRefusedAndLogged) {
  LogCapture capture;
  KeyValueStore store;
  // The byte 0xFF occurs nowhere in UTF-8. The setter returns false and changes nothing, so the
  // store is not marked as changed either.
  EXPECT_FALSE(store.SetInt("bad\xff", 1));
  EXPECT_FALSE(store.HasKey("bad\xff"));
  EXPECT_FALSE(store.IsDirty());
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "keys must be UTF-8"));
}

TEST_F(PlatformKeyValueStore, SaveWithoutAFileFails) {
  // A store made without a path works in memory; Save then has no target and must fail with a
  // reason, leaving the change pending.
  KeyValueStore store;
  store.SetInt("a", 1);
  std::string error;
  EXPECT_FALSE(store.Save(error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(store.IsDirty());
}

// Saves {"v": 1}, then sets v to 2 for a save that the test makes fail.
class PlatformKeyValueStoreFailedSave : public PlatformKeyValueStore {
 protected:
  void SetUp() override {
    store.Open(StorePath());
    store.SetInt("v", 1);
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    // A copy of the good file's bytes, against which the file is compared after the failed save.
    before = test::TempDir::Read(StorePath());
    store.SetInt("v", 2);
  }

  // A failed save must name the store's path, leave the file byte for byte as it was, and keep the
  // store marked as changed, so that the same store can try again.
  void ExpectFailureKeptOldFile() {
    std::string error;
    EXPECT_FALSE(store.Save(error));
    EXPECT_NE(error.find(StorePath().string()), std::string::npos) << error;
    EXPECT_EQ(test::TempDir::Read(StorePath()), before);
    EXPECT_EQ(KeyValueStore(StorePath()).GetInt("v"), 1);
    EXPECT_TRUE(store.IsDirty());
  }

  KeyValueStore store;
  std::string before;
};

TEST_F(PlatformKeyValueStoreFailedSave, TempPathTakenByADirectory) {
  const auto tmp = AtomicFile::TempPathFor(StorePath());
  // A folder under the temporary name stops the save before a byte is written.
  std::filesystem::create_directory(tmp);
  ExpectFailureKeptOldFile();
  EXPECT_TRUE(std::filesystem::is_directory(tmp));  // not ours to remove

  std::filesystem::remove(tmp);
  std::string error;
  // With the obstacle gone the same store saves without being set again, because the failure left
  // the value 2 in memory.
  ASSERT_TRUE(store.Save(error)) << error;
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("v"), 2);
}

TEST_F(PlatformKeyValueStoreFailedSave, WriteFailsOnAFullDevice) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // Writing through this link really fails with ENOSPC after the temporary file was opened.
  const auto tmp = AtomicFile::TempPathFor(StorePath());
  // The store's own file is not involved: the write goes to the temporary name, and so to the full
  // device, before the old file would be replaced.
  std::filesystem::create_symlink("/dev/full", tmp);
  ExpectFailureKeptOldFile();
  // symlink_status looks at the link itself; plain exists(tmp) would ask about the device behind
  // it. The link was used as the temporary file, so it has to be cleaned up.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
}

TEST_F(PlatformKeyValueStore, SaveFailsWhenTheDirectoryVanished) {
  const auto path = dir.Path() / "sub" / "store.json";
  std::filesystem::create_directory(path.parent_path());
  // The folder still exists while the store is opened, so the failure comes from Save and not from
  // opening.
  KeyValueStore store(path);
  store.SetInt("v", 1);
  std::filesystem::remove_all(path.parent_path());

  std::string error;
  EXPECT_FALSE(store.Save(error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_TRUE(store.IsDirty());
}

TEST_F(PlatformKeyValueStore, SuccessfulSaveLeavesNoTemporaryFile) {
  KeyValueStore store(StorePath());
  store.SetInt("a", 1);
  std::string error;
  ASSERT_TRUE(store.Save(error)) << error;
  // Saving again with nothing changed must also succeed and leave nothing behind.
  ASSERT_TRUE(store.Save(error)) << error;
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(item.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"store.json"});
}

// One table row; bytes is a whole file in the first test that uses it and the JSON of one entry in
// the second.
struct UnreadableCase {
  const char* name;
  std::string bytes;
};

TEST_F(PlatformKeyValueStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  // These files fail as a whole: the text is not JSON, or the top level, format or entries is not
  // what it must be, so there are no single entries to rescue. Format 2 is refused as well, since
  // the store reads format 1.
  const UnreadableCase cases[] = {
      {"empty file", ""},
      {"not json", "coins=5"},
      {"truncated", R"({"format":1,"entries":{"a":{"int":5})"},
      {"invalid utf8 in json", "{\"format\":1,\"entries\":{\"a\":{\"string\":\"\xff\"}}}"},
      {"top level array", "[]"},
      {"no format", R"({"entries":{}})"},
      {"future format", R"({"format":2,"entries":{}})"},
      {"entries is an array", R"({"format":1,"entries":[]})"},
      {"format beyond the double range", R"({"format":1e400,"entries":{}})"},
      {"top level beyond the double range", "-1e400"},
      {"beyond the double range, then cut short", R"({"format":1,"entries":{"a":{"float":1e400})"},
      {"nested too deep", R"({"format":1,"entries":{"a":{"string":)" + std::string(100000, '[') +
                              std::string(100000, ']') + "}}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    // A folder per case keeps the files moved aside by one case away from the next.
    const auto path = dir.Write(std::filesystem::path(c.name) / "store.json", c.bytes);

    KeyValueStore store(path);
    const auto& load = store.LastLoad();
    ASSERT_EQ(load.status, Status::MovedAside);
    EXPECT_FALSE(load.reason.empty());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    // The moved file stays in the same folder, its name starting with the store's own, and its
    // bytes are unchanged.
    EXPECT_EQ(load.movedTo.parent_path(), path.parent_path());
    EXPECT_EQ(load.movedTo.filename().string().rfind("store.json.unreadable-", 0), 0u) << load.movedTo;
    EXPECT_EQ(test::TempDir::Read(load.movedTo), c.bytes);
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, path.string()));
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, load.movedTo.string()));
  }
}

// A store whose entries are good but for one; `bad` is that entry's JSON.
std::string StoreWithOneBadEntry(const std::string& bad) {
  // With "5" as the argument the last entry reads "bad":5, which leaves the text valid JSON with
  // two good entries before it.
  return R"({"format":1,"entries":{"coins":{"int":5},"currentUser":{"string":"<user/>"},"bad":)" + bad + "}}";
}

TEST_F(PlatformKeyValueStore, ABadEntryIsCopiedAsideAndEveryGoodEntryLoads) {
  // The texts parse, but the entry breaks a rule. 2147483648 and -2147483649 are one step outside
  // 32 bits, 184467440737095516160 is ten times 2 to the 64th, 1 with 400 zeros is beyond a
  // double, and 1e300 fits a double but not a float.
  const UnreadableCase cases[] = {
      {"entry not an object", "5"},
      {"entry with two types", R"({"int":5,"float":1.0})"},
      {"int as text", R"({"int":"5"})"},
      {"int with a fraction", R"({"int":1.5})"},
      {"int too large", R"({"int":2147483648})"},
      {"int too small", R"({"int":-2147483649})"},
      {"int beyond 64 bits", R"({"int":184467440737095516160})"},
      {"int beyond the double range", R"({"int":1)" + std::string(400, '0') + "}"},
      {"float as other text", R"({"float":"fast"})"},
      {"float out of range", R"({"float":1e300})"},
      {"float beyond the double range", R"({"float":1e400})"},
      {"float below the double range", R"({"float":-1.5e99999})"},
      {"entry beyond the double range", "1E400"},
      {"string as number", R"({"string":5})"},
      {"bad hex", R"({"string_hex":"zz"})"},
      {"unknown type", R"({"bool":true})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    const std::string original = StoreWithOneBadEntry(c.bytes);
    const auto path = dir.Write(std::filesystem::path(c.name) / "store.json", original);

    KeyValueStore store(path);
    const auto& load = store.LastLoad();
    ASSERT_EQ(load.status, Status::BadEntriesSetAside) << load.reason;
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetString("currentUser"), "<user/>");
    EXPECT_FALSE(store.HasKey("bad"));
    ASSERT_EQ(load.badEntries.size(), 1u);
    EXPECT_EQ(load.badEntries[0].key, "bad");
    // The reason starts with the file name and the path of the entry, so the log line leads
    // straight to it.
    EXPECT_EQ(load.badEntries[0].reason.rfind("store.json: entries.bad", 0), 0u) << load.badEntries[0].reason;
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, load.badEntries[0].reason));
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, load.movedTo.string()));
    // The store text has three entries: one is left out and two are loaded.
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "1 bad entry left out, the other 2 loaded"));
    // The bad entry alone, as a store file; the store itself is untouched until it is saved.
    EXPECT_EQ(load.movedTo.filename().string().rfind("store.json.bad-entries-", 0), 0u) << load.movedTo;
    const auto aside = nlohmann::json::parse(test::TempDir::Read(load.movedTo));
    EXPECT_EQ(aside["format"], 1);
    EXPECT_EQ(aside["entries"].size(), 1u);
    EXPECT_TRUE(aside["entries"].contains("bad"));
    EXPECT_EQ(test::TempDir::Read(path), original);

    std::string error;
    // Saving now drops the bad entry from the store file, which loses nothing because it has been
    // copied aside; the next opening finds two good entries and reports Loaded.
    ASSERT_TRUE(store.Save(error)) << error;
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.LastLoad().status, Status::Loaded);
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"coins", "currentUser"}));
  }
}

TEST_F(PlatformKeyValueStore, TheDigitsOfANumberBeyondTheDoubleRangeAreKeptAside) {
  // No double can hold this number, so its digits have to be carried as text to reach both the
  // reason and the copy.
  const std::string digits = "-12.5e+4000";
  dir.Write("store.json", StoreWithOneBadEntry(R"({"float":)" + digits + "}"));
  KeyValueStore store(StorePath());
  ASSERT_EQ(store.LastLoad().status, Status::BadEntriesSetAside) << store.LastLoad().reason;
  EXPECT_NE(store.LastLoad().reason.find(digits), std::string::npos) << store.LastLoad().reason;
  EXPECT_NE(test::TempDir::Read(store.LastLoad().movedTo).find(digits), std::string::npos);
}

TEST_F(PlatformKeyValueStore, EveryBadEntryIsNamedInOneLine) {
  // The result has nine entries: good, then bad0 to bad7, each of those an int given as text.
  std::string entries = R"("good":{"int":1})";
  for (int i = 0; i < 8; ++i) entries += ",\"bad" + std::to_string(i) + R"(":{"int":"x"})";
  dir.Write("store.json", R"({"format":1,"entries":{)" + entries + "}}");
  LogCapture capture;
  KeyValueStore store(StorePath());
  const auto& load = store.LastLoad();
  ASSERT_EQ(load.status, Status::BadEntriesSetAside);
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"good"});
  EXPECT_EQ(load.badEntries.size(), 8u);
  EXPECT_EQ(nlohmann::json::parse(test::TempDir::Read(load.movedTo))["entries"].size(), 8u);
  EXPECT_TRUE(capture.Contains(spdlog::level::warn, "8 bad entries left out, the other 1 loaded"));
  // Eight bad entries with "and 3 more" means the line spells out five; LastLoad().badEntries
  // holds all eight.
  EXPECT_TRUE(capture.Contains(spdlog::level::warn, "and 3 more"));
}

// The copy of the bad entries cannot be written (its temporary name is taken by a folder): the
// store file is never replaced, so they stay in it.
TEST_F(PlatformKeyValueStore, BadEntriesThatCannotBeCopiedAsideAreNotOverwritten) {
  const std::string original = StoreWithOneBadEntry(R"({"int":"5"})");
  dir.Write("store.json", original);
  const auto blocker = dir.Path() / "store.json.bad-entries.tmp";
  // The folder takes the temporary name used for the copy of the bad entries, not the one used for
  // the store file, so it is the copy that fails.
  std::filesystem::create_directory(blocker);
  LogCapture capture;
  KeyValueStore store(StorePath());
  ASSERT_EQ(store.LastLoad().status, Status::BadEntriesKept);
  // The good entries are usable although the bad one could not be copied.
  EXPECT_EQ(store.GetInt("coins"), 5);
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "will not be overwritten"));

  store.SetInt("coins", 6);
  std::string error;
  // Save tries the copy again first and gives up while it fails; writing the store now would
  // destroy the one place where the bad entry exists.
  EXPECT_FALSE(store.Save(error));
  EXPECT_NE(error.find("not overwriting it"), std::string::npos) << error;
  EXPECT_EQ(test::TempDir::Read(StorePath()), original);

  // Once the copy can be made, the save goes through.
  std::filesystem::remove(blocker);
  ASSERT_TRUE(store.Save(error)) << error;
  // The status follows the successful copy made during Save, so LastLoad can change after opening.
  EXPECT_EQ(store.LastLoad().status, Status::BadEntriesSetAside);
  EXPECT_TRUE(nlohmann::json::parse(test::TempDir::Read(store.LastLoad().movedTo))["entries"].contains("bad"));
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("coins"), 6);
}

// Something other than a regular file at the store's path is named, never read.
TEST_F(PlatformKeyValueStore, OnlyARegularFileIsRead) {
  struct Case {
    const char* name;
    const char* kind;
    std::function<void(const std::filesystem::path&)> make;
  };
  // Opening a FIFO with no writer would block and /dev/zero has no end, so a store that read
  // before checking the kind would hang here.
  const Case cases[] = {
      {"fifo", "a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"link to /dev/zero", "a character device",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"folder", "a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.Path() / c.name / "store.json";
    // The name "link to /dev/zero" contains slashes and so becomes several nested folders, for
    // which create_directory would not be enough.
    std::filesystem::create_directories(path.parent_path());
    c.make(path);
    KeyValueStore store(path);
    const auto& load = store.LastLoad();
    // Such a thing is moved aside like a damaged file, which leaves the path free.
    ASSERT_EQ(load.status, Status::MovedAside);
    EXPECT_NE(load.reason.find(c.kind), std::string::npos) << load.reason;
    EXPECT_TRUE(store.Keys().empty());
  }
}

// Opened read-only (store list), nothing in the folder changes, whatever the file holds.
TEST_F(PlatformKeyValueStore, ReadOnlyOpeningLeavesTheFolderAsItIs) {
  // The first text is not JSON and yields nothing; the second has good entries beside a bad one,
  // so it loads in part.
  const std::string cases[] = {"garbage", StoreWithOneBadEntry(R"({"int":1e400})")};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    dir.Write("store.json", bytes);
    KeyValueStore store(StorePath(), KeyValueStore::Access::ReadOnly);
    // coins is present just when the second text was read, which tells the two expected statuses
    // apart.
    const bool partly = store.HasKey("coins");
    EXPECT_EQ(store.LastLoad().status, partly ? Status::BadEntriesKept : Status::Unreadable);
    EXPECT_FALSE(store.LastLoad().reason.empty());
    std::string error;
    store.SetInt("x", 1);
    EXPECT_FALSE(store.Save(error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.Path())) names.push_back(item.path().filename());
    // A single name in the folder means no copy was put aside and no temporary file was left.
    EXPECT_EQ(names, std::vector<std::string>{"store.json"});
    EXPECT_EQ(test::TempDir::Read(StorePath()), bytes);
  }
}

TEST_F(PlatformKeyValueStore, SavingAfterAMoveKeepsTheMovedFile) {
  dir.Write("store.json", "garbage");
  KeyValueStore store(StorePath());
  ASSERT_EQ(store.LastLoad().status, Status::MovedAside);
  store.SetInt("a", 1);
  std::string error;
  ASSERT_TRUE(store.Save(error)) << error;
  // The new store file takes the old path, while the moved one keeps its name and content.
  EXPECT_EQ(test::TempDir::Read(store.LastLoad().movedTo), "garbage");
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("a"), 1);
}

TEST_F(PlatformKeyValueStore, RepeatedMovesKeepEveryEarlierFile) {
  std::vector<std::filesystem::path> moved;
  // The three moves follow one another at once, so their names must differ even when made at
  // nearly the same time; otherwise a later file would replace an earlier one.
  for (const char* bytes : {"bad one", "bad two", "bad three"}) {
    dir.Write("store.json", bytes);
    KeyValueStore store(StorePath());
    ASSERT_EQ(store.LastLoad().status, Status::MovedAside);
    moved.push_back(store.LastLoad().movedTo);
  }
  EXPECT_EQ(test::TempDir::Read(moved[0]), "bad one");
  EXPECT_EQ(test::TempDir::Read(moved[1]), "bad two");
  EXPECT_EQ(test::TempDir::Read(moved[2]), "bad three");
}

// The file is written directly rather than through nlohmann::json; it must stay the same text.
TEST_F(PlatformKeyValueStore, FileTextIsWhatTheJsonLibraryWouldWrite) {
  KeyValueStore empty;
  // Parsing and dumping with an indent of 2 gives the library's form of the same data; its objects
  // are sorted by key, which is why "entries" stands before "format".
  EXPECT_EQ(empty.Serialize(), nlohmann::json::parse(empty.Serialize()).dump(2) + "\n");
  EXPECT_EQ(empty.Serialize(), "{\n  \"entries\": {},\n  \"format\": 1\n}\n");
  KeyValueStore store;
  for (const Entry& e : RoundTripCases()) {
    // A variant holds one alternative, so exactly one of these three lines stores the entry.
    if (const auto* n = std::get_if<std::int32_t>(&e.value)) store.SetInt(e.key, *n);
    if (const auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
    if (const auto* t = std::get_if<std::string>(&e.value)) store.SetString(e.key, *t);
  }
  std::string every;
  for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
  // The first 0x80 characters cover the control characters and the rest of ASCII, and with them
  // the escapes; lone bytes from 0x80 on would not be valid UTF-8.
  store.SetString("all bytes below 0x80", every.substr(0, 0x80));
  const std::string text = store.Serialize();
  EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n");
}

TEST_F(PlatformKeyValueStore, TheFileIsCompleteAndReadableAsSoonAsSaveReturns) {
  KeyValueStore store(StorePath());
  // Background is the mode a store starts in, and the one this test is about.
  ASSERT_EQ(store.flushMode(), KeyValueStore::FlushMode::Background);
  std::string error;
  for (int i = 0; i < 50; ++i) {
    store.SetInt("n", i);
    // The length changes with i, so a file that is stale, cut short or mixed from two saves
    // differs from Serialize().
    store.SetString("profile", std::string(5000 + i, 'x'));
    ASSERT_TRUE(store.Save(error)) << error;
    // Read straight away, whatever the background flush is doing.
    const std::string text = test::TempDir::Read(StorePath());
    EXPECT_EQ(text, store.Serialize());
    KeyValueStore reader(StorePath());
    ASSERT_EQ(reader.LastLoad().status, Status::Loaded);
    EXPECT_EQ(reader.GetInt("n"), i);
  }
  // Failures of the background work are reported here, since Save has long returned.
  EXPECT_TRUE(store.WaitForFlush(error)) << error;
}

TEST_F(PlatformKeyValueStore, BackgroundFlushesCoverEverySaveAndCoalesce) {
  KeyValueStore store(StorePath());
  std::string error;
  for (int i = 0; i < 200; ++i) {
    store.SetInt("n", i);
    ASSERT_TRUE(store.Save(error)) << error;
  }
  ASSERT_TRUE(store.WaitForFlush(error)) << error;
  // Saves are counted one by one, while the flushes behind them may be fewer.
  EXPECT_EQ(store.SavesWritten(), 200u);
  EXPECT_GE(store.FlushesDone(), 1u);
  // One flush can cover many saves: never more flushes than saves.
  EXPECT_LE(store.FlushesDone(), store.SavesWritten());
  // Waiting again with nothing new returns at once.
  EXPECT_TRUE(store.WaitForFlush(error));
}

TEST_F(PlatformKeyValueStore, ABurstOfSavesSharesAFewFlushes) {
  KeyValueStore store(StorePath());
  std::string error;
  // Taken before the first save, so elapsed covers the whole time in which flushes could have
  // happened.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    store.SetInt("coins", i);
    ASSERT_TRUE(store.Save(error)) << error;
  }
  // Nobody waits: the writer gathers the burst (one flush per 50 ms at most) and flushes it.
  ASSERT_TRUE(store.WaitForFlush(error)) << error;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // However slow the machine, no more flushes than 50 ms windows passed (plus the first and the last).
  EXPECT_GE(store.FlushesDone(), 1u);
  // With 120 ms elapsed, 120 / 50 is 2 and the limit is 4 flushes.
  EXPECT_LE(store.FlushesDone(), static_cast<std::size_t>(elapsed / 50 + 2)) << elapsed << " ms";
  EXPECT_LT(store.FlushesDone(), 20u);
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("coins"), 19);
}

TEST_F(PlatformKeyValueStore, FlushBeforeReturningFlushesInsideSave) {
  KeyValueStore store(StorePath());
  store.SetFlushMode(KeyValueStore::FlushMode::BeforeReturning);
  store.SetInt("a", 1);
  std::string error;
  ASSERT_TRUE(store.Save(error)) << error;
  EXPECT_EQ(store.SavesWritten(), 1u);
  // FlushesDone counts the background flushes, so it stays 0 when the flush happens inside Save.
  EXPECT_EQ(store.FlushesDone(), 0u);
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("a"), 1);
  // Switching back counts on.
  store.SetFlushMode(KeyValueStore::FlushMode::Background);
  // Nothing was changed since the last save, yet this one writes and is counted, bringing
  // SavesWritten to 2; the one background flush belongs to it.
  ASSERT_TRUE(store.Save(error)) << error;
  ASSERT_TRUE(store.WaitForFlush(error)) << error;
  EXPECT_EQ(store.SavesWritten(), 2u);
  EXPECT_EQ(store.FlushesDone(), 1u);
}

TEST_F(PlatformKeyValueStore, ReopeningWaitsForTheFlushesOfTheOldFile) {
  KeyValueStore store(StorePath());
  store.SetInt("a", 1);
  std::string error;
  ASSERT_TRUE(store.Save(error)) << error;
  // Open returns after the old file's flush is done, which is why the count is already 1 without a
  // call to WaitForFlush. The counters carry over to the new path.
  store.Open(dir.Path() / "other.json");
  EXPECT_EQ(store.SavesWritten(), 1u);
  EXPECT_EQ(store.FlushesDone(), 1u);
  EXPECT_EQ(KeyValueStore(StorePath()).GetInt("a"), 1);
}

// What a crash between writing the temporary file and renaming it leaves: the old file and a
// temporary one, whole or cut short.
TEST_F(PlatformKeyValueStore, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
  {
    KeyValueStore store(StorePath());
    store.SetInt("v", 1);
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
  }
  // This store has no path; it serves to produce the text that an interrupted save would have been
  // writing.
  KeyValueStore newer;
  newer.SetInt("v", 2);
  const std::string next = newer.Serialize();
  // The leftover is the complete next version, its first half, or an empty file. Even the complete
  // one must be ignored, since it was never renamed into place.
  for (const std::string& leftover : {next, next.substr(0, next.size() / 2), std::string()}) {
    dir.Write("store.json.tmp", leftover);
    KeyValueStore store(StorePath());
    ASSERT_EQ(store.LastLoad().status, Status::Loaded);
    EXPECT_EQ(store.GetInt("v"), 1);
    // The next save replaces the leftover and goes through.
    store.SetInt("w", 3);
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    ASSERT_TRUE(store.WaitForFlush(error)) << error;
    // The leftover was reused or replaced as the temporary file and then renamed, so the name is
    // free again.
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(StorePath())));
    EXPECT_EQ(KeyValueStore(StorePath()).GetInt("w"), 3);
    // Takes w out again, so the next round starts from a store that holds v alone.
    store.DeleteKey("w");
    ASSERT_TRUE(store.Save(error)) << error;
  }
}

// A child process saves big versions of the store over and over and is killed at random moments;
// the file left behind always reads as one whole version.
TEST_F(PlatformKeyValueStore, AProcessKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  // The large payload makes a write take longer, and the version number at its end ties it to the
  // "version" entry of the same save.
  const std::string big(40000, 'p');
  {
    // The block ends this store before the first fork, which copies the calling thread alone into
    // the child; flush work under way in the parent would not carry on there.
    KeyValueStore store(StorePath());
    store.SetInt("version", 0);
    store.SetString("payload", big + "0");
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
  }
  // The fixed seed repeats the same series of delays from run to run, though the moment of the
  // kill within a save still varies.
  std::mt19937 random(12345);
  int versionsSeen = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child does not leave this block: it saves until it is killed, or ends through _exit,
    // which runs no destructors and so leaves the parent's temporary folder alone.
    if (child == 0) {
      KeyValueStore store(StorePath());
      std::string error;
      // Goes on from the version found on disk, so the number rises across the rounds.
      for (int version = store.GetInt("version") + 1;; ++version) {
        store.SetInt("version", version);
        store.SetString("payload", big + std::to_string(version));
        if (!store.Save(error)) _exit(2);
      }
    }
    // Waits from 20 ms to just under 50 ms, so the kill falls at different points of the child's
    // work.
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended with _exit(2) after a failed save was not ended by a signal, so it is
    // caught here. Since waitpid has returned, no child is writing while the file is read below.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << status;

    KeyValueStore reader(StorePath());
    ASSERT_EQ(reader.LastLoad().status, Status::Loaded) << reader.LastLoad().reason;
    // The default -1 marks a missing entry, which the next check refuses.
    const int version = reader.GetInt("version", -1);
    ASSERT_GE(version, 0);
    // A file mixed from two versions would pair the number of one with the payload of the other.
    EXPECT_EQ(reader.GetString("payload"), big + std::to_string(version));
    // The version carries over from child to child, so passing 25 after 25 rounds means more than
    // one save per round on average.
    versionsSeen = std::max(versionsSeen, version);
  }
  // The children did get saves through between the kills.
  EXPECT_GT(versionsSeen, 25);
}

}  // namespace
}  // namespace engine
