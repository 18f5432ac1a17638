/*
 * Turns argv into the Options that main acts on, or into an exit code when the run should end at
 * once. Small factories build the CLI11 validators that judge a flag's text, and ParseCommandLine
 * binds flags and subcommands to fields of the caller's Options. Parsing therefore writes straight
 * into those fields, and a field whose flag is absent keeps the value it came in with. Rules that
 * span two flags, and the choice of command, are settled after the parse, because they need the
 * whole line to have been read.
 */
#include "command_line.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "app/build_info.hpp"
#include "services/service_settings.hpp"

namespace app {

namespace {

// Validators: each returns why the flag's text is refused, or nothing to take it. They run before
// CLI11 converts the text, so they see exactly what was typed.

CLI::Validator NotEmpty() {
  // An empty environment variable counts as unset in main, but an empty flag such as --data-dir ""
  // is refused here rather than passed on as an empty path.
  return {[](std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); }, ""};
}

// Plain decimal digits with a value from lo to hi: no sign, no spaces, no exponent.
CLI::Validator WholeNumber(std::uint64_t lo, std::uint64_t hi) {
  // The bounds are captured by value because the option keeps the validator and runs it after this
  // factory has returned.
  return {[lo, hi](std::string& text) {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            // from_chars stops at the first character that is not a digit, so comparing stop with
            // end refuses a tail: "12x" reads as 12 and stops at the x. A number too large for 64
            // bits sets ec instead of wrapping to a small value. The result serves only the range
            // check; CLI11 converts the text again for the field.
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            const bool digits = !text.empty() && text.front() >= '0' && text.front() <= '9';
            if (!digits || ec != std::errc() || stop != end || value < lo || value > hi)
              return "\"" + text + "\" is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return std::string();
          },
          std::to_string(lo) + " to " + std::to_string(hi)};
}

// Used in both the help and the error message. %g drops trailing zeros, so 0.001 and 1.0 come out
// as "0.001 to 1".
std::string Bounds(double lo, double hi) {
  char text[64];
  std::snprintf(text, sizeof text, "%g to %g", lo, hi);
  return text;
}

// A finite number of seconds from lo to hi (NaN compares false with every bound, so it is named).
CLI::Validator Seconds(double lo, double hi) {
  return {[lo, hi](std::string& text) {
            char* stop = nullptr;
            const double value = text.empty() ? 0.0 : std::strtod(text.c_str(), &stop);
            // strtod leaves stop where the number ends: at the s of "0.5s", or at the very start
            // when there is no number. Empty text needs its own test, since its start is also its
            // end and it would pass as 0 wherever lo is 0, as for --ad-load-seconds.
            if (text.empty() || stop != text.c_str() + text.size() || !std::isfinite(value) || value < lo || value > hi)
              return "\"" + text + "\" is not a number of seconds from " + Bounds(lo, hi);
            return std::string();
          },
          Bounds(lo, hi)};
}

// A file whose folder exists, so a long run does not end in a failed write.
CLI::Validator FileInExistingFolder() {
  return {[](std::string& text) {
            // For "shots/last.png" the folder is "shots". A bare "last.png" has an empty parent,
            // meaning the current directory, and is accepted without a look at the disk. Empty
            // text passes the same way, which is why the callers put NotEmpty before this check.
            const std::filesystem::path folder = std::filesystem::path(text).parent_path();
            std::error_code ec;
            // With an error_code, is_directory answers false instead of throwing, so a folder that
            // cannot be examined is refused like a missing one.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
              return "the folder " + folder.string() + " does not exist";
            return std::string();
          },
          ""};
}

// Refuses a missing folder and a path that names a plain file.
CLI::Validator ExistingFolder() {
  return {[](std::string& text) {
            std::error_code ec;
            if (!std::filesystem::is_directory(text, ec)) return text + " is not a folder";
            return std::string();
          },
          ""};
}

// An address the remote configuration can be fetched from.
CLI::Validator FetchableUrl() {
  // The fault text goes to CLI11 unchanged, so UrlFault has to return an empty string for an
  // address it accepts.
  return {[](std::string& text) { return game::ServiceSettings::UrlFault(text); }, "URL"};
}

// An address analytics events can be posted to.
CLI::Validator PostableUrl() {
  return {[](std::string& text) { return game::ServiceSettings::EndpointFault(text); }, "URL"};
}

}  // namespace

