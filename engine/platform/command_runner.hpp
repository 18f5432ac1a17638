#pragma once

#include <string>
#include <vector>

namespace engine {

// Runs another program from an argument vector: the program's name first, then each argument as
// it is passed, never through a shell.
class CommandRunner {
 public:
  // What a run gave back.
  struct Result {
    int exitCode = -1;   // -1: the program could not be started, was killed or ran out of time
    std::string output;  // what it wrote on its standard output
    std::string errors;  // what it wrote on its standard error, or why it could not run
  };

  virtual ~CommandRunner() = default;
  // Runs `argv` to its end and returns its exit code and output.
  virtual Result Run(const std::vector<std::string>& argv) = 0;
};

}  // namespace engine
