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
  // Bounds of the first wait after a failed analytics post, seconds.
  static constexpr double kMinRetrySeconds = 0.01;
  static constexpr double kMaxRetrySeconds = 60.0;

  std::string remoteConfigUrl;  // empty: nothing is fetched
  double remoteConfigTimeoutSeconds = 3.0;
  std::string analyticsEndpoint;  // http or https; empty: no event leaves the machine
  double analyticsRetrySeconds = 1.0;  // the wait after a failed post; it doubles up to a minute

  // Reads `file`. An absent file gives the defaults without a fault; a damaged one gives the
  // defaults with its faults ("file: field: what is wrong") appended to `faults`.
  static ServiceSettings Read(const std::filesystem::path& file, std::vector<std::string>& faults);
  // Why `url` cannot be fetched ("" when it can): only http, https and file addresses are.
  static std::string UrlFault(std::string_view url);
  // Why events cannot be posted to `url` ("" when they can): only http and https addresses take them.
  static std::string EndpointFault(std::string_view url);
};

}  // namespace game
