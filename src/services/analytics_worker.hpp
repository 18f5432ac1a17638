#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace game {

// The thread that records and sends analytics events. The main thread only hands events over in
// memory; the worker appends each one as a JSON line to the events file and, when an endpoint is
// set and sending is on, to the unsent queue on disk, then posts the queue in batches, retrying
// with a doubling wait. The queue is trimmed only after the server took a batch, so a crash or a
// lost network loses nothing written and repeats at most the batch in flight; every event has an
// id ("<session>:<seq>") a server can drop repeats by.
class AnalyticsWorker {
 public:
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  // Where events go and how hard the worker tries to deliver them.
  struct Settings {
    std::optional<std::filesystem::path> eventFile;  // every event; nullopt: none written
    std::optional<std::filesystem::path> queueFile;  // unsent events; nullopt: nothing is sent
    std::string endpoint;                            // http or https; empty: nothing is sent
    std::string deviceId;
    std::size_t maxQueued = 10000;  // over this the oldest unsent events are dropped
    std::size_t batchSize = 100;    // events in one post at most
    std::chrono::milliseconds flushInterval{200};  // longest an event waits in memory
    std::chrono::milliseconds backoffBase{1000};   // wait after the first failed post; doubles
    std::chrono::milliseconds backoffMax{60000};
    std::chrono::milliseconds postTimeout{5000};
    std::chrono::milliseconds quitDeadline{1000};  // time quitting may spend delivering the queue
  };

  // One event as the game sent it. Its name and parameters are already JSON text (Body), so
  // handing it over copies one string; the rest is shared or plain.
  struct Event {
    std::string body;  // "event":...,"parameters":{...}
    std::chrono::system_clock::time_point time;
    std::shared_ptr<const std::string> session;  // never null
    std::uint64_t sequence = 0;
    std::shared_ptr<const Pairs> userProperties;  // may be null: none set
  };

  // What the worker has done so far, for tests and the log.
  struct Counts {
    std::size_t written = 0;    // events appended to the events file
    std::size_t delivered = 0;  // events the endpoint took
    std::size_t failedPosts = 0;
    std::size_t dropped = 0;    // unsent events dropped over the bound
    std::size_t queued = 0;     // unsent events now
  };

  // Loads the queue left by an earlier run and starts the thread.
  explicit AnalyticsWorker(Settings settings);
  // Writes what was handed over, tries to deliver the queue within quitDeadline, and joins.
  ~AnalyticsWorker();
  AnalyticsWorker(const AnalyticsWorker&) = delete;
  AnalyticsWorker& operator=(const AnalyticsWorker&) = delete;

  // Main thread: hands `event` over; no file or network work here, and no wait for the worker.
  void Push(Event event);
  // Turns sending on or off; while off events are still written to the events file, not queued.
  void SetSending(bool on);
  // True when events would be sent: an endpoint and a queue file are set and sending is on.
  bool sending() const;
  // Main thread: wakes the worker at once to write what was handed over and try a post.
  void Nudge();
  // The worker's counts so far.
  Counts counts() const;
  // The JSON members naming the event and its parameters, for Event::body. Bytes that are not
  // UTF-8 are written as U+FFFD, one for each byte that starts no character.
  static std::string Body(std::string_view name, const Pairs& parameters);
  // The text of `event` as written to the events file and posted: one JSON object, no newline.
  static std::string EventLine(const Event& event, const std::string& deviceId);

 private:
  void Run();
  // Moves the events the main thread kept while the lock was taken into the handed-over ones;
  // called on the main thread with the lock held.
  void HandOverWaiting();
  void LoadQueue();
  // Writes the events handed over since the last time; unless `now`, only once flushInterval has
  // passed since then. With `now` the queue is also held to its bound.
  void RecordHanded(bool now);
  void Record(const std::deque<Event>& events, bool trim);
  bool PostBatch(std::chrono::milliseconds timeout, const std::atomic<bool>* cancel);
  void WriteQueue();
  // Drops the oldest unsent events when over the bound; returns how many.
  std::size_t TrimToBound();

  const Settings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Deques: while a post is held the handed-over events pile up, and a deque grows without moving
  // what it holds.
  std::deque<Event> handed_;
  std::deque<Event> waiting_;  // the main thread's own: events kept while the worker held the lock
  std::deque<Event> taken_;    // the worker's own: the events it is writing
  bool stop_ = false;
  bool nudged_ = false;
  std::atomic<bool> sendingOn_{true};
  std::atomic<bool> cancel_{false};  // set once quitting has had its time
  // When quitting must be done (steady clock ticks); the far future until it began.
  std::atomic<std::chrono::steady_clock::rep> quitBy_{std::numeric_limits<std::chrono::steady_clock::rep>::max()};
  Counts counts_;  // under mutex_
  // The worker's own: the unsent lines, oldest first, as in the queue file.
  std::deque<std::string> queue_;
  int failuresInARow_ = 0;
  std::chrono::steady_clock::time_point lastRecord_;
  std::thread thread_;
};

}  // namespace game