// Expects `out` freshly constructed, since absent flags do not reset their fields. After an exit
// code `out` may be partly filled and should not be used.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out) {
  CLI::App cli{"Slowshot: a side-scrolling archery game. Runs in a window unless --headless is given."};
  cli.set_version_flag("--version", std::string("slowshot ") + kVersion);
  cli.add_flag("--headless", out.headless, "Run without a window or sound, at a fixed frame time");
  // The upper bound fits a 32-bit int, so the conversion after the check cannot overflow. The
  // lower bound is 1 because main draws the first frame itself and gives the frame loop one fewer:
  // --frames 1 leaves it none.
  cli.add_option("--frames", out.frames, "Run this many frames, then quit")->check(WholeNumber(1, 1000000000));
  cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame to FILE")
      ->type_name("FILE")
      ->check(NotEmpty())
      ->check(FileInExistingFolder());
  // Only emptiness is checked here. Whether the directory can be used is decided later, when main
  // resolves it and reports the error.
  cli.add_option("--data-dir", out.dataDir, "Keep the player's data in DIR (also SLOWSHOT_DATA_DIR)")
      ->type_name("DIR")
      ->check(NotEmpty());
  cli.add_option("--content-dir", out.contentDir, "Read the game's content from DIR (also SLOWSHOT_CONTENT_DIR)")
      ->type_name("DIR")
      ->check(NotEmpty());
  cli.add_option("--font-dir", out.fontDir, "Find DejaVu Sans in DIR (also SLOWSHOT_FONT_DIR)")
      ->type_name("DIR")
      ->check(NotEmpty())
      ->check(ExistingFolder());
  // Takes the full 64-bit range. The field stays optional so that main can choose the default: 1
  // when headless, the current time in a window.
  cli.add_option("--seed", out.seed, "Seed of the random source (headless runs default to 1)")
      ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
  // The level-report command reads this field too, so --frame-time typed before the subcommand
  // changes the step its levels are played at.
  cli.add_option("--frame-time", out.frameTime, "Seconds per frame in headless runs")->check(Seconds(0.001, 1.0));
  // Optional because leaving it out differs from typing info: a level that is given applies to the
  // terminal as well as the log file, while without one the terminal stays at warnings.
  cli.add_option("--log-level", out.logLevel,
                 "trace, debug, info, warn, error or off (the log file keeps info and above, the terminal "
                 "warnings, unless this is given)")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));

  cli.add_flag("--editor", out.editor, "Developer: show the developer panel at start-up and wait for it to close");
  cli.add_flag("--clear-data", out.clearData, "Developer: wipe every stored value and start from a fresh profile");
  cli.add_flag("--never-die", out.neverDie, "Developer: attacks do not hurt the hero");
  // Uses CLI11's Range because the offset may be negative, and WholeNumber refuses a sign.
  cli.add_option("--clock-offset-days", out.clockOffsetDays,
                 "Developer: run the game's clock N days ahead of the device's (negative: behind), "
                 "to see the daily gift and missions change day")
      ->check(CLI::Range(-3650, 3650));
  // The bound here is only a coarse limit. main compares N with the real number of levels once the
  // content is loaded.
  cli.add_option("--level", out.level, "Developer: unlock every level below N and start on level N")
      ->check(WholeNumber(1, 100000));

  cli.add_flag("--autoplay", out.autoplay,
               "A bot plays: it taps to start, fires at what the aim line crosses and presses the popups' buttons");
  cli.add_flag("--autoplay-lose", out.autoplayLose,
               "A bot plays to lose: it stops firing once a death would be offered a revive, so the hero dies and "
               "the revive and lose screens are played");
  cli.add_flag("--autoplay-replay", out.autoplayReplay,
               "The bot (--autoplay) starts again from level 1 once every level is played, instead of quitting");
  // expected(0, 1) makes the value optional, and a bare --watch-ads then takes the default string
  // "whole". That string goes through the IsMember check as well, so the two must stay in step.
  // Without the flag the field stays empty, and main has the bot decline the videos.
  cli.add_option("--watch-ads", out.watchAds,
                 "The bot (--autoplay or --autoplay-lose) takes every rewarded video a popup offers (double coins, "
                 "skip level, video revive) and waits the advert card out; --watch-ads=close-early closes each card "
                 "before its countdown ends, so nothing is earned")
      ->type_name("[=close-early]")
      ->expected(0, 1)
      ->default_str("whole")
      ->check(CLI::IsMember({"whole", "close-early"}));

  cli.add_option("--autoplay-report", out.autoplayReport,
                 "The bot plays (as --autoplay unless --autoplay-lose is given) and writes FILE, one JSON line per "
                 "aim window, barrel blast, trap fall, win and loss: what it fired at and whether that stayed whole "
                 "in view (slowshot level-report plays and judges the levels itself)")
      ->type_name("FILE")
      ->check(NotEmpty())
      ->check(FileInExistingFolder());

  cli.add_flag("--print-world-hash", out.printWorldHash,
               "After the last frame, print 'world hash' and a digest of every object's transform (two runs "
               "with the same seed and flags print the same one)");

  cli.add_option("--stats", out.stats,
                 "Write FILE, one CSV line a frame after a header: frame, frame_ms, the same time split into "
                 "logic_ms, physics_ms, skeletons_ms, particles_ms, ui_ms and draw_ms, heap allocations and "
                 "triangles drawn (in a window F3 shows the same on screen)")
      ->type_name("FILE")
      ->check(NotEmpty())
      ->check(FileInExistingFolder());

  // The option is kept so that its count can be read after the parse, when it no longer matters
  // whether --headless came before or after it. The pointer belongs to `cli` and is valid only as
  // long as `cli` is.
  CLI::Option* soundLog =
      cli.add_option("--sound-log", out.soundLog,
                     "Headless: write every sound and music the run started to FILE at the end, one line each: "
                     "seconds of real time, 'sound' or 'music', the clip, its volume")
          ->type_name("FILE")
          ->check(NotEmpty())
          ->check(FileInExistingFolder());

  cli.add_option("--ad-load-seconds", out.adLoadSeconds,
                 "Seconds of real time a house advert takes to load (default 1); 0 loads at once")
      ->type_name("S")
      ->check(Seconds(0.0, 600.0));
  cli.add_flag("--ad-fill-fails", out.adFillFails,
               "Every house advert fails to load, so rewarded buttons answer that no video is ready");
  cli.add_option("--remote-config-url", out.remoteConfigUrl,
                 "Fetch the remote tuning values from URL (http, https or file); wins over settings.json")
      ->check(FetchableUrl());
  // The limits are ServiceSettings' own constants, so changing them there also changes the range
  // shown in the help.
  cli.add_option("--remote-config-timeout", out.remoteConfigTimeout,
                 "Seconds the remote tuning values' fetch may take (default 3, or settings.json's)")
      ->type_name("S")
      ->check(Seconds(game::ServiceSettings::kMinTimeoutSeconds, game::ServiceSettings::kMaxTimeoutSeconds));
  cli.add_option("--analytics-endpoint", out.analyticsEndpoint,
                 "Post the analytics events to URL (http or https); wins over settings.json")
      ->check(PostableUrl());

  CLI::App* store = cli.add_subcommand("store", "Print the device store: 'store list' or 'store get KEY'");
  // Exactly one of list and get must follow, so "store" alone is a parse error and the command
  // choice below need not test `store` itself.
  store->require_subcommand(1);
  CLI::App* list = store->add_subcommand("list", "Every key with its type and value");
  CLI::App* get = store->add_subcommand("get", "The value of one key");
  get->add_option("KEY", out.storeKey, "The key")->required();

  CLI::App* notifications = cli.add_subcommand(
      "notifications", "List the reminders pending in the data directory, one a line: id, time, title, body");
  // CLI11 does not hand a flag typed after a subcommand's name back to the main program unless
  // fallthrough is turned on, which it is not here. Subcommands therefore declare the folder flags
  // they need again, bound to the same fields.
  notifications->add_option("--data-dir", out.dataDir, "The data directory to read (default: the game's)")
      ->type_name("DIR")
      ->check(NotEmpty());

  CLI::App* check = cli.add_subcommand(
      "check-content", "Check every content file the game ships; print each fault as 'file: field: what is wrong'");
  check->add_option("--content-dir", out.contentDir, "The content folder to check (default: the game's)")
      ->type_name("DIR")
      ->check(NotEmpty());

  CLI::App* draw =
      cli.add_subcommand("draw-level",
                         "Draw level N whole into the PNG FILE: ground, paths, nodes with their orders, aim windows, "
                         "checkpoints and every body, labelled, with a scale bar (no window needed)");
  // Positionals fill in the order they are added, so "draw-level 3 out.png" gives N = 3 and FILE =
  // out.png. Swapping these two lines would swap the arguments.
  draw->add_option("N", out.drawLevel, "The level number")->required()->check(WholeNumber(1, 100000));
  draw->add_option("FILE", out.drawFile, "The PNG to write")->required()->check(NotEmpty());
  draw->add_option("--content-dir", out.contentDir, "The content folder to read the level from (default: the game's)")
      ->type_name("DIR")
      ->check(NotEmpty());
  draw->add_option("--font-dir", out.fontDir, "Find DejaVu Sans in DIR (also SLOWSHOT_FONT_DIR)")
      ->type_name("DIR")
      ->check(NotEmpty())
      ->check(ExistingFolder());
  CLI::App* icon = cli.add_subcommand(
      "draw-icon", "Draw the launcher icon into the icon theme folder DIR: DIR/<N>x<N>/apps/slowshot.png for N = 48, "
                   "64, 128 and 256 (no window needed)");
  icon->add_option("DIR", out.iconTheme, "The theme folder to write, made when missing")->required()->check(NotEmpty());
  icon->add_option("--content-dir", out.contentDir, "The content folder to read the bow's icon from (default: the game's)")
      ->type_name("DIR")
      ->check(NotEmpty());
  CLI::App* report = cli.add_subcommand(
      "level-report",
      "Play each level (or level N) with the bot, headless and on a throwaway profile, and report its length, aim "
      "windows, targets, hostages and the bot's result; exit 1 naming each level that breaks a rule of "
      "content/levels/README.md");
  // Left empty, the report covers all levels; main tells the two cases apart by whether the field
  // holds a value.
  report->add_option("N", out.reportLevel, "Only this level")->check(WholeNumber(1, 100000));
  report->add_option("--seed", out.seed, "Seed of the random source (default 1)")
      ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
  report->add_option("--content-dir", out.contentDir, "The content folder to play (default: the game's)")
      ->type_name("DIR")
      ->check(NotEmpty());
  report->add_option("--json", out.reportJson, "Also write the reports to FILE as JSON")
      ->type_name("FILE")
      ->check(NotEmpty())
      ->check(FileInExistingFolder());

  CLI::App* profile = cli.add_subcommand(
      "profile", "Carry the player's profile as one file: 'profile export FILE' or 'profile import FILE'");
  profile->require_subcommand(1);
  CLI::App* profileExport = profile->add_subcommand(
      "export", "Write the stored profile with its checksum to FILE (replaced whole, never left half written)");
  CLI::App* profileImport = profile->add_subcommand(
      "import", "Check FILE and install its profile for the next start; the current profile is kept aside in the "
                "data directory first. A damaged or foreign file is refused and nothing changes");
  // Both directions take the same arguments and can share fields, because `profile` accepts just
  // one of them per run.
  for (CLI::App* sub : {profileExport, profileImport}) {
    sub->add_option("FILE", out.profileFile, "The profile file")->required()->check(NotEmpty());
    sub->add_option("--data-dir", out.dataDir, "The data directory of the profile (also SLOWSHOT_DATA_DIR)")
        ->type_name("DIR")
        ->check(NotEmpty());
  }

  try {
    // Validators run and the bound fields are written during this call. The option objects hold
    // references into `out`.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests are exceptions derived from ParseError, so their handlers must
    // come before the general one, which would print them as errors. exit() prints the text and
    // returns 0; main still stops, because it tests whether there is a code, not its value.
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line that says what is wrong; CLI11's own text spreads over two.
    std::fprintf(stderr, "slowshot: %s (see slowshot --help)\n", e.what());
    // Keeps CLI11's own code, such as 105 for a value a validator refused. The fallback makes sure
    // a bad command line does not end with 0.
    return e.get_exit_code() != 0 ? e.get_exit_code() : 2;
  }
  if (soundLog->count() > 0 && !out.headless) {
    std::fprintf(stderr, "slowshot: --sound-log: only a --headless run records its sounds (see slowshot --help)\n");
    return 2;
  }
  // Must come before the --watch-ads test: "--autoplay-report r.jsonl --watch-ads" is valid only
  // because the report has already switched the bot on.
  if (out.autoplayReport && !out.autoplayLose) out.autoplay = true;
  if (out.watchAds && !out.autoplay && !out.autoplayLose) {
    std::fprintf(stderr,
                 "slowshot: --watch-ads tells the bot what to do: it needs --autoplay or --autoplay-lose (see "
                 "slowshot --help)\n");
    return 2;
  }
  // With no subcommand none of these match and the command stays Play. The tests are not
  // exclusive: if more than one subcommand was parsed, the match furthest down wins, whatever
  // order they were typed in. A new subcommand needs its own line here, or main would start the
  // game instead.
  if (list->parsed()) out.command = Options::Command::StoreList;
  if (get->parsed()) out.command = Options::Command::StoreGet;
  if (check->parsed()) out.command = Options::Command::CheckContent;
  if (draw->parsed()) out.command = Options::Command::DrawLevel;
  if (report->parsed()) out.command = Options::Command::LevelReport;
  if (icon->parsed()) out.command = Options::Command::DrawIcon;
  if (notifications->parsed()) out.command = Options::Command::Notifications;
  if (profileExport->parsed()) out.command = Options::Command::ProfileExport;
  if (profileImport->parsed()) out.command = Options::Command::ProfileImport;
  return std::nullopt;
}

}  // namespace app
