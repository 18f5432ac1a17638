/*
 * Formats frame samples as CSV and writes them to a file. Header and Line both walk the sections
 * in enum order, which keeps names and values in the same columns. Write reports no error itself:
 * a failure is remembered until Close returns it.
 */
#include "engine/core/frame_stats_log.hpp"

namespace engine {

std::string FrameStatsLog::Header() {
  std::string header = "frame,frame_ms";
  for (std::size_t i = 0; i < kFrameSections; ++i) {
    header += ',';
    header += FrameProfile::SectionName(static_cast<FrameSection>(i));
    header += "_ms";
  }
  return header + ",allocations,triangles";
}

std::string FrameStatsLog::Line(const FrameSample& sample, bool allocationsCounted) {
  char field[64];
  // The cast matches %llu whatever type std::uint64_t is on the platform. Frame 12 at 16.67 ms
  // becomes "12,16.6700".
  std::snprintf(field, sizeof field, "%llu,%.4f", static_cast<unsigned long long>(sample.frame), sample.totalMs);
  std::string line = field;
  for (const double ms : sample.sectionMs) {
    std::snprintf(field, sizeof field, ",%.4f", ms);
    line += field;
  }
  std::snprintf(field, sizeof field, ",%ld,%zu", allocationsCounted ? sample.allocations : -1L, sample.triangles);
  return line + field;
}

bool FrameStatsLog::Open(const std::string& path, std::string& error) {
  file_.reset(std::fopen(path.c_str(), "w"));
  path_ = path;
  failed_ = false;
  if (!file_) {
    error = path + ": cannot be written";
    return false;
  }
  WriteLine(Header());
  return true;
}

void FrameStatsLog::Write(const FrameSample& sample) { WriteLine(Line(sample, FrameProfile::countsAllocations())); }

void FrameStatsLog::WriteLine(const std::string& text) {
  if (!file_) return;
  if (std::fputs(text.c_str(), file_.get()) < 0 || std::fputc('\n', file_.get()) == EOF) failed_ = true;
}

bool FrameStatsLog::Close(std::string& error) {
  if (!file_) return true;
  // Released first so the deleter does not close the file a second time. Buffered text may reach
  // the disk only here, so the result of fclose counts as a write result too.
  const bool closed = std::fclose(file_.release()) == 0;
  if (failed_ || !closed) {
    error = path_ + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace engine
