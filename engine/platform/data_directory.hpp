#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where everything the game stores lives, and making sure it can be written.
// Order: --data-dir, then SLOWSHOT_DATA_DIR, then $XDG_DATA_HOME/slowshot (absolute XDG_DATA_HOME
// only), then $HOME/.local/share/slowshot.
class DataDirectory {
 public:
  // The environment values resolution depends on; absent or empty means unset.
  struct Environment {
    std::optional<std::string> slowshotDataDir;  // SLOWSHOT_DATA_DIR
    std::optional<std::string> xdgDataHome;      // XDG_DATA_HOME
    std::optional<std::string> home;             // HOME
  };
  enum class Source { Override, SlowshotDataDir, XdgDataHome, Home };
  struct Resolved {
    std::filesystem::path path;
    Source source = Source::Home;
  };

  // The chosen directory (not created) from an optional --data-dir value and env; nullopt with
  // error when nothing applies (no usable HOME).
  static std::optional<Resolved> Resolve(const std::optional<std::filesystem::path>& overridePath,
                                         const Environment& env, std::string& error);
  // Reads SLOWSHOT_DATA_DIR, XDG_DATA_HOME and HOME from this process's environment.
  static Environment ReadEnvironment();
  // Creates dir with its parents and checks it is writable with a probe file that is then removed.
  // False with error naming the path and the flags to choose another.
  static bool Prepare(const std::filesystem::path& dir, std::string& error);
  // Resolve() against the real environment followed by Prepare(); nullopt with error on failure.
  static std::optional<Resolved> Locate(const std::optional<std::filesystem::path>& overridePath,
                                        std::string& error);
  // A short name for where a directory came from, for logs: "--data-dir", "SLOWSHOT_DATA_DIR", ...
  static const char* SourceName(Source source);
};

}  // namespace engine
