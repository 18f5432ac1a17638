#pragma once

#include <filesystem>
#include <optional>
#include <spdlog/common.h>
#include <string>
#include <string_view>

namespace engine {

// Sets up the default spdlog logger, "slowshot". Game code then logs with spdlog::info(...) etc.
class Log {
 public:
  // The logger's name.
  static constexpr const char* kLoggerName = "slowshot";

  // Makes "slowshot" the default logger at level, writing to stderr (coloured only on a terminal)
  // and, when file is given, appending to it as well. When the file cannot be opened the stderr
  // logger is still set up and false is returned with error naming the file. Replaces any earlier
  // default logger (captures attached to it stop seeing lines). stderr shows only lines at
  // `consoleLevel` or above (a player's terminal wants warnings, the file keeps the rest).
  static bool Init(spdlog::level::level_enum level, const std::optional<std::filesystem::path>& file,
                   std::string& error, spdlog::level::level_enum consoleLevel = spdlog::level::trace);
  // "trace", "debug", "info", "warn", "error", "critical" or "off"; nullopt for anything else.
  static std::optional<spdlog::level::level_enum> ParseLevel(std::string_view name);
};

}  // namespace engine
