#pragma once

#include <string>

namespace game {

// The install attribution's one use in the game: it keeps the push token for uninstall tracking.
class InstallAttribution {
 public:
  // Keeps `token` as the uninstall-tracking token (logged by its length only).
  static void SetUninstallToken(const std::string& token);
  // The token kept; empty before one came.
  static const std::string& uninstallToken();
  // Forgets the token (tests).
  static void Reset();

 private:
  static std::string& stored();
};

}  // namespace game
