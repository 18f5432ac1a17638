#pragma once

#include <optional>

namespace game {

// What the command line asked of this run: the developer switches of the start-up scene and
// the level to start on. Set once by the executable before the first scene loads.
struct LaunchSettings {
  // Show the developer panel at start-up and wait for it to close.
  bool editor = false;
  // Wipe every stored value and start from a fresh profile.
  bool clearData = false;
  // Attacks do not hurt the hero.
  bool neverDie = false;
  // Unlock every level below this one before the main scene starts.
  std::optional<int> level;
  // The installed build's number, compared with the remote minimum version.
  int buildNumber = 0;

  // The settings of this run.
  static LaunchSettings& Current() {
    static LaunchSettings settings;
    return settings;
  }
};

}  // namespace game
