#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Waits for `done` to hold, looking every millisecond, for ten seconds at most (a guard against a
// test hanging, not a measure of speed); false when it never held.
inline bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace testing_support
