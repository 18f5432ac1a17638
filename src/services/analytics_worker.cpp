#include "services/analytics_worker.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/platform/atomic_file.hpp"
#include "services/http_get.hpp"

namespace game {

namespace {

// "2026-12-26T16:27:20.123Z": UTC with milliseconds.
std::string UtcText(std::chrono::system_clock::time_point time) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  char rest[16];
  std::snprintf(rest, sizeof rest, ".%03dZ", static_cast<int>(millis % 1000));
  return std::string(text, length) + rest;
}

// Appends `text` to `path` (made when absent); with `durable` the data is on the disk on return.
// False with `error` naming the path.
bool AnalyticsAppend(const std::filesystem::path& path, std::string_view text, bool durable, std::string& error) {
  // Appending to a FIFO would hold the worker until something reads it.
  if (!engine::AtomicFile::IsAbsentOrRegular(path, error)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    ok = wrote > 0;
    if (ok) done += static_cast<std::size_t>(wrote);
  }
  if (ok && durable) ok = ::fdatasync(fd) == 0;
  if (!ok) error = path.string() + ": " + std::strerror(errno);
  ::close(fd);
  return ok;
}

}  // namespace

AnalyticsWorker::AnalyticsWorker(Settings settings) : settings_(std::move(settings)) {
  LoadQueue();
  counts_.queued = queue_.size();
  thread_ = std::thread([this] { Run(); });
}

AnalyticsWorker::~AnalyticsWorker() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    HandOverWaiting();
    stop_ = true;
    // A post under way may finish until then: cut off, a batch the server took would be sent again.
    quitBy_ = (std::chrono::steady_clock::now() + settings_.quitDeadline).time_since_epoch().count();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AnalyticsWorker::Push(Event event) {
  // The worker holds the lock only to swap buffers, but it may be descheduled right then on a busy
  // machine: the main thread never waits for it and keeps the event until the next call.
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    waiting_.push_back(std::move(event));
    return;
  }
  HandOverWaiting();
  handed_.push_back(std::move(event));
}

void AnalyticsWorker::HandOverWaiting() {
  for (Event& waiting : waiting_) handed_.push_back(std::move(waiting));
  waiting_.clear();
}

void AnalyticsWorker::SetSending(bool on) {
  sendingOn_ = on;
  if (on) Nudge();
}

bool AnalyticsWorker::sending() const {
  return sendingOn_ && settings_.queueFile.has_value() && !settings_.endpoint.empty();
}

void AnalyticsWorker::Nudge() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    HandOverWaiting();
    nudged_ = true;
  }
  wake_.notify_all();
}

AnalyticsWorker::Counts AnalyticsWorker::counts() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

namespace {

// The length of the UTF-8 character starting at `text[at]`, or 0 when none starts there (a stray
// or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  return length;
}

// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      if (length == 0) {
        out += "\xef\xbf\xbd";  // U+FFFD
        ++i;
      } else {
        out.append(text.data() + i, length);
        i += length;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

// Appends `pairs` as a JSON object of strings.
void AppendJsonObject(std::string& out, const AnalyticsWorker::Pairs& pairs) {
  out += '{';
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, pairs[i].first);
    out += ':';
    AppendJsonString(out, pairs[i].second);
  }
  out += '}';
}

}  // namespace

std::string AnalyticsWorker::Body(std::string_view name, const Pairs& parameters) {
  std::string body;
  std::size_t size = name.size() + 32;
  for (const auto& [key, value] : parameters) size += key.size() + value.size() + 6;
  body.reserve(size);
  body += "\"event\":";
  AppendJsonString(body, name);
  body += ",\"parameters\":";
  AppendJsonObject(body, parameters);
  return body;
}

std::string AnalyticsWorker::EventLine(const Event& event, const std::string& deviceId) {
  const std::string& session = *event.session;
  std::string line = "{\"id\":";
  AppendJsonString(line, session + ":" + std::to_string(event.sequence));
  line += ",\"session\":";
  AppendJsonString(line, session);
  line += ",\"seq\":" + std::to_string(event.sequence) + ",\"device\":";
  AppendJsonString(line, deviceId);
  line += ",\"time\":";
  AppendJsonString(line, UtcText(event.time));
  line += ',';
  line += event.body;
  line += ",\"userProperties\":";
  AppendJsonObject(line, event.userProperties ? *event.userProperties : Pairs{});
  line += '}';
  return line;
}

void AnalyticsWorker::LoadQueue() {
  if (!settings_.queueFile) return;
  std::string text;
  std::string error;
  std::error_code ec;
  if (!std::filesystem::exists(*settings_.queueFile, ec)) return;
  if (!engine::AtomicFile::ReadAll(*settings_.queueFile, text, error)) {
    spdlog::warn("analytics: the unsent events cannot be read: {}", error);
    return;
  }
  std::size_t refused = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A line without its newline was being appended when the game stopped; the event in it had
    // not been handed to the queue yet.
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (end == text.size() || !nlohmann::json::accept(line)) {
      if (!line.empty()) ++refused;
    } else {
      queue_.emplace_back(line);
    }
    start = end + 1;
  }
  if (refused > 0) spdlog::warn("analytics: {} damaged line(s) of {} left out", refused, settings_.queueFile->string());
  if (TrimToBound() == 0 && refused > 0) WriteQueue();
  if (!queue_.empty()) spdlog::info("analytics: {} unsent event(s) from an earlier run", queue_.size());
}

