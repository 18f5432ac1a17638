/*
 * Turns recorded frame times and allocation counts into benchmark counters. The two vectors grow
 * together, so one index means the same frame in both.
 */
#include "bench/support/frame_recorder.hpp"

#include <algorithm>

namespace bench {

FrameRecorder::FrameRecorder(std::size_t expectedFrames) {
  micros_.reserve(expectedFrames);
  allocations_.reserve(expectedFrames);
}

long FrameRecorder::allocations() const {
  long total = 0;
  for (const long n : allocations_) total += n;
  return total;
}

double FrameRecorder::Percentile(double q) const {
  const std::size_t n = micros_.size();
  if (n == 0) return 0.0;
  // Works on a copy because nth_element reorders, and micros_ must stay in step with allocations_.
  // The rank is q * n rounded down: 5 frames at 0.50 give index 2, the middle one. At q = 1 the
  // cap at n - 1 keeps it in range.
  std::vector<double> sorted = micros_;
  const auto at = sorted.begin() +
                  static_cast<std::ptrdiff_t>(std::min(n - 1, static_cast<std::size_t>(q * static_cast<double>(n))));
  std::nth_element(sorted.begin(), at, sorted.end());
  return *at;
}

void FrameRecorder::ReportTimes(benchmark::State& state) const {
  // With no frames the time counters stay unset, while Report still sets its own to 0.
  if (micros_.empty()) return;
  state.counters["median_us"] = Percentile(0.50);
  state.counters["p99_us"] = Percentile(0.99);
}

void FrameRecorder::Report(benchmark::State& state) const {
  ReportTimes(state);
  const std::size_t n = micros_.size();
  long allocating = 0;
  long allocatingLaterHalf = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (allocations_[i] == 0) continue;
    ++allocating;
    if (i >= n / 2) ++allocatingLaterHalf;
  }
  state.counters["allocs_per_frame"] = n > 0 ? static_cast<double>(allocations()) / static_cast<double>(n) : 0.0;
  state.counters["allocating_frames"] = static_cast<double>(allocating);
  state.counters["allocating_frames_2nd_half"] = static_cast<double>(allocatingLaterHalf);
}

}  // namespace bench
