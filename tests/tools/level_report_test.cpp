/*
 * Checks the level report from made-up data, with no game running. One test measures the length of
 * a level's paths against a shape whose length is known. The other feeds event lines of two
 * attempts, as the bot's log would hold them, through FromLines and then Table. It shows which
 * figures come from the won attempt alone and that faults are gathered from every attempt.
 */
#include "tools/autoplay/level_report.hpp"

#include <gtest/gtest.h>

#include "level/level_data.hpp"

using Json = nlohmann::json;

TEST(ToolsLevelReport, MeasuresTheHerosWayAlongEveryPath) {
  game::LevelData level;
  // A straight run, then a half circle of radius 2 drawn by its handles (a cubic is within a
  // few hundredths of the circle).
  level.paths.push_back(engine::BezierPath::Through({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}));
  // One cubic comes closest to a half circle with handles 4/3 of the radius long, here 2.67. Its
  // middle then lies at 3/4 of that height, 2 units up, which is the radius.
  const float k = 4.0f / 3.0f * 2.0f;
  level.paths.push_back(engine::BezierPath({{{10.0f, 0.0f, 0.0f}, std::nullopt, engine::Vector2{0.0f, k}},
                                            {{14.0f, 0.0f, 0.0f}, engine::Vector2{0.0f, k}, std::nullopt}}));
  // The straight run gives 10 and the half circle 6.28, so about 16.28 in all; the tolerance
  // covers the cubic's small departure from the circle.
  EXPECT_NEAR(tools::LevelReport::PathLength(level), 10.0 + 3.14159 * 2.0, 0.1);
}

TEST(ToolsLevelReport, ReportsTheWonAttemptAndJudgesEveryAttempt) {
  game::LevelData level;
  level.id = 3;
  level.file = "levels/level_3.json";
  level.hostages.resize(2);
  const Json view = {{{0.0, -5.5}, {6.2, 5.5}}, {{4.0, -5.5}, {10.0, 5.5}}};
  const auto window = [&](int attempt, int number, double seconds, double whole) {
    // In these brace lists, pairs that all begin with a string become a JSON object and anything
    // else an array. The extra braces round the target therefore make a list of one object.
    return Json{{"event", "window"},
                {"level", 3},
                {"attempt", attempt},
                {"window", number},
                {"start", 1.0},
                {"gameSeconds", seconds},
                {"heroWhole", 1.0},
                {"view", view},
                {"targets", {{{"kind", "Dung"}, {"at", {7.3, -2.6}}, {"whole", whole}, {"wholeAtShot", true}, {"mirror", false}}}}};
  };
  const auto end = [](const char* event, int attempt, int arrows) {
    // The empty lists are written as Json::array(), because bare braces would give null.
    return Json{{"event", event},
                {"level", 3},
                {"attempt", attempt},
                {"heroOutLongest", 0.0},
                {"heroOutSeconds", 0.0},
                {"runningSeconds", 12.5},
                {"alive", Json::array()},
                {"hostagesHit", Json::array()},
                {"arrows", arrows},
                {"headShots", 1},
                {"targets",
                 {{{"kind", "Dung"}, {"at", {7.3, -2.6}}, {"wholeSeconds", 0.4}, {"liveSeconds", 0.5}, {"window", 1}},
                  {{"kind", "barrel"}, {"at", {18.3, -2.6}}, {"wholeSeconds", 0.0}, {"liveSeconds", 0.0}, {"window", 0}}}}};
  };
  // A first attempt lost after a window where the enemy was only partly in view, then a win.
  const std::vector<Json> lines = {window(1, 1, 1.2, 0.8), end("lose", 1, 7), window(2, 1, 1.1, 1.0),
                                   window(2, 2, 0.9, 1.0), end("win", 2, 3)};
  const tools::LevelReport::Level report = tools::LevelReport::FromLines(level, lines);
  EXPECT_EQ(report.number, 3);
  // The directory is dropped from the file's name.
  EXPECT_EQ(report.file, "level_3.json");
  EXPECT_EQ(report.hostages, 2);
  EXPECT_TRUE(report.won);
  EXPECT_EQ(report.attempts, 2);
  EXPECT_EQ(report.arrows, 3) << "the arrows of the won attempt, not the lost one";
  EXPECT_EQ(report.headShots, 1);
  EXPECT_DOUBLE_EQ(report.seconds, 12.5);
  // The 1.2 seconds of the lost attempt's window must not appear here.
  EXPECT_EQ(report.windows, (std::vector<double>{1.1, 0.9}));
  ASSERT_EQ(report.targets.size(), 2u);
  EXPECT_EQ(report.targets[0].kind, "Dung");
  EXPECT_DOUBLE_EQ(report.targets[0].wholeSeconds, 0.4);
  EXPECT_DOUBLE_EQ(report.targets[0].liveSeconds, 0.5);
  // The barrel was never whole in view, so it belongs to no window and keeps 0; real windows are
  // numbered from 1.
  EXPECT_EQ(report.targets[1].window, 0);
  // The lost attempt's window still breaks the rule.
  ASSERT_EQ(report.verdict.faults.size(), 1u);
  // The fault comes from the enemy only 0.8 in view. The two windows of the win, with 1.0, add
  // none.
  EXPECT_NE(report.verdict.faults[0].find("attempt 1, aim window 1"), std::string::npos);

  const std::string table = tools::LevelReport::Table({report});
  EXPECT_NE(table.find("barrel at [18.3, -2.6]: never whole in view during an aim window"), std::string::npos) << table;
  EXPECT_NE(table.find("FAIL: level 3 (level_3.json): attempt 1, aim window 1"), std::string::npos) << table;
  // The barrel never seen whole has its own line in the table but is not counted as a fault, so
  // the total stays at one.
  EXPECT_NE(table.find("1 level(s) reported, 1 fault(s)"), std::string::npos) << table;
}
