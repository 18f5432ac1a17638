/*
 * Builds notifications and hands them to the installed backend, which is also given the local wall
 * clock about once a second so it can deliver what is due. The come-back week and SendReminder
 * both end in SendNotification, so the stored switch and the default channel are applied in one
 * place. The backend pointer and the clock are process-wide statics, while the text draw belongs
 * to the instance. Awake has to seed that draw before Start uses it, and without a backend by then
 * the week is only logged.
 */
#include "services/game_notifications_manager.hpp"

#include <chrono>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/notification_schedule.hpp"

namespace game {

std::chrono::local_seconds GameNotificationsManager::WallClock(DateTime time) {
  // The game's date-times are local readings already: seconds since 1970 on the same clock face.
  const std::int64_t sinceUnix = time.ticks() - DateTime::kUnixEpochTicks;
  // Flooring also rounds readings before 1970 down: half a second before it becomes -1, not 0.
  return std::chrono::local_seconds(std::chrono::floor<std::chrono::seconds>(Ticks(sinceUnix)));
}

engine::NotificationBackend*& GameNotificationsManager::installedBackend() {
  static engine::NotificationBackend* backend = nullptr;
  return backend;
}

void GameNotificationsManager::SetBackend(engine::NotificationBackend* backend) { installedBackend() = backend; }

engine::NotificationBackend* GameNotificationsManager::backend() { return installedBackend(); }

std::function<DateTime()>& GameNotificationsManager::clock() {
  static std::function<DateTime()> reading;
  return reading;
}

void GameNotificationsManager::SetClock(std::function<DateTime()> reading) { clock() = std::move(reading); }

DateTime GameNotificationsManager::LocalNow() { return clock() ? clock()() : DateTime::LocalNow(); }

int GameNotificationsManager::TextId(std::string_view text) {
  // 32-bit FNV-1a over the bytes: fixed, unlike std::hash, from one build to the next.
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // The cast stops bytes above 0x7f from being sign-extended where char is signed, which would
    // change the ids of non-ASCII texts.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // Clearing the top bit keeps the id non-negative: an empty text leaves 2166136261, which becomes
  // 18652613.
  return static_cast<int>(hash & 0x7fffffffu);
}

bool GameNotificationsManager::RemindersOn() { return engine::DeviceStore::Get().GetInt(kRemindersKey, 1) != 0; }

void GameNotificationsManager::Awake() { draw_.seed(engine::Random::seed()); }

void GameNotificationsManager::Start() {
  for (const Channel& channel : kChannels) channels_.emplace_back(channel.id);
  spdlog::info("notifications: {} channels registered", channels_.size());
  ScheduleComeBackReminders();
}

void GameNotificationsManager::Update() {
  sinceDelivery_ += engine::Time::unscaledDeltaTime();
  if (sinceDelivery_ < 1.0f) return;
  // The excess is dropped, not carried over: 0.7 s plus a 0.6 s frame gives one delivery and
  // counting restarts from 0, so a long frame never causes several.
  sinceDelivery_ = 0.0f;
  if (engine::NotificationBackend* out = backend()) out->Deliver(WallClock(LocalNow()));
}

void GameNotificationsManager::SendNotification(int id, const std::string& title, const std::string& body,
                                                DateTime deliveryTime, std::optional<int> badgeNumber, bool reschedule,
                                                const std::string& channelId, const std::string& smallIcon,
                                                const std::string& largeIcon) {
  if (!RemindersOn()) {
    spdlog::debug("notification {} not scheduled: reminders are off", id);
    return;
  }
  engine::Notification n;
  n.id = id;
  n.title = title;
  n.body = body;
  n.deliveryTime = WallClock(deliveryTime);
  n.badgeNumber = badgeNumber;
  n.reschedule = reschedule;
  n.channelId = channelId.empty() ? kDefaultChannel : channelId;
  n.smallIcon = smallIcon;
  n.largeIcon = largeIcon;
  engine::NotificationBackend* out = backend();
  if (out == nullptr) {
    spdlog::info("notification {} for {} not scheduled (no notification backend): \"{}\"", id,
                 engine::NotificationSchedule::TimeText(n.deliveryTime), body);
    return;
  }
  out->Schedule(n);
}

void GameNotificationsManager::SendReminder(const std::string& title, const std::string& body, Ticks after) {
  SendNotification(TextId(body), title, body, LocalNow() + after, std::nullopt, true, "", kSmallIcon, kLargeIcon);
}

void GameNotificationsManager::ScheduleComeBackReminders() {
  const DateTime now = LocalNow();
  // The ids repeat at every start, so a new week replaces the pending one and its times count from
  // the latest start.
  for (int day = 1; day <= kComeBackDays; ++day) {
    const auto pick = static_cast<std::size_t>(draw_() % kComeBackTexts.size());
    SendNotification(day, kDisplayName, kComeBackTexts[pick], now + std::chrono::days(day), std::nullopt, true, "",
                     kSmallIcon, kLargeIcon);
  }
}

void GameNotificationsManager::SetRemindersOn(bool on) {
  // Stored first because SendNotification reads the switch; scheduling before this line would drop
  // the whole week.
  engine::DeviceStore::Get().SetInt(kRemindersKey, on ? 1 : 0);
  if (on) {
    ScheduleComeBackReminders();
    return;
  }
  // This also drops what SendReminder scheduled, and switching on again brings back only the
  // come-back week.
  if (engine::NotificationBackend* out = backend()) out->CancelAll();
}

}  // namespace game
