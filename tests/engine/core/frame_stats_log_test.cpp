/*
 * Checks the CSV log of frame samples, first as plain strings and then through a real file. One
 * fixed sample supplies the values for the expected text, so a change in column order, precision
 * or header shows up as a string mismatch. The file tests go through Open, Write and Close in that
 * order and read the result back from the temporary folder.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frame_stats_log.hpp"

using engine::FrameSample;
using engine::FrameStatsLog;

namespace {

FrameSample Sample() {
  FrameSample s;
  s.frame = 42;
  s.totalMs = 10.5;
  // The values follow the header's order from logic to draw, and they add up to the 10.5 ms total.
  // All six differ, so swapped columns would be noticed.
  s.sectionMs = {4.0, 1.0, 2.0, 0.5, 1.25, 1.75};
  s.allocations = 3;
  s.triangles = 812;
  return s;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(FrameStatsLog, HeaderNamesEveryColumnInOrder) {
  EXPECT_EQ(FrameStatsLog::Header(),
            "frame,frame_ms,logic_ms,physics_ms,skeletons_ms,particles_ms,ui_ms,draw_ms,allocations,triangles");
}

TEST(FrameStatsLog, LinesFollowTheHeader) {
  struct Case {
    bool counted;
    const char* line;
  };
  for (const Case& c : {Case{true, "42,10.5000,4.0000,1.0000,2.0000,0.5000,1.2500,1.7500,3,812"},
                        Case{false, "42,10.5000,4.0000,1.0000,2.0000,0.5000,1.2500,1.7500,-1,812"}}) {
    // When allocations are not counted the column holds -1 instead of the sample's 3, which keeps
    // "unknown" apart from a true 0.
    EXPECT_EQ(FrameStatsLog::Line(Sample(), c.counted), c.line) << "allocations counted: " << c.counted;
  }
}

TEST(FrameStatsLog, WritesTheHeaderThenALineAFrame) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "frame_stats_log_test.csv";
  FrameStatsLog log;
  std::string error;
  ASSERT_TRUE(log.Open(path.string(), error)) << error;
  FrameSample second = Sample();
  second.frame = 43;
  log.Write(Sample());
  log.Write(second);
  // The log is closed before the file is read, so that buffered lines have been written out.
  ASSERT_TRUE(log.Close(error)) << error;
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], FrameStatsLog::Header());
  EXPECT_EQ(lines[1].substr(0, 3), "42,");
  EXPECT_EQ(lines[2].substr(0, 3), "43,");
  std::filesystem::remove(path);
}

TEST(FrameStatsLog, AnUnwritablePathIsRefusedWithItsName) {
  // The missing folder makes Open fail, as it does not create one.
  const std::string path = (std::filesystem::path(testing::TempDir()) / "no-such-folder" / "stats.csv").string();
  FrameStatsLog log;
  std::string error;
  EXPECT_FALSE(log.Open(path, error));
  EXPECT_EQ(error, path + ": cannot be written");
}
