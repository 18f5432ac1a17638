#pragma once

#include <chrono>
#include <string>

#include "engine/platform/notification.hpp"

namespace engine::test {

// `year`-`month`-`day` `hour`:`minute`:`second` as the device's clock shows it.
inline std::chrono::local_seconds ClockFace(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                            int second = 0) {
  return std::chrono::local_days(std::chrono::year(year) / month / day) + std::chrono::hours(hour) +
         std::chrono::minutes(minute) + std::chrono::seconds(second);
}

// A reminder shaped as the game sends them: the default channel, the game's two icons, rescheduled.
inline Notification SampleNotification(int id, std::chrono::local_seconds at, std::string body,
                                       std::string title = "Slowshot") {
  Notification n;
  n.id = id;
  n.title = std::move(title);
  n.body = std::move(body);
  n.deliveryTime = at;
  n.channelId = "game_channel0";
  n.smallIcon = "notify_icon_small";
  n.largeIcon = "notify_large_icon";
  n.reschedule = true;
  return n;
}

}  // namespace engine::test
