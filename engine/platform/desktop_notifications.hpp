#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/command_runner.hpp"
#include "engine/platform/file_notifications.hpp"
#include "engine/platform/notification_backend.hpp"

namespace engine {

// Reminders on a Linux desktop. What falls due while the game runs is shown by the desktop's
// notification service (org.freedesktop.Notifications over the session bus, through gdbus);
// what lies further ahead becomes a transient timer of the user's service manager (systemd-run
// --user) that shows it with the same call, so it comes with the game closed. Every reminder is
// also kept in the schedule file, as FileNotifications keeps it. The programs run on a worker
// thread, one after another, so a slow bus never holds a frame; the first thing the worker does
// is find out which of the two the desktop has, and without them the file alone is kept.
class DesktopNotifications : public NotificationBackend {
 public:
  using Clock = std::function<std::chrono::local_seconds()>;

  // How the game shows itself on the desktop.
  struct Identity {
    std::string appName = "Slowshot";
    std::string icon = "slowshot";                  // an icon name of the desktop's theme
    std::string unitPrefix = "slowshot-reminder-";  // followed by the reminder's id
  };

  // Reminders due within this much of now are shown by the game itself, not by a timer.
  static constexpr std::chrono::seconds kLead{30};

  // `file`: the schedule file; `runner` runs the programs (shared with the worker); `clock`: the
  // wall clock (empty: the device's).
  DesktopNotifications(std::filesystem::path file, std::shared_ptr<CommandRunner> runner, Identity identity,
                       Clock clock);
  // The same as the game itself, on the device's clock.
  DesktopNotifications(std::filesystem::path file, std::shared_ptr<CommandRunner> runner);
  // Hands the reminders the game was to show itself over to timers, then waits for the worker.
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  void Schedule(const Notification& notification) override;
  void CancelAll() override;
  std::vector<Notification> Deliver(std::chrono::local_seconds now) override;
  std::vector<Notification> Pending() const override { return record_.Pending(); }

  // Waits until every program asked for so far has run.
  void Flush();
  // What the worker found (meaningful after Flush): a notification service on the session bus,
  // and a user service manager for timers.
  bool canNotify() const { return canNotify_; }
  bool canSchedule() const { return canSchedule_; }

  // The command lines, as the worker runs them.
  // Shows `n` now.
  std::vector<std::string> NotifyCommand(const Notification& n) const;
  // Arms a timer that shows `n` at its time (a wall-clock time of the device's time zone).
  std::vector<std::string> TimerCommand(const Notification& n) const;
  // Stops the timer of reminder `id` and its service, if they exist.
  std::vector<std::string> StopCommand(int id) const;
  // Stops every reminder timer and service of this game.
  std::vector<std::string> StopAllCommand() const;
  // Succeeds when the user's service manager answers.
  static std::vector<std::string> UserManagerProbe();
  // Lists the session bus's names: those owned now, or those it can start on demand.
  static std::vector<std::string> BusNamesProbe(bool activatable);
  // `text` as a GVariant text-format string literal: single-quoted, with \\ and \' escaped and
  // control characters written as \uXXXX.
  static std::string GVariantString(std::string_view text);

 private:
  void Post(std::function<void()> job);
  void Work();
  void Probe();
  void RunLogged(const std::vector<std::string>& argv, std::string_view what);

  Identity identity_;
  Clock clock_;
  std::shared_ptr<CommandRunner> runner_;
  FileNotifications record_;
  // Ids whose timers were armed; touched on the calling thread only.
  std::set<int> armed_;
  std::atomic<bool> canNotify_{false};
  std::atomic<bool> canSchedule_{false};

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
