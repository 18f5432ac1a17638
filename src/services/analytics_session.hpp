#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The analytics visit: a random id that holds while events keep coming and is replaced after a
// stretch without any, and the number of each event within it (1 for the first).
class AnalyticsSession {
 public:
  using Clock = std::chrono::steady_clock;

  // A visit that ends after `timeout` without an event.
  explicit AnalyticsSession(Clock::duration timeout) : timeout_(timeout) {}

  // The visit an event sent at `now` belongs to, starting a new one when there was none or the
  // last event is `timeout` or more ago; counts the event.
  void Count(Clock::time_point now);
  // The current visit's id (null before the first Count); shared with the events handed over.
  const std::shared_ptr<const std::string>& id() const { return id_; }
  // The number of the event counted last within the visit.
  std::uint64_t sequence() const { return sequence_; }

 private:
  Clock::duration timeout_;
  std::shared_ptr<const std::string> id_;
  std::uint64_t sequence_ = 0;
  Clock::time_point last_;
};

}  // namespace game
