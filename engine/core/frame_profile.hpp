#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Where a frame's time goes. Every moment of Engine::Frame belongs to exactly one section: the
// innermost one open, Logic when none is.
enum class FrameSection : std::uint8_t { Logic, Physics, Skeletons, Particles, Ui, Draw, Count };

inline constexpr std::size_t kFrameSections = static_cast<std::size_t>(FrameSection::Count);

// What one frame cost.
struct FrameSample {
  std::uint64_t frame = 0;                      // Time::frameCount() of the frame
  double totalMs = 0.0;                         // wall time of the whole Engine::Frame
  std::array<double, kFrameSections> sectionMs{};  // the same time split by section; sums to totalMs
  long allocations = 0;                         // heap allocations counted during the frame
  std::size_t triangles = 0;                    // triangles the renderer sent to the backend
};

// Measures the running frame's sections with the steady clock. Sections nest: opening one pauses
// the one around it, so no time is counted twice. Outside a frame, opening a section does nothing.
class FrameProfile {
 public:
  // Starts measuring a frame, in Logic.
  static void BeginFrame();
  // Closes the frame and keeps its sample as last(); `triangles` goes into the sample as is.
  static void EndFrame(std::uint64_t frame, std::size_t triangles);
  // Opens a section inside the running frame; false (and nothing done) outside one or too deep.
  static bool Enter(FrameSection section);
  // Closes the innermost section opened by Enter.
  static void Leave();
  // The sample of the last finished frame.
  static const FrameSample& last();
  // Counts one heap allocation; a program that replaces operator new calls it from there.
  static void CountAllocation();
  // True once CountAllocation has ever been called, so allocation counts mean something.
  static bool countsAllocations();
  // The section's lower-case name ("logic", "physics", ...).
  static const char* SectionName(FrameSection section);
};

// Keeps a section open for its lifetime.
class FrameSectionScope {
 public:
  explicit FrameSectionScope(FrameSection section) : entered_(FrameProfile::Enter(section)) {}
  ~FrameSectionScope() {
    if (entered_) FrameProfile::Leave();
  }
  FrameSectionScope(const FrameSectionScope&) = delete;
  FrameSectionScope& operator=(const FrameSectionScope&) = delete;

 private:
  bool entered_;
};

}  // namespace engine
