/*
 * Runs Log::Init on real paths in a temporary directory and checks both outcomes. On success the
 * messages reach the file; on failure the call returns false, the error names the path, and a
 * usable default logger with a single sink remains. Init changes the process's default logger,
 * which the later checks then read back through spdlog.
 */
#include "engine/platform/log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <spdlog/spdlog.h>
#include <string>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/fresh_default_logger.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

using Level = spdlog::level::level_enum;

// Log::Init replaces the process's default logger; each test puts it back.
class PlatformLog : public ::testing::Test {
 protected:
  test::FreshDefaultLogger freshLogger;
};

TEST_F(PlatformLog, InitWritesToTheFileAtItsLevel) {
  test::TempDir dir;
  const auto file = dir.Path() / "slowshot.log";
  std::string error;
  ASSERT_TRUE(Log::Init(Level::debug, file, error)) << error;
  EXPECT_EQ(spdlog::default_logger()->name(), "slowshot");
  {
    // The capture opens the logger down to trace, yet the file must keep its own debug limit: the
    // trace line shows up in the capture and not in the file.
    LogCapture capture;
    spdlog::info("into the file");
    spdlog::trace("below the level");
    EXPECT_TRUE(capture.Contains("below the level"));
  }
  // The file sink buffers its output, so without a flush the read below could miss the line.
  spdlog::default_logger()->flush();
  const std::string text = test::TempDir::Read(file);
  EXPECT_NE(text.find("[info] into the file"), std::string::npos) << text;
  EXPECT_EQ(text.find("below the level"), std::string::npos) << text;
  EXPECT_EQ(spdlog::default_logger()->level(), Level::debug);
}

TEST_F(PlatformLog, InitWithAnUnopenableFileStillLogsToStderr) {
  test::TempDir dir;
  // A regular file stands where a directory is needed, so the open fails whatever the permissions,
  // even for root.
  const auto blocker = dir.Write("blocker", "x");
  const auto file = blocker / "slowshot.log";
  std::string error;
  EXPECT_FALSE(Log::Init(Level::info, file, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  ASSERT_NE(spdlog::default_logger(), nullptr);
  EXPECT_EQ(spdlog::default_logger()->name(), "slowshot");
  EXPECT_EQ(spdlog::default_logger()->sinks().size(), 1u);
}

// Opening a FIFO to append would wait for a reader; it is named instead, and the log goes to stderr.
TEST_F(PlatformLog, InitRefusesAFifoForTheFile) {
  test::TempDir dir;
  const auto file = dir.Path() / "slowshot.log";
  // Asserted, because without the FIFO in place Init would simply create a regular file and the
  // test would prove nothing.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  std::string error;
  EXPECT_FALSE(Log::Init(Level::info, file, error));
  EXPECT_EQ(error, "cannot open the log file " + file.string() + ": is a FIFO, not a regular file");
  EXPECT_EQ(spdlog::default_logger()->sinks().size(), 1u);
}

}  // namespace
}  // namespace engine
