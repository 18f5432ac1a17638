#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/frame_profile.hpp"

namespace engine {

// Writes one CSV line a frame: what FrameProfile measured. The columns, after a header line:
//   frame         Time::frameCount() of the frame
//   frame_ms      wall time of the whole frame, milliseconds
//   logic_ms physics_ms skeletons_ms particles_ms ui_ms draw_ms
//                 the same time split by section; they add up to frame_ms
//   allocations   heap allocations during the frame (-1 when the program does not count them)
//   triangles     triangles the renderer sent to the backend
class FrameStatsLog {
 public:
  // The header line, without its line end.
  static std::string Header();
  // One sample as a line, without its line end.
  static std::string Line(const FrameSample& sample, bool allocationsCounted);

  // Opens `path` for writing and writes the header; false with `error` set when it cannot.
  bool Open(const std::string& path, std::string& error);
  // Appends the line of `sample`.
  void Write(const FrameSample& sample);
  // Flushes and closes; false with `error` set when the file could not be written whole.
  bool Close(std::string& error);

 private:
  void WriteLine(const std::string& text);

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string path_;
  bool failed_ = false;
};

}  // namespace engine
