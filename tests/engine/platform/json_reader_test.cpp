/*
 * Tests the step from text or a file to a document: Parse is given text and a name, Load a path,
 * and both return an empty optional when no document can be had. Faults go into a vector owned by
 * the test, and faults found later, while values are read from the document, land in the same
 * list. The expected lines start with the file name; where the place is known, a text position or
 * the path of a value follows.
 */
#include "engine/platform/json_reader.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

struct BadText {
  // Becomes the end of the test's name, so it must have no spaces or punctuation and be unique in
  // the table.
  const char* name;
  std::string text;
  const char* fault;  // the one line expected
};

class JsonReaderBadText : public ::testing::TestWithParam<BadText> {};

// An array of `count` numbers beyond the double range.
std::string HugeNumbers(int count) {
  // The first number is written before the loop, so count must be at least 1: HugeNumbers(3) is
  // "[1e400, 1e400, 1e400]".
  std::string text = "[1e400";
  for (int i = 1; i < count; ++i) text += ", 1e400";
  return text + "]";
}

TEST_P(JsonReaderBadText, IsOneFaultLineAndNoDocument) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  EXPECT_FALSE(reader.Parse(GetParam().text, "a.json"));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], GetParam().fault);
  EXPECT_EQ(reader.faultCount(), 1u);
}

