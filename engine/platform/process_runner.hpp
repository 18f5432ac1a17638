#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/command_runner.hpp"

namespace engine {

// Starts real programs (found on PATH) with the process's environment and waits for them, reading
// what they print; one that outlives its time limit is killed.
class ProcessRunner : public CommandRunner {
 public:
  // `limit`: the longest a program may run before it is killed.
  explicit ProcessRunner(std::chrono::milliseconds limit = std::chrono::seconds(10));

  // Runs `argv` (argv[0] looked up on PATH); blocks until it ends or is killed.
  Result Run(const std::vector<std::string>& argv) override;

 private:
  std::chrono::milliseconds limit_;
};

}  // namespace engine
