/*
 * Keeps shared ownership of the process's default spdlog logger while an unnamed stdout one stands
 * in for it, so the destructor can install it again.
 */
#include "tests/engine/platform/fresh_default_logger.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::test {

FreshDefaultLogger::FreshDefaultLogger() : saved_(spdlog::default_logger()) {
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stdout_color_sink_mt>()));
}

FreshDefaultLogger::~FreshDefaultLogger() { spdlog::set_default_logger(saved_); }

}  // namespace engine::test
