#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/notification.hpp"

namespace engine {

// The notifications waiting for their time, earliest first, and their JSON document:
// {"reminders": [{"id", "title", "body", "deliveryTime" "YYYY-MM-DDTHH:MM:SS", "channel",
// "smallIcon", "largeIcon", "reschedule", and "badge" when there is one}]}.
class NotificationSchedule {
 public:
  // Adds `notification`, dropping the pending one with the same id first.
  void Put(const Notification& notification);
  // Drops every notification.
  void Clear() { pending_.clear(); }
  // Takes out and returns every notification due at `now` (its time not after it), earliest first.
  std::vector<Notification> TakeDue(std::chrono::local_seconds now);
  // What is pending, earliest first (same times in id order).
  const std::vector<Notification>& pending() const { return pending_; }

  // The document, two-space indented, ending in a newline.
  std::string ToText() const;
  // Reads a document named `name` in faults; nullopt with its faults ("name: field: what") appended.
  static std::optional<NotificationSchedule> FromText(std::string_view text, const std::string& name,
                                                      std::vector<std::string>& faults);

  // "2026-12-27T09:30:00".
  static std::string TimeText(std::chrono::local_seconds time);
  // The time of a TimeText; nullopt for anything else (a 30th of February too).
  static std::optional<std::chrono::local_seconds> ParseTime(std::string_view text);
  // The device's wall clock now, to the second, in its own time zone.
  static std::chrono::local_seconds LocalNow();

 private:
  std::vector<Notification> pending_;
};

}  // namespace engine
