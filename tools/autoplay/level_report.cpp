#include "tools/autoplay/level_report.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/audio_manager.hpp"
#include "core/launch_settings.hpp"
#include "core/scene_builders.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/key_value_store.hpp"
#include "engine/platform/screen.hpp"
#include "level/level_data.hpp"
#include "ui/popup_manager.hpp"
#include "tools/autoplay/auto_player.hpp"
#include "tools/autoplay/level_judge.hpp"

namespace tools {

namespace {

using Json = nlohmann::json;

// Points each curve segment is measured by.
constexpr int kSamplesPerSegment = 64;

std::string TwoDecimals(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string FileName(const game::LevelData& level) { return std::filesystem::path(level.file).filename().string(); }

}  // namespace

double LevelReport::PathLength(const game::LevelData& level) {
  double length = 0.0;
  for (const engine::BezierPath& path : level.paths) {
    for (int segment = 0; segment < path.segmentCount(); ++segment) {
      engine::Vector2 last = path.PointOnSegment(segment, 0.0f).xy();
      for (int i = 1; i <= kSamplesPerSegment; ++i) {
        const engine::Vector2 next =
            path.PointOnSegment(segment, static_cast<float>(i) / static_cast<float>(kSamplesPerSegment)).xy();
        length += static_cast<double>((next - last).Magnitude());
        last = next;
      }
    }
  }
  return length;
}

LevelReport::Level LevelReport::FromLines(const game::LevelData& level, const std::vector<Json>& lines) {
  Level report;
  report.number = level.id;
  report.file = FileName(level);
  report.length = PathLength(level);
  report.hostages = static_cast<int>(level.hostages.size());
  report.verdict = LevelRules::Judge(level, lines);
  // The attempt reported: the first won, else the last one that ended.
  const Json* end = nullptr;
  for (const Json& line : lines) {
    if (line.value("level", 0) != level.id) continue;
    const std::string event = line.value("event", "");
    if (event == "lose" || event == "win") {
      report.attempts = std::max(report.attempts, line.value("attempt", 0));
      if (end == nullptr || end->value("event", "") != "win") end = &line;
    }
  }
  if (end == nullptr) return report;
  report.won = end->value("event", "") == "win";
  report.arrows = end->value("arrows", 0);
  report.headShots = end->value("headShots", 0);
  report.seconds = end->value("runningSeconds", 0.0);
  const int attempt = end->value("attempt", 0);
  for (const Json& line : lines)
    if (line.value("level", 0) == level.id && line.value("attempt", 0) == attempt && line.value("event", "") == "window")
      report.windows.push_back(line.value("gameSeconds", 0.0));
  for (const Json& t : end->value("targets", Json::array()))
    report.targets.push_back({t["kind"].get<std::string>(),
                              {t["at"][0].get<float>(), t["at"][1].get<float>()},
                              t["wholeSeconds"].get<double>(),
                              t["liveSeconds"].get<double>(),
                              t["window"].get<int>()});
  return report;
}

LevelReport::Level LevelReport::Play(const game::LevelData& level, const Settings& settings) {
  // The profile lives in a store with no file, so nothing of the player's is read or written.
  engine::KeyValueStore store;
  engine::NullAudioBackend audio([] { return engine::Time::unscaledTime(); });
  // The level is lent the store and the sound backend, and starts as --level would start it; all
  // three are put back once its engine is gone.
  const game::LaunchSettings launch = game::LaunchSettings::Current();
  game::LaunchSettings& now = game::LaunchSettings::Current();
  now = game::LaunchSettings{};
  now.level = level.id;
  now.buildNumber = launch.buildNumber;
  engine::DeviceStore::Install(&store);
  game::AudioManager::SetBackend(&audio);
  std::vector<Json> lines;
  int frames = 0;
  {
    engine::EngineSettings engineSettings;
    engineSettings.fixedFrameTime = true;
    engineSettings.frameTime = settings.frameTime;
    engineSettings.seed = settings.seed;
    engine::Engine engine(engineSettings);
    // The report makes no picture: the judge measures what is in view from the cameras and the
    // bodies' bounds, so the level plays on a portrait screen of the usual size with nothing
    // drawn, and reports exactly what it reports when every frame is drawn.
    engine::Screen::SetSize(540, 960);
    game::RegisterScenes();
    // A level is judged from its own start: the calendar's screens, which open before it on
    // their own days (and not at all once a run has seen its first scene), would make its start
    // depend on the levels reported before it.
    game::PopupManager::UnregisterPopup(game::PopupID::PopupDailyGift);
    game::PopupManager::UnregisterPopup(game::PopupID::PopupDailyMission);
    if (engine.Start("SplashScreen")) {
      AutoPlayer* bot = AutoPlayer::Install();
      bot->Seed(settings.seed);
      LevelJudge* judge = LevelJudge::Install(*bot);
      // After the win the blasts and falls still counting their kills are given their time.
      const int tail = static_cast<int>(std::ceil(LevelJudge::kKillWait / settings.frameTime)) + 1;
      int left = -1;
      std::size_t seen = 0;
      int losses = 0;
      for (; frames < settings.maxFrames && left != 0; ++frames) {
        engine.Frame(settings.frameTime);
        if (left > 0) --left;
        for (; seen < judge->lines().size(); ++seen) {
          const Json& line = judge->lines()[seen];
          if (line.value("level", 0) != level.id) continue;
          const std::string event = line.value("event", "");
          if (event == "win" && left < 0) left = tail;
          if (event == "lose" && ++losses >= settings.attempts && left < 0) left = 1;
        }
      }
      judge->Finish();
      lines = judge->lines();
    }
  }
  game::AudioManager::SetBackend(nullptr);
  engine::DeviceStore::Install(nullptr);
  game::LaunchSettings::Current() = launch;
  Level report = FromLines(level, lines);
  report.frames = frames;
  return report;
}

std::string LevelReport::Table(const std::vector<Level>& levels) {
  std::string out;
  char row[256];
  std::snprintf(row, sizeof row, "%5s  %-14s %8s %8s %8s %9s  %-7s %9s %7s %11s %8s\n", "level", "file", "length",
                "windows", "targets", "hostages", "result", "attempts", "arrows", "head shots", "time");
  out += row;
  for (const Level& l : levels) {
    std::snprintf(row, sizeof row, "%5d  %-14s %8.1f %8zu %8zu %9d  %-7s %9d %7d %11d %7.1fs\n", l.number,
                  l.file.c_str(), l.length, l.windows.size(), l.targets.size(), l.hostages, l.won ? "won" : "lost",
                  l.attempts, l.arrows, l.headShots, l.seconds);
    out += row;
  }
  for (const Level& l : levels) {
    out += "\nlevel " + std::to_string(l.number) + " (" + l.file + "), " + std::to_string(l.frames) + " frames played\n";
    out += "  aim windows (game seconds):";
    for (const double seconds : l.windows) out += " " + TwoDecimals(seconds);
    out += l.windows.empty() ? " none\n" : "\n";
    for (const Target& t : l.targets) {
      out += "  " + t.kind + " at " + LevelRules::Where(Json{t.at.x, t.at.y}) + ": ";
      const std::size_t w = static_cast<std::size_t>(t.window) - 1;
      out += t.window > 0 && w < l.windows.size()
                 ? "whole in view " + TwoDecimals(t.wholeSeconds) + " s of the " + TwoDecimals(t.liveSeconds) +
                       " s it stood in window " + std::to_string(t.window) + " (" + TwoDecimals(l.windows[w]) + " s)"
                 : std::string("never whole in view during an aim window");
      out += "\n";
    }
    out += "  " + l.verdict.summary + "\n";
  }
  int faults = 0;
  for (const Level& l : levels) {
    for (const std::string& fault : l.verdict.faults) out += "FAIL: " + fault + "\n";
    faults += static_cast<int>(l.verdict.faults.size());
  }
  out += std::to_string(levels.size()) + " level(s) reported, " + std::to_string(faults) + " fault(s)\n";
  return out;
}

Json LevelReport::ToJson(const std::vector<Level>& levels) {
  Json out = Json::array();
  for (const Level& l : levels) {
    Json targets = Json::array();
    for (const Target& t : l.targets)
      targets.push_back(
          {{"kind", t.kind}, {"at", {t.at.x, t.at.y}}, {"wholeSeconds", t.wholeSeconds},
           {"liveSeconds", t.liveSeconds},
           {"window", t.window}});
    out.push_back({{"level", l.number},
                   {"file", l.file},
                   {"length", l.length},
                   {"windows", l.windows},
                   {"targets", targets},
                   {"hostages", l.hostages},
                   {"won", l.won},
                   {"attempts", l.attempts},
                   {"arrows", l.arrows},
                   {"headShots", l.headShots},
                   {"seconds", l.seconds},
                   {"frames", l.frames},
                   {"summary", l.verdict.summary},
                   {"faults", l.verdict.faults}});
  }
  return out;
}

}  // namespace tools
