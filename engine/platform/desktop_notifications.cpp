/*
 * Shows reminders on the desktop by running gdbus, and arms systemd user timers for those that may
 * come due after the game has closed. The calling thread updates record_ and armed_ and queues
 * jobs; one worker thread runs them in order, so slow commands do not hold up the caller. Probe is
 * the first job, so canSchedule_ and canNotify_ are settled before a later job reads them.
 * Schedule arms timers for distant reminders, Deliver stops them once they are near and shows what
 * is due, and the destructor arms pending ones left without a timer.
 */
#include "engine/platform/desktop_notifications.hpp"

#include <cstdio>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

constexpr const char* kNotificationsName = "org.freedesktop.Notifications";

// The first line of a program's complaint, for a log line.
std::string FirstLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

// "2026-12-27 09:30:00": a calendar event the service manager reads in the local time zone.
std::string CalendarText(std::chrono::local_seconds time) {
  std::string text = NotificationSchedule::TimeText(time);
  // The date fills indexes 0 to 9, so index 10 is the separator before the time.
  text[10] = ' ';
  return text;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path file, std::shared_ptr<CommandRunner> runner)
    : DesktopNotifications(std::move(file), std::move(runner), Identity{}, Clock{}) {}

DesktopNotifications::DesktopNotifications(std::filesystem::path file, std::shared_ptr<CommandRunner> runner,
                                           Identity identity, Clock clock)
    : identity_(std::move(identity)),
      clock_(clock ? std::move(clock) : Clock(&NotificationSchedule::LocalNow)),
      runner_(std::move(runner)),
      record_(std::move(file)) {
  // What an earlier run left: the past ones were shown by their timers while the game was
  // closed, and the later ones have timers waiting.
  const std::vector<Notification> passed = record_.Deliver(clock_());
  if (!passed.empty()) spdlog::debug("reminders: {} came due while the game was closed", passed.size());
  // Counting these as armed keeps the destructor from arming them twice and makes Deliver stop
  // their timers when they come near.
  for (const Notification& n : record_.Pending()) armed_.insert(n.id);
  worker_ = std::thread([this] { Work(); });
  Post([this] { Probe(); });
}

