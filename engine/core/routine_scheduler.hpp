#pragma once

#include <memory>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

// Runs the started routines at the points of the frame their waits name. Owned by the World.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine for `host` and runs it up to its first wait.
  Coroutine Start(ObjectId host, Routine routine);
  // Ends one routine; it never resumes. Safe from inside the routine itself.
  void Stop(const Coroutine& routine);
  // Ends every routine of one host (its object was deactivated or destroyed).
  void StopHost(ObjectId host);
  // Ends every routine.
  void StopAll();
  // After Update: resumes routines whose next-frame, timed or conditional wait is over.
  void ResumeFrameWaits();
  // At the end of the frame: resumes routines waiting for it.
  void ResumeEndOfFrame();
  // Drops finished routines from the list.
  void Sweep();
  // Routines that can still resume.
  std::size_t RunningCount() const;
  // End-of-frame passes run so far (read by the EndOfFrame wait).
  std::uint64_t endOfFramePasses() const { return endOfFramePasses_; }

 private:
  void Resume(RoutineState& state);
  void Finish(RoutineState& state, bool stopped);
  bool WaitIsOver(RoutineState& state) const;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::uint64_t endOfFramePasses_ = 0;
};

}  // namespace engine
