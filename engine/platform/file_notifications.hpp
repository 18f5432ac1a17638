#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/notification_backend.hpp"
#include "engine/platform/notification_schedule.hpp"

namespace engine {

// Reminders kept in a schedule file of the data directory, written whole (and atomically) at
// every change and logged; nothing outside that file is touched. Due reminders are logged and
// leave the file.
class FileNotifications : public NotificationBackend {
 public:
  // Takes over what an earlier run left in `file`. A file that cannot be read is moved aside and
  // named in one warning line; the schedule then starts empty.
  explicit FileNotifications(std::filesystem::path file);

  void Schedule(const Notification& notification) override;
  void CancelAll() override;
  std::vector<Notification> Deliver(std::chrono::local_seconds now) override;
  std::vector<Notification> Pending() const override { return schedule_.pending(); }

  // The schedule file.
  const std::filesystem::path& file() const { return file_; }
  // Reads `file` without changing it: an absent file is an empty schedule; nullopt with `fault`
  // set to one line naming the file and what is wrong (and how many faults more) otherwise.
  static std::optional<NotificationSchedule> Read(const std::filesystem::path& file, std::string& fault);

 private:
  void Save();

  std::filesystem::path file_;
  NotificationSchedule schedule_;
};

}  // namespace engine
