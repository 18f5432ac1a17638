#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Everything the command line can ask for.
struct Options {
  bool headless = false;
  std::optional<int> frames;              // frames to run, then quit
  std::optional<std::string> screenshot;  // PNG written after the last frame
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  std::optional<std::string> fontDir;
  std::optional<std::uint64_t> seed;
  double frameTime = 1.0 / 60.0;  // headless fixed frame time, seconds
  std::optional<std::string> logLevel;  // absent: info to the file, warnings to the terminal
  // Developer launch settings of the start-up scene.
  bool editor = false;
  bool clearData = false;
  bool neverDie = false;
  int clockOffsetDays = 0;    // the game's clock starts this many days from the device's
  std::optional<int> level;   // start with every level below this one unlocked
  bool autoplay = false;      // a bot plays for the player
  bool autoplayLose = false;  // the bot plays to lose
  bool autoplayReplay = false;  // once every level is played, the bot starts again from level 1
  std::optional<std::string> autoplayReport;  // the bot plays and its judge writes here
  std::optional<std::string> watchAds;        // the bot takes rewarded videos: "whole" or "close-early"
  bool printWorldHash = false;  // print the digest of every object's transform after the last frame
  std::optional<std::string> stats;     // every frame's time split and allocations written here, one CSV line each
  std::optional<std::string> soundLog;  // headless: every sound and music start written here at the end
  // The house adverts: real seconds each advert takes to load, and whether every load fails.
  float adLoadSeconds = 1.0f;
  bool adFillFails = false;
  // Where the remote tuning values come from, and how long their fetch may take; absent: as
  // settings.json of the data directory says.
  std::optional<std::string> remoteConfigUrl;
  std::optional<double> remoteConfigTimeout;
  // Where analytics events are posted; absent: as settings.json says (nothing when it says none).
  std::optional<std::string> analyticsEndpoint;
  // Subcommands: "store" lists every key or prints one; "check-content" checks the content;
  // "draw-level" draws level drawLevel whole into drawFile; "level-report" plays the levels with
  // the bot and judges them; "draw-icon" writes the launcher icons into the theme folder iconTheme;
  // "notifications" lists the pending reminders; "profile export" writes the stored profile to
  // profileFile, "profile import" installs it from there.
  enum class Command { Play, StoreList, StoreGet, CheckContent, DrawLevel, LevelReport, DrawIcon,
                       Notifications, ProfileExport, ProfileImport };
  Command command = Command::Play;
  std::string storeKey;
  int drawLevel = 0;
  std::string drawFile;
  std::string iconTheme;
  std::string profileFile;
  std::optional<int> reportLevel;          // level-report: only this level
  std::optional<std::string> reportJson;  // level-report: the reports also written here as JSON
};

// Parses argv. Returns the exit code when the program should stop at once (help shown, or a
// bad flag reported on stderr); nullopt to go on with `out` filled in.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
