#pragma once

#include <memory>
#include <spdlog/common.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spdlog {
class logger;
}  // namespace spdlog

namespace engine {

// For tests: while alive, records every message sent to the default spdlog logger (from trace up,
// whatever the logger's level; other sinks keep printing only what they printed before). Works
// whether or not Log::Init ran. Removes itself on destruction; captures should end in reverse order.
class LogCapture {
 public:
  struct Line {
    spdlog::level::level_enum level;
    std::string text;  // the message alone: no time, level or logger name
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy of the lines seen so far, oldest first.
  std::vector<Line> Lines() const;
  // True when some line's text contains part.
  bool Contains(std::string_view part) const;
  // True when some line at exactly level contains part.
  bool Contains(spdlog::level::level_enum level, std::string_view part) const;
  // Forgets the lines seen so far.
  void Clear();

 private:
  class Sink;

  std::shared_ptr<Sink> sink_;
  std::shared_ptr<spdlog::logger> logger_;
  spdlog::level::level_enum oldLoggerLevel_;
  std::vector<std::pair<spdlog::sink_ptr, spdlog::level::level_enum>> oldSinkLevels_;
};

}  // namespace engine