void AnalyticsWorker::WriteQueue() {
  std::string text;
  for (const std::string& line : queue_) {
    text += line;
    text += '\n';
  }
  std::string error;
  if (!engine::AtomicFile::Replace(*settings_.queueFile, text, error))
    spdlog::warn("analytics: the unsent events cannot be saved: {}", error);
}

std::size_t AnalyticsWorker::TrimToBound() {
  if (queue_.size() <= settings_.maxQueued) return 0;
  // Dropping a tenth more than needed keeps the file from being rewritten for every new event
  // while the endpoint stays away.
  const std::size_t keep = settings_.maxQueued - settings_.maxQueued / 10;
  const std::size_t dropped = queue_.size() - keep;
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(dropped));
  spdlog::warn("analytics: more than {} unsent events; the {} oldest dropped", settings_.maxQueued, dropped);
  WriteQueue();
  return dropped;
}

void AnalyticsWorker::RecordHanded(bool now) {
  const auto at = std::chrono::steady_clock::now();
  if (!now && at - lastRecord_ < settings_.flushInterval) return;
  lastRecord_ = at;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    taken_.swap(handed_);
  }
  if (!taken_.empty()) Record(taken_, now);
  taken_.clear();
}

void AnalyticsWorker::Record(const std::deque<Event>& events, bool trim) {
  std::string text;
  std::vector<std::string> lines;
  lines.reserve(events.size());
  for (const Event& event : events) {
    lines.push_back(EventLine(event, settings_.deviceId));
    text += lines.back();
    text += '\n';
  }
  std::string error;
  bool written = false;
  if (settings_.eventFile) {
    written = AnalyticsAppend(*settings_.eventFile, text, false, error);
    if (!written) spdlog::warn("analytics: cannot append to the events file: {}", error);
  }
  std::size_t dropped = 0;
  if (sending()) {
    if (!AnalyticsAppend(*settings_.queueFile, text, true, error))
      spdlog::warn("analytics: cannot append to the unsent events: {}", error);
    for (std::string& line : lines) queue_.push_back(std::move(line));
    if (trim) dropped = TrimToBound();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  if (written) counts_.written += events.size();
  counts_.dropped += dropped;
  counts_.queued = queue_.size();
}

bool AnalyticsWorker::PostBatch(std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
  const std::size_t count = std::min(settings_.batchSize, queue_.size());
  std::string body = "{\"events\":[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) body += ',';
    body += queue_[i];
  }
  body += "]}";
  HttpGet::Limits limits;
  limits.timeout = timeout;
  limits.maxBytes = 64 * 1024;  // the answer is not read; a server may say a little
  // A server that holds the post does not hold the events file: what the game sends meanwhile is
  // written as usual (and queued behind the batch, which the bound leaves alone until the post ends).
  const HttpGet::Result result = HttpGet::PostJson(settings_.endpoint, body, limits, cancel, [this] {
    if (std::chrono::steady_clock::now().time_since_epoch().count() >= quitBy_) cancel_ = true;
    RecordHanded(false);
  });
  if (result.ok) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    WriteQueue();
    spdlog::debug("analytics: {} event(s) delivered, {} left", count, queue_.size());
  } else if (!result.canceled) {
    spdlog::info("analytics: {} event(s) not delivered to {}: {}", count, settings_.endpoint, result.error);
  }
  const std::size_t dropped = TrimToBound();
  const std::lock_guard<std::mutex> lock(mutex_);
  counts_.delivered += result.ok ? count : 0;
  counts_.failedPosts += !result.ok && !result.canceled ? 1 : 0;
  counts_.dropped += dropped;
  counts_.queued = queue_.size();
  return result.ok;
}

void AnalyticsWorker::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point retryAt = Clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    Clock::time_point wakeAt = Clock::now() + settings_.flushInterval;
    wake_.wait_until(lock, wakeAt, [this] { return stop_ || nudged_; });
    const bool nudged = std::exchange(nudged_, false);
    const bool stopping = stop_;
    lock.unlock();
    RecordHanded(true);
    if (stopping) break;
    // A nudge (sending switched on, a test) tries at once; otherwise a failed post waits its turn.
    if (nudged) retryAt = Clock::now();
    while (sending() && !queue_.empty() && Clock::now() >= retryAt && !cancel_) {
      if (PostBatch(settings_.postTimeout, &cancel_)) {
        failuresInARow_ = 0;
        continue;
      }
      ++failuresInARow_;
      auto wait = settings_.backoffBase;
      for (int i = 1; i < failuresInARow_ && wait < settings_.backoffMax; ++i) wait *= 2;
      retryAt = Clock::now() + std::min(wait, settings_.backoffMax);
    }
    lock.lock();
  }
  // Quitting: one more try, bounded, so a run that ends with the endpoint up leaves nothing behind.
  // What is left waits in the queue file for the next run.
  const Clock::time_point deadline{Clock::duration(quitBy_.load())};
  while (sending() && !queue_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !PostBatch(std::min(left, settings_.postTimeout), nullptr)) break;
  }
  if (!queue_.empty()) spdlog::info("analytics: {} unsent event(s) kept for the next run", queue_.size());
}

}  // namespace game
