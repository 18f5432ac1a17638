/*
 * Checks that a LogCapture in scope records what goes through spdlog's global functions, down to
 * trace, and that leaving the scope puts the default logger back as it was. Each test logs first
 * and then asks the capture, by text, by level and text, or by the list of lines in order. The
 * default logger is shared by the whole process, so the fixture's member renews it for each test.
 */
#include "engine/platform/log_capture.hpp"

#include <gtest/gtest.h>

#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

#include "tests/engine/platform/fresh_default_logger.hpp"

namespace engine {
namespace {

using Level = spdlog::level::level_enum;

// Each test starts from a logger like the one spdlog makes itself, as if Log::Init never ran.
class PlatformLogCapture : public ::testing::Test {
 protected:
  test::FreshDefaultLogger freshLogger;
};

TEST_F(PlatformLogCapture, CaptureRecordsMessageTextsAndLevelsWithoutInit) {
  LogCapture capture;
  spdlog::info("coins {}", 5);
  spdlog::warn("Da co popup nay roi");
  spdlog::error("failed: {}", "disk");

  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, Level::info);
  EXPECT_EQ(lines[0].text, "coins 5");
  EXPECT_EQ(lines[1].level, Level::warn);
  EXPECT_EQ(lines[1].text, "Da co popup nay roi");
  EXPECT_EQ(lines[2].level, Level::err);
  EXPECT_EQ(lines[2].text, "failed: disk");

  EXPECT_TRUE(capture.Contains("popup nay"));
  EXPECT_FALSE(capture.Contains("never logged"));
  EXPECT_TRUE(capture.Contains(Level::warn, "popup"));
  EXPECT_FALSE(capture.Contains(Level::err, "popup"));

  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
  spdlog::info("after clear");
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(PlatformLogCapture, CaptureSeesDebugAndPutsLevelsBack) {
  auto logger = spdlog::default_logger();
  ASSERT_EQ(logger->level(), Level::info);
  const auto sinkCount = logger->sinks().size();
  const auto terminal = logger->sinks().front();
  {
    LogCapture capture;
    spdlog::debug("detail");
    spdlog::trace("finer");
    EXPECT_TRUE(capture.Contains(Level::debug, "detail"));
    EXPECT_TRUE(capture.Contains(Level::trace, "finer"));
    // The terminal still gets only what it got before the capture.
    EXPECT_EQ(terminal->level(), Level::info);
  }
  EXPECT_EQ(logger->level(), Level::info);
  EXPECT_EQ(logger->sinks().size(), sinkCount);
  // Back at trace, where a spdlog sink starts. During the capture it stood at info, since the
  // logger itself had to let debug through.
  EXPECT_EQ(terminal->level(), Level::trace);
}

TEST_F(PlatformLogCapture, NestedCapturesEachSeeLinesAndUnwind) {
  LogCapture outer;
  {
    LogCapture inner;
    spdlog::info("both");
    EXPECT_TRUE(inner.Contains("both"));
  }
  // Debug still has to pass here: had the inner capture reset the logger to info rather than to
  // the level it found, the outer one would miss this line.
  spdlog::debug("outer only");
  EXPECT_TRUE(outer.Contains("both"));
  EXPECT_TRUE(outer.Contains("outer only"));
}

TEST_F(PlatformLogCapture, CaptureWorksWhenTheDefaultLoggerWasCleared) {
  // spdlog's global functions use the default logger without a null check, so the capture must
  // supply one before the warning below.
  spdlog::set_default_logger(nullptr);
  LogCapture capture;
  spdlog::warn("still seen");
  EXPECT_TRUE(capture.Contains(Level::warn, "still seen"));
}

}  // namespace
}  // namespace engine