// Lines and columns count from 1. The truncated text has 11 characters, so its fault is at column
// 12, just past the end; the broken byte comes after the bracket and the quote, at column 3. An
// array of 65 huge numbers is one more than the 64 that are put up with.
INSTANTIATE_TEST_SUITE_P(
    Parse, JsonReaderBadText,
    ::testing::Values(BadText{"Syntax", "{\n  \"a\": 1,\n}", "a.json: line 3, column 1: not valid JSON"},
                      BadText{"Truncated", "{\"a\": [1, 2", "a.json: line 1, column 12: not valid JSON"},
                      BadText{"Empty", "", "a.json: line 1, column 1: not valid JSON"},
                      BadText{"TooManyNumbersBeyondDouble", HugeNumbers(65),
                              "a.json: not valid JSON: more than 64 numbers beyond the double range"},
                      BadText{"BrokenUtf8", "[\"\xff\"]", "a.json: line 1, column 3: not valid JSON"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(JsonReader, DeeplyNestedTextIsReadWithoutRecursion) {
  const std::size_t depth = 100000;
  std::vector<std::string> faults;
  JsonReader reader(faults);
  // The brackets balance, giving 100000 arrays inside one another; a reader that called itself
  // once per level could run out of stack here.
  const std::optional<JsonValue> doc = reader.Parse(std::string(depth, '[') + std::string(depth, ']'), "deep.json");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(doc->Describe(), "an array");
}

// A number beyond the double range is a fault of the value holding it, not of the whole text:
// the rest of the document reads as usual.
TEST(JsonReader, ANumberBeyondTheDoubleRangeIsAFaultOfItsValueOnly) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc =
      reader.Parse(R"({"huge": 1e400, "tiny": [-12.5e+4000, 2], "ok": 3, "text": "x"})", "a.json");
  ASSERT_TRUE(doc) << (faults.empty() ? "" : faults[0]);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(doc->Int("ok", 0, 10), 3);
  EXPECT_EQ(doc->Text("text"), "x");
  EXPECT_FALSE(doc->Float("huge", -1.0f, 1.0f));
  // Float has already recorded this very line for huge, so the fallback 7 comes back without a
  // second one.
  EXPECT_EQ(doc->IntOr("huge", 0, 10, 7), 7);
  const std::vector<JsonValue> tiny = doc->Array("tiny")->Elements();
  EXPECT_FALSE(tiny[0].AsInt(0, 10));
  EXPECT_EQ(tiny[1].AsInt(0, 10), 2);
  EXPECT_EQ(tiny[0].Describe(), "-12.5e+4000");
  // This is a different complaint about the same value, so it gets a line of its own.
  EXPECT_FALSE(doc->Object("huge"));
  EXPECT_EQ(faults, (std::vector<std::string>{"a.json: huge: 1e400 is beyond the double range",
                                              "a.json: tiny[0]: -12.5e+4000 is beyond the double range",
                                              "a.json: huge: must be an object"}));
  // Written back, the digits are kept as a string, so the text reads again.
  EXPECT_EQ(doc->Dump(), R"({"huge":"1e400","ok":3,"text":"x","tiny":["-12.5e+4000",2]})");
}

TEST(JsonReader, RefusesTextNestedDeeperThanItsLimit) {
  struct Case {
    std::size_t depth;
    bool read;
  };
  for (const Case c : {Case{3, true}, Case{4, false}}) {
    std::vector<std::string> faults;
    JsonReader reader(faults);
    reader.SetMaxDepth(3);
    // The object is one level and the brackets add depth - 1 more: depth 3 gives {"a": [[]]}, just
    // within the limit, and depth 4 gives {"a": [[[]]]}, one level too many.
    const std::optional<JsonValue> doc =
        reader.Parse("{\"a\": " + std::string(c.depth - 1, '[') + std::string(c.depth - 1, ']') + "}", "a.json");
    EXPECT_EQ(doc.has_value(), c.read) << c.depth;
    EXPECT_EQ(faults, c.read ? std::vector<std::string>{} : std::vector<std::string>{"a.json: nested deeper than 3 levels"})
        << c.depth;
  }
}

TEST(JsonReader, ReadsARegularFile) {
  test::TempDir dir;
  const std::filesystem::path file = dir.Write("ok.json", R"({"n": 3})");
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Load(file);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Int("n", 0, 10), 3);
  EXPECT_EQ(reader.file(), file.string());
  EXPECT_TRUE(faults.empty());
}

// Things found where a file should be: named, never read (a pipe would block, a device never ends).
TEST(JsonReader, RefusesWhatIsNotARegularFileOfSensibleSize) {
  test::TempDir dir;
  const std::filesystem::path missing = dir.Path() / "absent.json";
  const std::filesystem::path folder = dir.Path() / "folder.json";
  std::filesystem::create_directory(folder);
  const std::filesystem::path pipe = dir.Path() / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path device = dir.Path() / "zero.json";
  // The link is followed, so the fault names the device it points to.
  std::filesystem::create_symlink("/dev/zero", device);
  const std::filesystem::path huge = dir.Write("huge.json", "[]");
  // One byte over the limit, the smallest size that must be refused.
  std::filesystem::resize_file(huge, JsonReader::kMaxFileBytes + 1);

  const std::pair<std::filesystem::path, std::string> cases[] = {
      {missing, "file is missing or unreadable"},
      {folder, "is a folder, not a file that can be read"},
      {pipe, "is a pipe, not a file that can be read"},
      {device, "is a device, not a file that can be read"},
      {huge, "is " + std::to_string(JsonReader::kMaxFileBytes + 1) + " bytes long; a file read here may hold at most " +
                 std::to_string(JsonReader::kMaxFileBytes) + " bytes"},
  };
  for (const auto& [path, what] : cases) {
    std::vector<std::string> faults;
    JsonReader reader(faults);
    EXPECT_FALSE(reader.Load(path));
    ASSERT_EQ(faults.size(), 1u) << path;
    EXPECT_EQ(faults[0], path.string() + ": " + what);
  }
}

TEST(JsonReader, TheSameFaultTwiceIsOneLine) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Parse("[1]", "a.json");
  ASSERT_TRUE(doc);
  // Two fields asked of something that is not an object: the one fault is said once.
  doc->Int("a", 0, 1);
  doc->Text("b");
  EXPECT_EQ(faults, std::vector<std::string>{"a.json: (top level): must be an object"});
  EXPECT_EQ(reader.faultCount(), 1u);
}

}  // namespace
}  // namespace engine
