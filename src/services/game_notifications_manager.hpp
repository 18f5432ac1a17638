#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.hpp"
#include "engine/platform/notification_backend.hpp"
#include "profile/date_time.hpp"

namespace game {

// The game's reminders outside play: a week of come-back reminders at every start, the daily
// gift's and the daily missions' reminders, all handed to the notification backend the executable
// installs (none in tests unless one installs it: then they are only logged). The player can turn
// them off in the settings; off, nothing is scheduled and what was pending is cancelled.
class GameNotificationsManager : public Singleton<GameNotificationsManager> {
 public:
  // One notification channel: id, name shown to the player, description.
  struct Channel {
    const char* id;
    const char* name;
    const char* description;
  };
  // The channels, in the order they are registered.
  static constexpr std::array<Channel, 3> kChannels{{
      {"game_channel0", "Default Game Channel", "Generic notifications"},
      {"news_channel2", "News Channel", "News feed notifications"},
      {"reminder_channel1", "Reminder Channel", "Reminder notifications"},
  }};
  // The channel of a notification sent without one; every reminder uses it.
  static constexpr const char* kDefaultChannel = "game_channel0";
  // The come-back reminders' bodies; each reminder draws one.
  static constexpr std::array<const char*, 3> kComeBackTexts{
      "Don't let the killer instinct fade away, come back to us!",
      "Come and win amazing rewards!",
      "Are you there? Come and play with us!",
  };
  // The come-back reminders' title.
  static constexpr const char* kDisplayName = "Slowshot";
  // Days of come-back reminders scheduled at start; their ids are the day numbers 1 to 7.
  static constexpr int kComeBackDays = 7;
  static constexpr const char* kSmallIcon = "notify_icon_small";
  static constexpr const char* kLargeIcon = "notify_large_icon";
  // Device store key of the reminders switch (1 on, 0 off; on when never set).
  static constexpr const char* kRemindersKey = "Reminders";

  // Where notifications go (not owned; null: they are only logged). Install before the service starts.
  static void SetBackend(engine::NotificationBackend* backend);
  static engine::NotificationBackend* backend();
  // The device's local wall clock reminders count from (empty: DateTime::LocalNow).
  static void SetClock(std::function<DateTime()> clock);
  // The clock's reading now.
  static DateTime LocalNow();
  // The id of a reminder with body `text`: the same text gives the same id in every run and on
  // every machine; never negative.
  static int TextId(std::string_view text);
  // The wall-clock reading the desktop is handed for `time`, to the second.
  static std::chrono::local_seconds WallClock(DateTime time);
  // The stored reminders switch.
  static bool RemindersOn();

  // Schedules a notification; an empty `channelId` is the default channel. A pending one with the
  // same id is replaced. Ignored while reminders are off.
  void SendNotification(int id, const std::string& title, const std::string& body, DateTime deliveryTime,
                        std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                        const std::string& smallIcon, const std::string& largeIcon);
  // The shape of every reminder the screens send: id TextId(body), no badge, rescheduled, the
  // default channel and the game's two icons, `after` from now.
  void SendReminder(const std::string& title, const std::string& body, Ticks after);
  // The come-back week: reminder d (1 to 7) at now + d days with a drawn text.
  void ScheduleComeBackReminders();
  // Stores the switch; off cancels every pending reminder, on schedules the come-back week again.
  void SetRemindersOn(bool on);

  // The channel ids registered at start, in order.
  const std::vector<std::string>& channels() const { return channels_; }

  void Awake() override;
  void Start() override;
  // Hands what is due to the backend, about once a second of real time.
  void Update() override;

 private:
  static engine::NotificationBackend*& installedBackend();
  static std::function<DateTime()>& clock();

  std::vector<std::string> channels_;
  // Its own draws, so the reminders' texts leave the game's random sequence as it was.
  std::mt19937_64 draw_;
  float sinceDelivery_ = 0.0f;
};

}  // namespace game
