#include "services/firebase_analytics_manager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/render/temp_dir.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game {
namespace {

class AnalyticsFile : public testing_support::EngineFixture {
 protected:
  AnalyticsFile() : dir("analytics") { FirebaseAnalyticsManager::SetEventFile(dir.Path() / "analytics.jsonl"); }
  ~AnalyticsFile() override { FirebaseAnalyticsManager::SetEventFile(std::nullopt); }

  // Every line of the events file, each parsed (a line that is not JSON fails the test).
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir.Path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      try {
        lines.push_back(nlohmann::json::parse(line));
      } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "not a JSON line: " << line << " (" << e.what() << ")";
      }
    }
    return lines;
  }

  engine::test_support::TempDir dir;
};

// A player's name or a level's title may hold bytes that are not UTF-8; the event is still
// written, as one line of valid JSON with those bytes replaced, and the good text kept.
TEST_F(AnalyticsFile, BytesThatAreNotUtf8AreReplacedAndTheEventIsStillWritten) {
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  Step();
  const std::string bad = std::string("Ann\xff\xfe") + "e";  // two bytes no UTF-8 text holds
  const std::string cut = "caf\xc3";                         // a character cut in half
  EXPECT_NO_THROW(analytics->LogEvent("name" + bad, {{"player", bad}, {"level\xc0", cut}, {"plain", "ok"}}));
  EXPECT_NO_THROW(analytics->LogEvent("after", {{"n", "1"}}));
  const std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
  EXPECT_EQ(lines[0]["event"], "nameAnn" + replacement + replacement + "e");
  EXPECT_EQ(lines[0]["parameters"]["player"], "Ann" + replacement + replacement + "e");
  EXPECT_EQ(lines[0]["parameters"]["level" + replacement], "caf" + replacement);
  EXPECT_EQ(lines[0]["parameters"]["plain"], "ok");
  EXPECT_EQ(lines[1]["event"], "after");
}

}  // namespace
}  // namespace game
