#pragma once

#include <chrono>
#include <vector>

#include "engine/platform/notification.hpp"

namespace engine {

// Where reminders go: the desktop's notification service, or a file when there is none.
class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;

  // Schedules `notification`; the pending one with the same id, if any, is dropped first.
  virtual void Schedule(const Notification& notification) = 0;
  // Drops every pending notification.
  virtual void CancelAll() = 0;
  // Shows what is due at `now` (called while the game runs); returns what it showed, oldest first.
  virtual std::vector<Notification> Deliver(std::chrono::local_seconds now) = 0;
  // What is pending, earliest first.
  virtual std::vector<Notification> Pending() const = 0;
};

}  // namespace engine
