#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
struct LevelData;
}  // namespace game

namespace tools {

// The rules a level is laid by (content/levels/README.md), held against what the bot's judge saw
// while the bot played it (LevelJudge's lines): the level is won; everything the bot fired at in
// an aim window stayed whole in view for the whole window, and so did the hero; the hero is never
// off screen for long while running; no hostage is hit; no enemy or boss is left standing at the
// win; each barrel blows up and kills what it lists; each spike trap falls and kills; a level
// with mirrors is won with a shot that bounced off one; a boss fight lasts a few windows and the
// boss shoots back.
class LevelRules {
 public:
  // A hero partly off screen for longer than this, in one stretch, is a fault (seconds).
  static constexpr double kHeroOutLongest = 0.5;
  // Aim windows of the won attempt in which the boss is fired at: he outlives the first window
  // however well the starting bow's arrows land.
  static constexpr int kBossWindows = 2;
  // Aimed shots and volleys of decoys the boss gets off, over every attempt.
  static constexpr int kBossShots = 1;
  // How far a blast's or a fall's place may lie from its barrel or trap in the file (units).
  static constexpr double kPlaceTolerance = 0.6;

  struct Verdict {
    // One line on how the level went.
    std::string summary;
    // One line per broken rule: "level N (file): what is wrong".
    std::vector<std::string> faults;
    bool ok() const { return faults.empty(); }
  };

  // Judges `level` by the judge's `lines` (those of other levels are passed over).
  static Verdict Judge(const game::LevelData& level, const std::vector<nlohmann::json>& lines);
  // "[x, y]" with one decimal, as the faults name places.
  static std::string Where(const nlohmann::json& point);
};

}  // namespace tools
