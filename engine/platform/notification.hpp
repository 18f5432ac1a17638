#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// One reminder handed to the desktop: what it says, when, and how it wants to look. The time is
// a wall-clock reading of the device's own time zone, as a player would read it off the clock.
struct Notification {
  int id = 0;  // a pending notification with the same id is replaced
  std::string title;
  std::string body;
  std::chrono::local_seconds deliveryTime{};
  std::optional<int> badgeNumber;
  bool reschedule = false;
  std::string channelId;
  std::string smallIcon;
  std::string largeIcon;

  bool operator==(const Notification&) const = default;
};

}  // namespace engine
