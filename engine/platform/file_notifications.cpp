/*
 * Holds the pending reminders in memory and mirrors them to one file. The constructor loads that
 * file through Read; after that the copy in memory leads and the object only writes. Schedule,
 * CancelAll and Deliver change the schedule first and then call Save, whose failure is logged but
 * not returned, so the reminders carry on in memory for this run.
 */
#include "engine/platform/file_notifications.hpp"

#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/platform/atomic_file.hpp"

namespace engine {

std::optional<NotificationSchedule> FileNotifications::Read(const std::filesystem::path& file, std::string& fault) {
  std::error_code ec;
  // exists follows links and is false for a dangling one; the second test keeps such a link from
  // passing as an absent file and an empty schedule.
  if (!std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec)) return NotificationSchedule{};
  std::string text;
  if (!AtomicFile::ReadAll(file, text, fault)) return std::nullopt;
  std::vector<std::string> faults;
  std::optional<NotificationSchedule> read = NotificationSchedule::FromText(text, file.string(), faults);
  if (read) return read;
  fault = faults.empty() ? file.string() + ": cannot be read" : faults.front();
  // Only the first fault is spelled out: with three faults the line ends in " (and 2 more)".
  if (faults.size() > 1) fault += " (and " + std::to_string(faults.size() - 1) + " more)";
  return std::nullopt;
}

FileNotifications::FileNotifications(std::filesystem::path file) : file_(std::move(file)) {
  std::string fault;
  std::optional<NotificationSchedule> read = Read(file_, fault);
  if (read) {
    schedule_ = std::move(*read);
    return;
  }
  // The schedule is rebuilt by the game as it runs; the damaged file is kept for a person to see.
  std::string error;
  const std::optional<std::filesystem::path> aside = AtomicFile::MoveAside(file_, "damaged", error);
  spdlog::warn("reminders: {}; {}, no reminder is pending", fault,
               aside ? "the file was moved aside to " + aside->string() : "the file stays as it is (" + error + ")");
}

void FileNotifications::Save() {
  std::string error;
  if (!AtomicFile::ReplaceWithoutFlush(file_, schedule_.ToText(), error)) spdlog::warn("reminders: {}", error);
}

void FileNotifications::Schedule(const Notification& notification) {
  schedule_.Put(notification);
  Save();
  spdlog::info("reminder {} for {}: \"{}\": \"{}\" (kept in {})", notification.id,
               NotificationSchedule::TimeText(notification.deliveryTime), notification.title, notification.body,
               file_.string());
}

void FileNotifications::CancelAll() {
  const std::size_t dropped = schedule_.pending().size();
  schedule_.Clear();
  Save();
  spdlog::info("reminders: {} pending reminder(s) cancelled", dropped);
}

std::vector<Notification> FileNotifications::Deliver(std::chrono::local_seconds now) {
  std::vector<Notification> due = schedule_.TakeDue(now);
  // Nothing left the schedule, so the file still matches it and the write is spared.
  if (due.empty()) return due;
  // Written before the caller gets the reminders, so that a later run does not load them and
  // deliver them again.
  Save();
  for (const Notification& n : due) spdlog::info("reminder {} is due: \"{}\": \"{}\"", n.id, n.title, n.body);
  return due;
}

}  // namespace engine