DesktopNotifications::~DesktopNotifications() {
  const std::chrono::local_seconds now = clock_();
  for (const Notification& n : record_.Pending()) {
    // Reminders close to their time have no timer, either because Schedule gave them none or
    // because Deliver stopped it. Those still ahead are armed now, so they show after the game has
    // closed.
    if (armed_.count(n.id) > 0 || n.deliveryTime <= now) continue;
    Post([this, n] {
      if (canSchedule_) RunLogged(TimerCommand(n), "arming a reminder's timer");
    });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the worker cannot check its wait condition and then miss the
    // wake-up. The join below lasts until the queue is drained.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopNotifications::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void DesktopNotifications::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Work removes a job before running it, so an empty queue is not enough; busy_ covers the one in
  // progress. A job must not call Flush, as it would wait for itself.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DesktopNotifications::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Stopping still runs what was asked for: a cancel asked for just before quitting must happen.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Unlocked while the job runs, so Post can queue more without waiting for a command to finish.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void DesktopNotifications::Probe() {
  canSchedule_ = runner_->Run(UserManagerProbe()).exitCode == 0;
  // The quotes are part of the search, so a longer name that merely contains this one does not
  // match.
  const std::string quoted = std::string("'") + kNotificationsName + "'";
  bool found = false;
  // A service that is not running yet but can be activated counts too, since the bus starts it on
  // the first call.
  for (const bool activatable : {false, true}) {
    const CommandRunner::Result names = runner_->Run(BusNamesProbe(activatable));
    found = found || (names.exitCode == 0 && names.output.find(quoted) != std::string::npos);
  }
  canNotify_ = found;
  spdlog::info("reminders: {} on the session bus, {}; every reminder is also kept in {}",
               found ? "a notification service" : "no notification service",
               canSchedule_ ? "timers of the user's service manager" : "no user service manager for timers",
               record_.file().string());
}

void DesktopNotifications::RunLogged(const std::vector<std::string>& argv, std::string_view what) {
  const CommandRunner::Result result = runner_->Run(argv);
  if (result.exitCode != 0)
    spdlog::warn("reminders: {} failed (exit {}): {}", what, result.exitCode, FirstLine(result.errors));
}

void DesktopNotifications::Schedule(const Notification& notification) {
  record_.Schedule(notification);
  // Were kLead one minute, then at 12:00:00 a reminder for 12:01:00 would get no timer and one for
  // 12:01:01 would.
  const bool later = notification.deliveryTime > clock_() + kLead;
  if (later) {
    armed_.insert(notification.id);
  } else {
    // Left unarmed, so the destructor arms it if the game closes before it comes due.
    armed_.erase(notification.id);
  }
  Post([this, notification, later] {
    if (!canSchedule_) return;
    // The same id's timer from before, whatever run armed it, goes first; a missing one is no fault.
    runner_->Run(StopCommand(notification.id));
    // systemd-run refuses a unit name that is still loaded, which is why the stop has to come
    // first.
    if (later) RunLogged(TimerCommand(notification), "arming a reminder's timer");
  });
}

void DesktopNotifications::CancelAll() {
  record_.CancelAll();
  armed_.clear();
  // Queued behind earlier jobs, so timers they arm are stopped as well.
  Post([this] {
    if (canSchedule_) runner_->Run(StopAllCommand());
  });
}

std::vector<Notification> DesktopNotifications::Deliver(std::chrono::local_seconds now) {
  // The game shows what comes due while it runs; the timers of those close to their time are
  // stopped first, so the desktop does not show them twice.
  for (const Notification& n : record_.Pending()) {
    // Stopping here relies on Pending listing the earliest delivery time first.
    if (n.deliveryTime > now + kLead) break;
    // Erasing the id means its stop is queued once, however often Deliver is called before the
    // reminder is due.
    if (armed_.erase(n.id) == 0) continue;
    Post([this, id = n.id] {
      if (canSchedule_) runner_->Run(StopCommand(id));
    });
  }
  std::vector<Notification> due = record_.Deliver(now);
  for (const Notification& n : due) {
    Post([this, n] {
      if (!canNotify_) {
        spdlog::info("reminder {} not shown: no notification service on the session bus", n.id);
        return;
      }
      RunLogged(NotifyCommand(n), "showing a reminder");
    });
  }
  return due;
}

// gdbus parses the arguments after the method as GVariant text, so strings are quoted and the
// empty array and dictionary spell out their types. The 0 asks for a new notification rather than
// replacing one, and -1 leaves the display time to the service.
std::vector<std::string> DesktopNotifications::NotifyCommand(const Notification& n) const {
  return {"gdbus",
          "call",
          "--session",
          "--timeout",
          "10",
          "--dest",
          kNotificationsName,
          "--object-path",
          "/org/freedesktop/Notifications",
          "--method",
          "org.freedesktop.Notifications.Notify",
          GVariantString(identity_.appName),
          "uint32 0",
          GVariantString(identity_.icon),
          GVariantString(n.title),
          GVariantString(n.body),
          "@as []",
          "@a{sv} {}",
          "int32 -1"};
}

// The notify command follows the options as the program the timer starts, so it works without the
// game. With a prefix of "p-", id 7 becomes p-7.timer and p-7.service, the names StopCommand uses.
// Without AccuracySec, systemd may fire up to a minute late.
std::vector<std::string> DesktopNotifications::TimerCommand(const Notification& n) const {
  std::vector<std::string> argv = {"systemd-run",
                                   "--user",
                                   "--quiet",
                                   "--collect",
                                   "--unit=" + identity_.unitPrefix + std::to_string(n.id),
                                   "--on-calendar=" + CalendarText(n.deliveryTime),
                                   "--timer-property=AccuracySec=1s",
                                   "--description=" + identity_.appName + " reminder " + std::to_string(n.id)};
  const std::vector<std::string> notify = NotifyCommand(n);
  argv.insert(argv.end(), notify.begin(), notify.end());
  return argv;
}

std::vector<std::string> DesktopNotifications::StopCommand(int id) const {
  const std::string unit = identity_.unitPrefix + std::to_string(id);
  return {"systemctl", "--user", "stop", unit + ".timer", unit + ".service"};
}

// systemctl matches these patterns itself against loaded units, so timers from earlier runs are
// included without knowing their ids.
std::vector<std::string> DesktopNotifications::StopAllCommand() const {
  return {"systemctl", "--user", "stop", identity_.unitPrefix + "*.timer", identity_.unitPrefix + "*.service"};
}

std::vector<std::string> DesktopNotifications::UserManagerProbe() {
  return {"systemctl", "--user", "show-environment"};
}

std::vector<std::string> DesktopNotifications::BusNamesProbe(bool activatable) {
  return {"gdbus",
          "call",
          "--session",
          "--timeout",
          "5",
          "--dest",
          "org.freedesktop.DBus",
          "--object-path",
          "/org/freedesktop/DBus",
          "--method",
          activatable ? "org.freedesktop.DBus.ListActivatableNames" : "org.freedesktop.DBus.ListNames"};
}

std::string DesktopNotifications::GVariantString(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass the < 0x20 test without this
    // cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '\'') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace engine
