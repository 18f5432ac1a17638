/*
 * Holds the recorded lines of one level's play against the layout rules and turns each breach into
 * a fault sentence in a verdict. Judge first narrows the lines to its own level, then groups them
 * by event. Aim windows and hostage hits are checked over every attempt; after that the path
 * splits on whether there was a win. Without one it names the bodies left in the way and returns
 * early, with one it goes on to survivors, barrels, traps, mirrors and the boss. The lines must be
 * in the order they happened, because the first win, the last loss and the last end of an attempt
 * are picked by position.
 */
#include "tools/autoplay/level_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

#include "level/level_data.hpp"

namespace tools {

namespace {

using Json = nlohmann::json;

// Rounds to the nearest whole percent, so 0.874 reads 87% and 0.996 reads 100%. Judge compares the
// raw share with 1.0, never this text.
std::string Percent(double share) { return std::to_string(std::lround(share * 100.0)) + "%"; }

std::string Fixed(double value, int decimals) {
  char text[32];
  // The precision is passed as an int through the asterisk. snprintf cuts the text to 31
  // characters instead of overrunning the buffer.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The lines of one event, in order.
std::vector<const Json*> Events(const std::vector<const Json*>& lines, const char* event) {
  // The pointers are borrowed from the caller's lines, so the result must not outlive them.
  std::vector<const Json*> found;
  for (const Json* line : lines)
    if (line->value("event", "") == event) found.push_back(line);
  return found;
}

// The most any of `lines` near `x` killed; -1 when none is near.
int MostKilledNear(const std::vector<const Json*>& lines, float x) {
  // Starting at -1 keeps "nothing happened here" apart from "it happened and killed none", which
  // the callers report differently. Only x is compared, with the limit included: for x = 10,
  // places at 10.5 and 9.8 that killed 1 and 3 give 3, while one at 10.7 is ignored.
  int most = -1;
  for (const Json* line : lines)
    if (std::abs((*line)["at"][0].get<double>() - x) <= LevelRules::kPlaceTolerance)
      most = std::max(most, (*line)["killed"].get<int>());
  return most;
}

}  // namespace

std::string LevelRules::Where(const Json& point) {
  return "[" + Fixed(point[0].get<double>(), 1) + ", " + Fixed(point[1].get<double>(), 1) + "]";
}

// Each line must carry the fields its event is read for: operator[] on a const Json does not check
// for a missing key, unlike value() with its default.
LevelRules::Verdict LevelRules::Judge(const game::LevelData& level, const std::vector<Json>& lines) {
  Verdict verdict;
  const std::string name = std::filesystem::path(level.file).filename().string();
  const std::string head = "level " + std::to_string(level.id) + " (" + name + "): ";
  const auto say = [&](const std::string& text) { verdict.faults.push_back(head + text); };

  // Points into `lines`, which must stay unchanged until the verdict is built. A line without a
  // level counts as level 0.
  std::vector<const Json*> mine;
  for (const Json& line : lines)
    if (line.value("level", 0) == level.id) mine.push_back(&line);
  const std::vector<const Json*> wins = Events(mine, "win");
  const std::vector<const Json*> losses = Events(mine, "lose");
  const std::vector<const Json*> windows = Events(mine, "window");
  if (wins.empty())
    say("not won (" + std::to_string(losses.size()) + " loss(es), " + std::to_string(windows.size()) +
        " aim window(s) played)");

  // The windows of every attempt are judged, won or lost; the rest by the first win.
  for (const Json* w : windows) {
    const std::string tag = "attempt " + std::to_string((*w)["attempt"].get<int>()) + ", aim window " +
                            std::to_string((*w)["window"].get<int>()) + " (at " +
                            Fixed((*w)["start"].get<double>(), 1) + " s)";
    const double heroWhole = (*w)["heroWhole"].get<double>();
    if (heroWhole < 1.0) say(tag + ": the hero was whole on screen for only " + Percent(heroWhole) + " of the window");
    for (const Json& t : (*w)["targets"]) {
      const double whole = t["whole"].get<double>();
      if (whole >= 1.0) continue;
      say(tag + ": the " + t["kind"].get<std::string>() + " at " + Where(t["at"]) + " was whole in view for only " +
          Percent(whole) + " of the window (" + (t["wholeAtShot"].get<bool>() ? "whole" : "not whole") +
          " when fired at)");
    }
  }

  // Losing attempts count here too, so a hostage hit before the win is still a fault.
  for (const Json* end : mine) {
    if (!end->contains("hostagesHit")) continue;
    for (const Json& at : (*end)["hostagesHit"])
      say("attempt " + std::to_string((*end)["attempt"].get<int>()) + ": the hostage at " + Where(at) + " was hit");
  }

  if (wins.empty()) {
    // What stood in the way: bodies within the furthest view of an aim window, still standing at
    // the last loss, that the bot never had whole in view on its aim line.
    std::vector<double> wholeAt;
    // With no aim window this stays at minus infinity, so no body passes the x <= reached test and
    // none is blamed.
    double reached = -std::numeric_limits<double>::infinity();
    for (const Json* w : windows) {
      reached = std::max(reached, (*w)["view"][1][1][0].get<double>());
      for (const Json& t : (*w)["targets"])
        if (t["whole"].get<double>() >= 1.0) wholeAt.push_back(t["at"][0].get<double>());
    }
    if (!losses.empty()) {
      for (const Json& body : (*losses.back())["alive"]) {
        const double x = body["at"][0].get<double>();
        // Bodies are matched to targets by x alone: one at 12.0 counts as seen whole if a target
        // at 12.5 was.
        const bool shot = std::any_of(wholeAt.begin(), wholeAt.end(),
                                      [x](double p) { return std::abs(p - x) < kPlaceTolerance; });
        if (x <= reached && !shot)
          say("the " + body["kind"].get<std::string>() + " at " + Where(body["at"]) +
              " was standing at every loss: the bot never had it whole in view on its aim line");
      }
    }
    verdict.summary = "level " + std::to_string(level.id) + ": not won in " + std::to_string(losses.size()) +
                      " attempt(s), " + std::to_string(windows.size()) + " aim window(s)";
    // The barrel, trap, mirror and boss rules are skipped for a level that was not won.
    return verdict;
  }

  const Json& won = *wins.front();
  const int attempt = won["attempt"].get<int>();
  if (won["heroOutLongest"].get<double>() > kHeroOutLongest)
    say("the hero was partly off screen for " + Fixed(won["heroOutLongest"].get<double>(), 1) + " s in a row (" +
        Fixed(won["heroOutSeconds"].get<double>(), 1) + " s in all) while running");
  for (const Json& body : won["alive"])
    say("the " + body["kind"].get<std::string>() + " at " + Where(body["at"]) +
        " was left standing at the win: the bot never had it whole in view on its aim line");

  // Blasts of every attempt are kept, so a barrel is judged by its best one, even from a lost
  // attempt.
  const std::vector<const Json*> blasts = Events(mine, "barrel");
  for (const game::LevelData::BarrelPlace& barrel : level.barrels) {
    const int listed = static_cast<int>(barrel.threat.enemies.size());
    // A barrel that lists no enemy kills what its radius takes, or only hurts the boss.
    const int wanted = listed > 0 ? listed : (barrel.threat.boss ? 0 : 1);
    // A barrel listing 3 enemies whose best blast killed 2 is a fault. One that lists none but is
    // meant for the boss wants 0, so it only has to blow up.
    const int killed = MostKilledNear(blasts, barrel.at.x);
    const Json at = {barrel.at.x, barrel.at.y};
    if (killed < 0) {
      say("the barrel at " + Where(at) + " never blew up");
    } else if (killed < wanted) {
      say("the barrel at " + Where(at) + " killed " + std::to_string(killed) + " of the " + std::to_string(listed) +
          " enemies it lists");
    }
  }
  const std::vector<const Json*> falls = Events(mine, "trap");
  for (const game::LevelData::TrapPlace& trap : level.spikeTraps) {
    const int killed = MostKilledNear(falls, trap.at.x);
    const Json at = {trap.at.x, trap.at.y};
    if (killed < 0) {
      say("the spike trap at " + Where(at) + " never fell");
    } else if (killed < 1) {
      say("the spike trap at " + Where(at) + " fell on nothing");
    }
  }

  // Both counts run over the windows of every attempt, so a mirror shot in a lost attempt
  // satisfies the mirror rule.
  int shots = 0;
  int mirrored = 0;
  for (const Json* w : windows)
    for (const Json& t : (*w)["targets"]) {
      ++shots;
      if (t["mirror"].get<bool>()) ++mirrored;
    }
  if (!level.mirrors.empty() && mirrored == 0) say("no shot went by a mirror, though the level has one");

  verdict.summary = "level " + std::to_string(level.id) + ": won on attempt " + std::to_string(attempt) + ", " +
                    std::to_string(windows.size()) + " aim window(s), " + std::to_string(shots) +
                    " target(s) fired at, " + std::to_string(mirrored) + " by a mirror, " +
                    std::to_string(blasts.size()) + " barrel blast(s), " + std::to_string(falls.size()) +
                    " trap fall(s)";
  if (level.boss) {
    int bossWindows = 0;
    for (const Json* w : windows) {
      // Only the won attempt counts here, while the boss's own shots below are summed over all
      // attempts.
      if ((*w)["attempt"].get<int>() != attempt) continue;
      const Json& targets = (*w)["targets"];
      if (std::any_of(targets.begin(), targets.end(), [](const Json& t) { return t["kind"] == "boss"; }))
        ++bossWindows;
    }
    // An attempt's counts run on through its revives: take each attempt's last.
    std::map<int, int> perAttempt;
    for (const Json* line : mine) {
      const std::string event = (*line)["event"].get<std::string>();
      // Assigning rather than adding lets a later end of the same attempt replace the earlier one:
      // ends with 3 and then 5 count as 5, not 8.
      if (event == "win" || event == "lose")
        perAttempt[(*line)["attempt"].get<int>()] = line->value("bossShots", 0) + line->value("bossVolleys", 0);
    }
    int bossShots = 0;
    for (const auto& [number, count] : perAttempt) bossShots += count;
    if (bossWindows < kBossWindows)
      say("the boss fell within " + std::to_string(bossWindows) + " aim window(s); a fight lasts at least " +
          std::to_string(kBossWindows));
    if (bossShots < kBossShots) say("the boss never shot back in " + std::to_string(perAttempt.size()) + " attempt(s)");
    verdict.summary += ", the boss shot at in " + std::to_string(bossWindows) +
                       " window(s) of the won attempt and shooting back " + std::to_string(bossShots) +
                       " time(s) over " + std::to_string(perAttempt.size()) + " attempt(s)";
  }
  return verdict;
}

}  // namespace tools
