/*
 * Checks the level rules by handing hand-built judge lines to `LevelRules::Judge` and comparing
 * the faults it returns with expected text. Small helpers build one JSON line each, and a table
 * pairs a level layout and a list of such lines with the faults they should give. One
 * parameterized test runs the table, and a separate test pins the whole summary sentence of a won
 * boss fight. The helpers write level 1 unless told otherwise, so the level under test must carry
 * the same id or its lines have to be rewritten first.
 */
#include "tools/autoplay/level_rules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "level/level_data.hpp"

using Json = nlohmann::json;

namespace {

// What the judge writes, cut down to the fields the rules read.
Json Target(const char* kind, double x, double y, double whole, bool mirror = false) {
  // `wholeAtShot` follows from `whole`, so a target counts as whole when fired at only from 1.0
  // up: 0.5 gives false, which is why the half-out case expects both "50%" and "not whole when
  // fired at".
  return {{"kind", kind}, {"at", {x, y}}, {"whole", whole}, {"wholeAtShot", whole >= 1.0}, {"mirror", mirror}};
}

// The start time comes from the window number, so window 1 starts at 4.0 s, the time the fault
// text quotes, and window 2 at 8.0 s.
Json Window(int attempt, int number, Json targets, double heroWhole = 1.0, int level = 1) {
  return {{"event", "window"}, {"level", level},     {"attempt", attempt},
          {"window", number},  {"start", 4.0 * number}, {"heroWhole", heroWhole},
          {"view", {{{0.0, -5.5}, {6.2, 5.5}}, {{4.0, -5.5}, {14.0, 5.5}}}},
          {"targets", std::move(targets)}};
}

// Both lists default to empty arrays, not null, so an end with no survivors and no hostage hit
// still carries lists.
Json End(const char* event, int attempt, Json alive = Json::array(), Json hostagesHit = Json::array()) {
  return {{"event", event},        {"level", 1},          {"attempt", attempt},       {"heroOutLongest", 0.1},
          {"heroOutSeconds", 0.2}, {"alive", std::move(alive)}, {"hostagesHit", std::move(hostagesHit)}};
}

// The height is fixed at -2.6 even for a trap hung at 1.6, and the trap case still expects its
// fall to be found. A blast at 18.5 is likewise expected to count for the barrel at 18.3, but one
// at 25.0 is not.
Json Blast(const char* event, double x, int killed) {
  return {{"event", event}, {"level", 1}, {"attempt", 1}, {"at", {x, -2.6}}, {"killed", killed}};
}

Json RuleBody(const char* kind, double x) { return {{"kind", kind}, {"at", {x, -2.6}}}; }

// A won boss fight: the boss fired at in `windows` windows, shooting back `shots` times.
std::vector<Json> BossFight(int windows, int shots) {
  // `BossFight(2, 1)` gives three lines: windows 1 and 2, each firing at the boss, then a win with
  // one boss shot. The win goes last, as it closes the attempt.
  std::vector<Json> lines;
  for (int w = 1; w <= windows; ++w) lines.push_back(Window(1, w, {Target("boss", 24.0, -2.6, 1.0)}));
  Json win = End("win", 1);
  win["bossShots"] = shots;
  win["bossVolleys"] = 0;
  lines.push_back(win);
  return lines;
}

struct RuleCase {
  const char* name;
  std::function<void(game::LevelData&)> lay;  // what the level file holds besides one enemy
  std::vector<Json> lines;
  std::vector<std::string> faults;  // each one found in its fault, in order; none for a pass
};

// `Barrel(2)` lists enemies 0 and 1. The place is held in floats while the lines hold doubles, and
// 18.3f does not equal 18.3, so an exact comparison of the two would miss.
game::LevelData::BarrelPlace Barrel(int listed) {
  game::LevelData::BarrelPlace barrel;
  barrel.at = {18.3f, -2.6f};
  for (int i = 0; i < listed; ++i) barrel.threat.enemies.push_back(i);
  return barrel;
}

// Stands in for an empty layout: the test calls `lay` unconditionally, and an empty
// `std::function` would throw.
void NoMore(game::LevelData&) {}

// Must stay above the table, which copies it while being built; globals in one source file are
// initialized in order of definition.
const Json kShot = Json::array({Target("Dung", 7.3, -2.6, 1.0)});

// Order matters within a case's faults. In the level that is not won, two bodies outlive the
// single loss, yet just two faults are expected: the missing win, then the body at 12.0, with no
// third for the one at 30.0.
const RuleCase kRuleCases[] = {
    {"AWinWithEveryTargetWholePasses", NoMore, {Window(1, 1, kShot), End("win", 1)}, {}},
    {"ATargetHalfOutOfViewFails",
     NoMore,
     {Window(1, 1, {Target("Dung", 7.3, -2.6, 0.5)}), End("win", 1)},
     {"attempt 1, aim window 1 (at 4.0 s): the Dung at [7.3, -2.6] was whole in view for only 50% of the window "
      "(not whole when fired at)"}},
    {"ATargetHalfOutOfViewInALostAttemptFails",
     NoMore,
     {Window(1, 1, {Target("Dung", 7.3, -2.6, 0.4)}), End("lose", 1), Window(2, 1, kShot), End("win", 2)},
     {"attempt 1, aim window 1"}},
    {"TheHeroPartlyOffScreenInAWindowFails",
     NoMore,
     {Window(1, 1, kShot, 0.9), End("win", 1)},
     {"the hero was whole on screen for only 90% of the window"}},
    {"ALevelNotWonFailsAndNamesWhatStoodInTheWay",
     NoMore,
     {Window(1, 1, kShot), End("lose", 1, {RuleBody("Dung", 12.0), RuleBody("Dung", 30.0)})},
     {"not won (1 loss(es), 1 aim window(s) played)", "the Dung at [12.0, -2.6] was standing at every loss"}},
    {"AHostageHitFails",
     NoMore,
     {Window(1, 1, kShot), End("lose", 1, Json::array(), {{9.0, -2.6}}), Window(2, 1, kShot), End("win", 2)},
     {"attempt 1: the hostage at [9.0, -2.6] was hit"}},
    {"AnEnemyLeftStandingAtTheWinFails",
     NoMore,
     {Window(1, 1, kShot), End("win", 1, {RuleBody("Bay", 35.5)})},
     {"the Bay at [35.5, -2.6] was left standing at the win"}},
    {"LinesOfAnotherLevelAreNotItsOwn", NoMore, {Window(1, 1, kShot, 1.0, 2)}, {"not won (0 loss(es), 0 aim window"}},
    {"ABarrelThatTakesWhatItListsPasses",
     [](game::LevelData& l) { l.barrels.push_back(Barrel(2)); },
     {Window(1, 1, kShot), Blast("barrel", 18.3, 2), End("win", 1)},
     {}},
    {"ABarrelThatNeverBlewUpFails",
     [](game::LevelData& l) { l.barrels.push_back(Barrel(2)); },
     {Window(1, 1, kShot), Blast("barrel", 25.0, 2), End("win", 1)},
     {"the barrel at [18.3, -2.6] never blew up"}},
    {"ABarrelThatKilledFewerThanItListsFails",
     [](game::LevelData& l) { l.barrels.push_back(Barrel(2)); },
     {Window(1, 1, kShot), Blast("barrel", 18.5, 1), End("win", 1)},
     {"the barrel at [18.3, -2.6] killed 1 of the 2 enemies it lists"}},
    {"ATrapThatNeverFellFails",
     [](game::LevelData& l) { l.spikeTraps.push_back({{13.1f, 1.6f}, 1.5f, {}}); },
     {Window(1, 1, kShot), End("win", 1)},
     {"the spike trap at [13.1, 1.6] never fell"}},
    {"ATrapThatFellOnNothingFails",
     [](game::LevelData& l) { l.spikeTraps.push_back({{13.1f, 1.6f}, 1.5f, {}}); },
     {Window(1, 1, kShot), Blast("trap", 13.1, 0), End("win", 1)},
     {"the spike trap at [13.1, 1.6] fell on nothing"}},
    {"AMirrorLevelWonWithoutAMirrorShotFails",
     [](game::LevelData& l) { l.mirrors.push_back({{9.0f, 0.0f}, {9.5f, 1.0f}}); },
     {Window(1, 1, kShot), End("win", 1)},
     {"no shot went by a mirror"}},
    {"AMirrorLevelWonByAMirrorShotPasses",
     [](game::LevelData& l) { l.mirrors.push_back({{9.0f, 0.0f}, {9.5f, 1.0f}}); },
     {Window(1, 1, {Target("board", 8.0, 1.4, 1.0, true)}), End("win", 1)},
     {}},
    {"ABossFightOfTwoWindowsPasses", [](game::LevelData& l) { l.boss.emplace(); }, BossFight(2, 1), {}},
    {"ABossFallingInTheFirstWindowFails",
     [](game::LevelData& l) { l.boss.emplace(); },
     BossFight(1, 1),
     {"the boss fell within 1 aim window(s); a fight lasts at least 2"}},
    {"ABossThatNeverShotBackFails",
     [](game::LevelData& l) { l.boss.emplace(); },
     BossFight(3, 0),
     {"the boss never shot back in 1 attempt(s)"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to share the namespace of
// `RuleCase`; without it a failure would print the case as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class ToolsLevelRules : public ::testing::TestWithParam<RuleCase> {};

}  // namespace

TEST_P(ToolsLevelRules, NamesEachBrokenRuleOnceWithTheLevel) {
  const RuleCase& c = GetParam();
  game::LevelData level;
  level.id = 1;
  // The expected prefix holds only `level_1.json`, so the folder has to be dropped from the fault
  // text.
  level.file = "levels/level_1.json";
  c.lay(level);
  const tools::LevelRules::Verdict verdict = tools::LevelRules::Judge(level, c.lines);
  // Stops the test on a count mismatch, since the loop below indexes both lists by the same `i`
  // and could run past a shorter verdict.
  ASSERT_EQ(verdict.faults.size(), c.faults.size()) << ::testing::PrintToString(verdict.faults);
  for (std::size_t i = 0; i < c.faults.size(); ++i) {
    // `rfind` with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(verdict.faults[i].rfind("level 1 (level_1.json): ", 0), 0u) << verdict.faults[i];
    EXPECT_NE(verdict.faults[i].find(c.faults[i]), std::string::npos) << verdict.faults[i];
  }
  EXPECT_EQ(verdict.ok(), c.faults.empty());
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tools, ToolsLevelRules, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& p) { return p.param.name; });

TEST(ToolsLevelRulesSummary, SaysHowTheWonAttemptWent) {
  game::LevelData level;
  level.id = 5;
  level.file = "levels/level_5.json";
  level.boss.emplace();
  const tools::LevelRules::Verdict verdict = tools::LevelRules::Judge(level, [] {
    std::vector<Json> lines = BossFight(3, 2);
    // `BossFight` writes level 1, so each line is moved to level 5 to match the level judged here;
    // otherwise they would count as another level's lines.
    for (Json& line : lines) line["level"] = 5;
    return lines;
  }());
  EXPECT_TRUE(verdict.ok());
  // Three windows with one target each give 3 windows, 3 targets and 3 windows on the boss; the 2
  // is the `shots` argument. The whole sentence is compared, so any rewording breaks this test.
  EXPECT_EQ(verdict.summary,
            "level 5: won on attempt 1, 3 aim window(s), 3 target(s) fired at, 0 by a mirror, 0 barrel blast(s), 0 trap "
            "fall(s), the boss shot at in 3 window(s) of the won attempt and shooting back 2 time(s) over 1 attempt(s)");
}
