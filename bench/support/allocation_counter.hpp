#pragma once

namespace bench {

// Counts heap allocations (every form of operator new) made while counting is on. The whole
// benchmark program's operator new goes through it; outside a counted stretch it costs one
// relaxed atomic load.
class AllocationCounter {
 public:
  // Starts counting from the current total.
  static void Start();
  // Stops counting.
  static void Stop();
  // Allocations counted so far; Reset sets it back to 0.
  static long Count();
  static void Reset();
};

}  // namespace bench
