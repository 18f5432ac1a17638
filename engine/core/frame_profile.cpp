/*
 * Splits a frame's wall time between nested sections. A stack of open sections and one time mark
 * are shared by the calls: Enter, Leave and EndFrame charge the time since the mark to the
 * innermost section, then move the mark. They do nothing until BeginFrame has run. The allocation
 * counters are separate atomics, while the rest has no lock and belongs to one thread.
 */
#include "engine/core/frame_profile.hpp"

#include <atomic>
#include <chrono>

namespace engine {

namespace {

using ProfileClock = std::chrono::steady_clock;
// Slot 0 is taken by Logic, so 15 further sections can be open at once; time in a deeper one stays
// with the section around it.
constexpr int kMaxDepth = 16;

struct ProfileState {
  bool inFrame = false;
  ProfileClock::time_point frameStart;
  ProfileClock::time_point mark;  // when the innermost section last started counting
  FrameSection open[kMaxDepth] = {};
  int depth = 0;  // open[0] is Logic while a frame runs
  std::array<double, kFrameSections> ms{};
  long allocationsAtStart = 0;
  FrameSample last;
};

ProfileState& profileState() {
  static ProfileState state;
  return state;
}

// Initialized at compile time, so an operator new that runs during static initialization can
// already count.
std::atomic<long> allocationTotal{0};
std::atomic<bool> allocationsSeen{false};

double MillisBetween(ProfileClock::time_point from, ProfileClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Charges the time since the last mark to the innermost open section and moves the mark.
void ChargeOpenSection(ProfileState& s, ProfileClock::time_point now) {
  // Needs depth of at least 1. With 2 ms in Logic, 3 ms in a nested Physics and 1 ms after it,
  // Logic ends with 3 and Physics with 3.
  s.ms[static_cast<std::size_t>(s.open[s.depth - 1])] += MillisBetween(s.mark, now);
  s.mark = now;
}

}  // namespace

void FrameProfile::BeginFrame() {
  ProfileState& s = profileState();
  s.inFrame = true;
  s.ms.fill(0.0);
  s.open[0] = FrameSection::Logic;
  s.depth = 1;
  s.allocationsAtStart = allocationTotal.load(std::memory_order_relaxed);
  s.frameStart = ProfileClock::now();
  s.mark = s.frameStart;
}

void FrameProfile::EndFrame(std::uint64_t frame, std::size_t triangles) {
  ProfileState& s = profileState();
  if (!s.inFrame) return;
  const ProfileClock::time_point now = ProfileClock::now();
  // Uses the same clock reading as totalMs, so the sections add up to the total, apart from
  // rounding.
  ChargeOpenSection(s, now);
  s.inFrame = false;
  s.depth = 0;
  s.last.frame = frame;
  s.last.totalMs = MillisBetween(s.frameStart, now);
  s.last.sectionMs = s.ms;
  s.last.allocations = allocationTotal.load(std::memory_order_relaxed) - s.allocationsAtStart;
  s.last.triangles = triangles;
}

bool FrameProfile::Enter(FrameSection section) {
  ProfileState& s = profileState();
  // The false result tells FrameSectionScope not to call Leave, which would otherwise close the
  // enclosing section.
  if (!s.inFrame || s.depth == kMaxDepth) return false;
  ChargeOpenSection(s, ProfileClock::now());
  s.open[s.depth++] = section;
  return true;
}

void FrameProfile::Leave() {
  ProfileState& s = profileState();
  // Logic at the bottom of the stack stays open until EndFrame.
  if (!s.inFrame || s.depth <= 1) return;
  ChargeOpenSection(s, ProfileClock::now());
  --s.depth;
}

// The reference points at shared state that the next EndFrame overwrites; copy the sample to keep
// it.
const FrameSample& FrameProfile::last() { return profileState().last; }

void FrameProfile::CountAllocation() {
  allocationTotal.fetch_add(1, std::memory_order_relaxed);
  // Loading first avoids a second shared write on every allocation.
  if (!allocationsSeen.load(std::memory_order_relaxed)) allocationsSeen.store(true, std::memory_order_relaxed);
}

bool FrameProfile::countsAllocations() { return allocationsSeen.load(std::memory_order_relaxed); }

const char* FrameProfile::SectionName(FrameSection section) {
  switch (section) {
    case FrameSection::Logic: return "logic";
    case FrameSection::Physics: return "physics";
    case FrameSection::Skeletons: return "skeletons";
    case FrameSection::Particles: return "particles";
    case FrameSection::Ui: return "ui";
    case FrameSection::Draw: return "draw";
    case FrameSection::Count: break;
  }
  return "?";
}

}  // namespace engine
