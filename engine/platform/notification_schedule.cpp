/*
 * Keeps pending reminders in a vector sorted by time and converts that vector to and from a JSON
 * document. Put maintains the order, and TakeDue relies on it to cut the due entries off the
 * front. FromText rebuilds the list through Put, so a document in any order comes out sorted and a
 * repeated id keeps its last entry. Times carry no zone: LocalNow yields the same kind of
 * wall-clock value that ParseTime reads, so the two compare directly.
 */
#include "engine/platform/notification_schedule.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.hpp"
#include "engine/platform/json_value.hpp"

namespace engine {

namespace {

// The id breaks ties, so reminders due at the same second have a fixed order that does not depend
// on when they were added.
bool Earlier(const Notification& a, const Notification& b) {
  return a.deliveryTime != b.deliveryTime ? a.deliveryTime < b.deliveryTime : a.id < b.id;
}

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

void NotificationSchedule::Put(const Notification& notification) {
  // The old entry may sit at another time, so it is removed by id before the new place is
  // searched. Removal leaves the rest sorted, as upper_bound requires.
  std::erase_if(pending_, [&](const Notification& n) { return n.id == notification.id; });
  // With ids 1 and 5 both pending at 09:00, a new 09:00 reminder with id 3 lands between them.
  pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), notification, Earlier), notification);
}

std::vector<Notification> NotificationSchedule::TakeDue(std::chrono::local_seconds now) {
  // A reminder timed exactly at now counts as due. When nothing is later this is end(), and the
  // whole list is taken.
  const auto firstLater =
      std::find_if(pending_.begin(), pending_.end(), [now](const Notification& n) { return n.deliveryTime > now; });
  std::vector<Notification> due(pending_.begin(), firstLater);
  pending_.erase(pending_.begin(), firstLater);
  return due;
}

std::string NotificationSchedule::ToText() const {
  // Starting from an explicit array makes an empty schedule write [] instead of null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Notification& n : pending_) {
    nlohmann::ordered_json entry;
    entry["id"] = n.id;
    entry["title"] = n.title;
    entry["body"] = n.body;
    entry["deliveryTime"] = TimeText(n.deliveryTime);
    entry["channel"] = n.channelId;
    entry["smallIcon"] = n.smallIcon;
    entry["largeIcon"] = n.largeIcon;
    entry["reschedule"] = n.reschedule;
    // An absent badge is left out instead of written as 0, because 0 is a value of its own.
    if (n.badgeNumber) entry["badge"] = *n.badgeNumber;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json document;
  document["reminders"] = std::move(list);
  // With the replace handler, invalid UTF-8 in a title or body becomes a replacement character;
  // the default handler would make dump throw.
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<NotificationSchedule> NotificationSchedule::FromText(std::string_view text, const std::string& name,
                                                                   std::vector<std::string>& faults) {
  JsonReader reader(faults);
  reader.SetMaxDepth(3);
  const std::optional<JsonValue> top = reader.Parse(text, name);
  if (!top || !top->ExpectObject()) return std::nullopt;
  top->OnlyKnown({"reminders"});
  NotificationSchedule read;
  if (const std::optional<JsonValue> list = top->Array("reminders")) {
    for (const JsonValue& entry : list->Elements()) {
      // Reading goes on after a bad entry, so one pass can gather the faults of later entries too.
      if (!entry.ExpectObject()) continue;
      entry.OnlyKnown(
          {"id", "title", "body", "deliveryTime", "channel", "smallIcon", "largeIcon", "reschedule", "badge"});
      Notification n;
      // Where the reader yields no value, a default stands in and the remaining fields are still
      // read.
      n.id = entry.Int("id", kIntMin, kIntMax).value_or(0);
      n.title = entry.Text("title", true).value_or("");
      n.body = entry.Text("body", true).value_or("");
      if (const std::optional<std::string> time = entry.Text("deliveryTime")) {
        const std::optional<std::chrono::local_seconds> at = ParseTime(*time);
        if (at)
          n.deliveryTime = *at;
        else
          entry.FaultAt("deliveryTime", "\"" + *time + "\" is no time YYYY-MM-DDTHH:MM:SS");
      }
      n.channelId = entry.TextOr("channel", "", true);
      n.smallIcon = entry.TextOr("smallIcon", "", true);
      n.largeIcon = entry.TextOr("largeIcon", "", true);
      n.reschedule = entry.BoolOr("reschedule", false);
      if (entry.Has("badge")) n.badgeNumber = entry.Int("badge", kIntMin, kIntMax);
      read.Put(n);
    }
  }
  // One fault rejects the whole document, so the caller gets no partly read schedule.
  if (reader.faultCount() > 0) return std::nullopt;
  return read;
}

std::string NotificationSchedule::TimeText(std::chrono::local_seconds time) {
  // floor rounds towards the past, so the clock part is never negative: one second before 1970
  // gives the previous day and 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(time - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<std::chrono::local_seconds> NotificationSchedule::ParseTime(std::string_view text) {
  // Fixed width, digits where digits go: sscanf alone would take signs and spaces.
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != shape.size()) return std::nullopt;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const bool digit = text[k] >= '0' && text[k] <= '9';
    // A d in the shape demands a digit and other characters must match exactly; a space in place
    // of the T fails here.
    if (shape[k] == 'd' ? !digit : text[k] != shape[k]) return std::nullopt;
  }
  // Needs no checks of its own, since the loop above has proved the digits. For
  // "2026-12-27T09:30:00", number(5, 2) computes 1 * 10 + 2 = 12.
  const auto number = [&](std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t k = at; k < at + width; ++k) value = value * 10 + (text[k] - '0');
    return value;
  };
  const std::chrono::year_month_day date{std::chrono::year(number(0, 4)),
                                         std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                         std::chrono::day(static_cast<unsigned>(number(8, 2)))};
  const int hour = number(11, 2);
  const int minute = number(14, 2);
  const int second = number(17, 2);
  // ok() refuses month 13 or 30 February, and must be asked before the date is converted to days.
  // A leap second, :60, is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return std::chrono::local_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

std::chrono::local_seconds NotificationSchedule::LocalNow() {
  // Adding the zone's current UTC offset turns epoch seconds into a local reading: 08:30 UTC with
  // an offset of 3600 becomes 09:30.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::local_seconds(std::chrono::seconds(static_cast<long long>(now) + local.tm_gmtoff));
}

}  // namespace engine
