#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/vector2.hpp"
#include "tools/autoplay/level_rules.hpp"

namespace game {
struct LevelData;
}  // namespace game

namespace tools {

// Plays levels with the bot in this process, headless at a fixed frame time, on a profile kept
// in memory only, and reports each one as the people who lay levels read it: its length along
// the hero's path, its aim windows and how long they last in game time, its targets and hostages,
// how long each target stood whole in view during one window, the bot's result, and the verdict
// of LevelRules. Needs the content installed (ContentRegistry::Install) and its folder set.
class LevelReport {
 public:
  // How a level is played.
  struct Settings {
    std::uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    // Attempts (each ended by a loss) the bot is given before the level counts as not won.
    int attempts = 3;
    // Frames one level may take, whatever else happens.
    int maxFrames = 40000;
  };
  // Something the hero may shoot, as the judge saw it in the reported attempt.
  struct Target {
    std::string kind;
    engine::Vector2 at;
    // The longest it stood whole in view during one aim window (game seconds), the seconds of
    // that window it was still worth a shot (a body until it falls), and that window (0 when it
    // never stood whole in view in one).
    double wholeSeconds = 0.0;
    double liveSeconds = 0.0;
    int window = 0;
  };
  // One level's report. The windows, targets, arrows, head shots and time are those of the won
  // attempt, or of the last one when none was won.
  struct Level {
    int number = 0;
    std::string file;
    double length = 0.0;
    int hostages = 0;
    std::vector<double> windows;  // game seconds each aim window lasted
    std::vector<Target> targets;
    bool won = false;
    int attempts = 0;
    int arrows = 0;
    int headShots = 0;
    double seconds = 0.0;  // seconds the hero ran, from the tap to the end
    int frames = 0;        // frames played in all
    LevelRules::Verdict verdict;
  };

  // Length of the hero's way through `level`: its paths measured along their curves (units).
  static double PathLength(const game::LevelData& level);
  // Plays `level` with the bot and judges it.
  static Level Play(const game::LevelData& level, const Settings& settings);
  // Fills in a report from what the judge saw (`lines`) while `level` was played.
  static Level FromLines(const game::LevelData& level, const std::vector<nlohmann::json>& lines);
  // The reports as a table, a block per level, and a FAIL line per broken rule.
  static std::string Table(const std::vector<Level>& levels);
  // The reports for tools.
  static nlohmann::json ToJson(const std::vector<Level>& levels);
};

}  // namespace tools
