#include "engine/platform/log.hpp"

#include <memory>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <vector>

#include "engine/platform/atomic_file.hpp"

namespace engine {

bool Log::Init(spdlog::level::level_enum level, const std::optional<std::filesystem::path>& file,
               std::string& error, spdlog::level::level_enum consoleLevel) {
  std::vector<spdlog::sink_ptr> sinks;
  // Automatic colour: ANSI codes only when stderr is a terminal that takes them.
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>(spdlog::color_mode::automatic);
  console->set_level(consoleLevel);
  sinks.push_back(std::move(console));

  bool ok = true;
  std::string notAFile;
  if (file && !AtomicFile::IsAbsentOrRegular(*file, notAFile)) {
    // Opening a FIFO to append would wait for a reader forever.
    error = "cannot open the log file " + notAFile;
    ok = false;
  } else if (file) {
    // spdlog reports a file it cannot open by throwing; to our callers that is an ordinary failure.
    try {
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file->string(), false));
    } catch (const spdlog::spdlog_ex& e) {
      error = "cannot open the log file " + file->string() + ": " + e.what();
      ok = false;
    }
  }

  auto logger = std::make_shared<spdlog::logger>(kLoggerName, sinks.begin(), sinks.end());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] %v");
  logger->set_level(level);
  // Warnings and errors reach the file at once, so a crash right after one still leaves it there.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(std::move(logger));
  if (!ok) spdlog::error("{}", error);
  return ok;
}

std::optional<spdlog::level::level_enum> Log::ParseLevel(std::string_view name) {
  static constexpr std::pair<std::string_view, spdlog::level::level_enum> kLevels[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},       {"info", spdlog::level::info},
      {"warn", spdlog::level::warn},   {"error", spdlog::level::err},         {"critical", spdlog::level::critical},
      {"off", spdlog::level::off},
  };
  for (const auto& [text, level] : kLevels) {
    if (text == name) return level;
  }
  return std::nullopt;
}

}  // namespace engine
