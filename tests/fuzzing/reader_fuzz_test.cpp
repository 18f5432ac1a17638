#include "fuzzing/reader_fuzz.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class ReaderFuzzReplay : public ::testing::TestWithParam<std::string> {};

// Every input a fuzz program failed on is read again; a crash or sanitizer report ends the test
// program as it ended the fuzz program.
TEST_P(ReaderFuzzReplay, SavedFailuresReadSafely) {
  ReaderFuzz feed(GetParam(), SLOWSHOT_TEST_CONTENT_DIR);
  const fs::path dir = fs::path(SLOWSHOT_TEST_FUZZ_REGRESSION_DIR) / GetParam();
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no saved failures for " << GetParam();
  std::vector<fs::path> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  for (const fs::path& file : cases) EXPECT_EQ(feed.Feed(Bytes(file)), std::nullopt) << file;
}

// The seeds come from the shipped content and the game's own writers: each reads as the game reads
// it, so the entry hands the reader the file it names.
TEST_P(ReaderFuzzReplay, ShippedSeedsRead) {
  ReaderFuzz feed(GetParam(), SLOWSHOT_TEST_CONTENT_DIR);
  const std::vector<ReaderFuzz::Seed> seeds = feed.Seeds();
  ASSERT_FALSE(seeds.empty());
  for (const ReaderFuzz::Seed& seed : seeds) EXPECT_EQ(feed.Feed(Bytes(seed.bytes)), std::nullopt) << seed.name;
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFuzzReplay, ::testing::ValuesIn(ReaderFuzz::Targets()),
                         [](const ::testing::TestParamInfo<std::string>& target) { return target.param; });

// Each fuzz program is named after a target; a misspelt one must not quietly feed nothing.
TEST(ReaderFuzzTargets, UnknownTargetIsRefused) {
  EXPECT_FALSE(ReaderFuzz::Known("level"));
  EXPECT_TRUE(ReaderFuzz::Known("levels"));
  EXPECT_THROW(ReaderFuzz("level", SLOWSHOT_TEST_CONTENT_DIR), std::invalid_argument);
}

}  // namespace
}  // namespace fuzz
