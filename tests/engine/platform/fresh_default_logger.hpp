#pragma once

#include <memory>

namespace spdlog {
class logger;
}  // namespace spdlog

namespace engine::test {

// While alive, the default spdlog logger is a new one like spdlog's own (stdout, level info), as in
// a program that never called Log::Init; the process's logger comes back on destruction.
class FreshDefaultLogger {
 public:
  FreshDefaultLogger();
  ~FreshDefaultLogger();
  FreshDefaultLogger(const FreshDefaultLogger&) = delete;
  FreshDefaultLogger& operator=(const FreshDefaultLogger&) = delete;

 private:
  std::shared_ptr<spdlog::logger> saved_;
};

}  // namespace engine::test
