/*
 * Runs real programs through ProcessRunner and checks the exit code, output and error text it
 * hands back. An exit code of -1 marks a run with no exit code of its own: a program that cannot
 * start, an empty command, or one stopped at the time limit.
 */
#include "engine/platform/process_runner.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlatformProcessRunner, ArgumentsReachTheProgramAsTheyAreWithNoShellBetween) {
  ProcessRunner runner;
  // printf reuses its format for each further argument, so two arguments give two bracketed
  // groups; a shell would have expanded $HOME, the backquotes and the star.
  const CommandRunner::Result result = runner.Run({"printf", "[%s]", "Don't $HOME `id`; *", "two words"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "[Don't $HOME `id`; *][two words]");
}

TEST(PlatformProcessRunner, ExitCodesAndComplaintsComeBack) {
  ProcessRunner runner;
  const CommandRunner::Result failed = runner.Run({"ls", "/no/such/folder/here"});
  // GNU ls exits with 2 when it cannot access a path named on its command line.
  EXPECT_EQ(failed.exitCode, 2);
  EXPECT_NE(failed.errors.find("/no/such/folder/here"), std::string::npos) << failed.errors;

  const CommandRunner::Result missing = runner.Run({"slowshot-no-such-program"});
  EXPECT_EQ(missing.exitCode, -1);
  EXPECT_NE(missing.errors.find("slowshot-no-such-program"), std::string::npos) << missing.errors;
  EXPECT_EQ(runner.Run({}).exitCode, -1);
}

TEST(PlatformProcessRunner, AProgramThatOutlivesItsLimitIsStopped) {
  ProcessRunner runner(std::chrono::milliseconds(100));
  const CommandRunner::Result result = runner.Run({"sleep", "30"});
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_NE(result.errors.find("stopped after 100 ms"), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace engine
