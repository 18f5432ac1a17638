#pragma once

#include <cstdint>

namespace engine {

// The clock of the running game, published once per frame by the Engine. Game time is
// scaled by timeScale; real ("unscaled") time is not. All values are seconds.
class Time {
 public:
  // Scaled duration of this frame (inside a fixed step: fixedDeltaTime).
  static float deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
  // Real duration of this frame.
  static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
  // Multiplier from real to game time; 0 pauses game time.
  static float timeScale() { return state().timeScale; }
  // Sets the multiplier (negative values are treated as 0); NaN and infinity are refused with a
  // warning and leave it as it was.
  static void SetTimeScale(float scale);
  // Game time of one physics step (0.02 s unless changed).
  static float fixedDeltaTime() { return state().fixedDeltaTime; }
  static void SetFixedDeltaTime(float step) { state().fixedDeltaTime = step; }
  // Game seconds since the first frame, at this frame.
  static double time() { return state().time; }
  // Real seconds since the first frame, at this frame.
  static double unscaledTime() { return state().unscaledTime; }
  // Game time of the current physics step.
  static double fixedTime() { return state().fixedTime; }
  // Frames started so far (the first frame is 1).
  static std::uint64_t frameCount() { return state().frameCount; }
  // Longest real frame the game clock will take in one frame (longer pauses are cut).
  static float maximumDeltaTime() { return state().maximumDeltaTime; }
  // True while fixed steps run.
  static bool inFixedTimeStep() { return state().inFixedStep; }

  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
  };
  // The published values; only the Engine writes them.
  static State& state();
  // Back to the values of a fresh start.
  static void Reset() { state() = State{}; }
};

}  // namespace engine
