#include "engine/platform/log_capture.hpp"

#include <algorithm>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "engine/platform/log.hpp"

namespace engine {

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Line> Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 protected:
  // Called with mutex_ held by base_sink.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.push_back(Line{msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<Line> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()), logger_(spdlog::default_logger()) {
  if (!logger_) {
    // Someone cleared the default logger; give it one with no output so captures still see lines.
    logger_ = std::make_shared<spdlog::logger>(Log::kLoggerName);
    spdlog::set_default_logger(logger_);
  }
  oldLoggerLevel_ = logger_->level();
  // Lowering the logger's level lets the capture see everything; the sinks already there are
  // raised to the old level so the terminal gets no more than it did.
  for (const auto& sink : logger_->sinks()) {
    oldSinkLevels_.emplace_back(sink, sink->level());
    sink->set_level(std::max(sink->level(), oldLoggerLevel_));
  }
  logger_->sinks().push_back(sink_);
  logger_->set_level(spdlog::level::trace);
}

LogCapture::~LogCapture() {
  auto& sinks = logger_->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  for (const auto& [sink, level] : oldSinkLevels_) sink->set_level(level);
  logger_->set_level(oldLoggerLevel_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const { return sink_->Snapshot(); }

bool LogCapture::Contains(std::string_view part) const {
  const auto lines = sink_->Snapshot();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const Line& line) { return line.text.find(part) != std::string::npos; });
}

bool LogCapture::Contains(spdlog::level::level_enum level, std::string_view part) const {
  const auto lines = sink_->Snapshot();
  return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
    return line.level == level && line.text.find(part) != std::string::npos;
  });
}

void LogCapture::Clear() { sink_->Clear(); }

}  // namespace engine
