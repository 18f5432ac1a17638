#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The player's choices for the game's online services, read from the settings file of the data
// directory. Every field may be left out; a damaged file gives the defaults.
class ServiceSettings {
 public:
  // The settings file's name in the data directory.
  static constexpr const char* kFileName = "settings.json";
  // The remote configuration's cache file in the data directory.
  static constexpr const char* kRemoteCacheFileName = "remote_config.json";
  // Bounds of the remote configuration's timeout, seconds.
  static constexpr double kMinTimeoutSeconds = 0.05;
  static constexpr double kMaxTimeoutSeconds = 60.0;

  std::string remoteConfigUrl;  // empty: nothing is fetched
  double remoteConfigTimeoutSeconds = 3.0;

  // Reads `file`. An absent file gives the defaults without a fault; a damaged one gives the
  // defaults with its faults ("file: field: what is wrong") appended to `faults`.
  static ServiceSettings Read(const std::filesystem::path& file, std::vector<std::string>& faults);
  // Why `url` cannot be fetched ("" when it can): only http, https and file addresses are.
  static std::string UrlFault(std::string_view url);
};

}  // namespace game
