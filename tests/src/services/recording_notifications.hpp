#pragma once

#include <vector>

#include "engine/platform/notification_backend.hpp"
#include "engine/platform/notification_schedule.hpp"
#include "services/game_notifications_manager.hpp"

namespace game::test {

// A notification backend that only remembers: installed behind the reminders while it lives (and
// the reminders' clock put back to the device's when it goes).
class RecordingNotifications : public engine::NotificationBackend {
 public:
  RecordingNotifications() { GameNotificationsManager::SetBackend(this); }
  ~RecordingNotifications() override {
    GameNotificationsManager::SetBackend(nullptr);
    GameNotificationsManager::SetClock({});
  }
  RecordingNotifications(const RecordingNotifications&) = delete;
  RecordingNotifications& operator=(const RecordingNotifications&) = delete;

  void Schedule(const engine::Notification& notification) override { schedule.Put(notification); }
  void CancelAll() override {
    ++cancels;
    schedule.Clear();
  }
  std::vector<engine::Notification> Deliver(std::chrono::local_seconds now) override { return schedule.TakeDue(now); }
  std::vector<engine::Notification> Pending() const override { return schedule.pending(); }

  // The pending notification with `id`, or null.
  const engine::Notification* Find(int id) const {
    for (const engine::Notification& n : schedule.pending())
      if (n.id == id) return &n;
    return nullptr;
  }

  engine::NotificationSchedule schedule;
  int cancels = 0;
};

}  // namespace game::test
