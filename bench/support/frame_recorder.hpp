#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/support/allocation_counter.hpp"

namespace bench {

// Times frames (or any other stretch of work) one at a time and counts the heap allocations
// each one makes, then reports them as benchmark counters. Work done between two recorded
// stretches is neither timed nor counted.
class FrameRecorder {
 public:
  // Room for `expectedFrames` frames, so recording does not allocate on the way.
  explicit FrameRecorder(std::size_t expectedFrames);

  // Runs `frame` (one engine frame, usually), timed and with its allocations counted.
  template <class Frame>
  void Record(Frame&& frame) {
    const long before = AllocationCounter::Count();
    AllocationCounter::Start();
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    AllocationCounter::Stop();
    micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    allocations_.push_back(AllocationCounter::Count() - before);
  }

  // Stretches recorded so far.
  std::size_t frames() const { return micros_.size(); }
  // Heap allocations over every recorded stretch.
  long allocations() const;
  // The time in microseconds that a share `q` (0 to 1) of the stretches took at most; 0 before any.
  double Percentile(double q) const;
  // Sets median_us and p99_us.
  void ReportTimes(benchmark::State& state) const;
  // ReportTimes, then allocs_per_frame (mean), allocating_frames (frames that allocated at all)
  // and allocating_frames_2nd_half (those among the later half of the frames).
  void Report(benchmark::State& state) const;

 private:
  std::vector<double> micros_;
  std::vector<long> allocations_;
};

}  // namespace bench
