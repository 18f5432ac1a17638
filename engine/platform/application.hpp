#pragma once

#include <string>

namespace engine {

// Facts about the running application, and its few global switches.
class Application {
 public:
  // The build's version text, e.g. "0.1.0" (set once by the executable at start).
  static const std::string& version() { return state().version; }
  static void SetVersion(std::string version) { state().version = std::move(version); }
  // Frames per second the app loop aims for; -1 runs unpaced (vsync decides).
  static int targetFrameRate() { return state().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }
  // Asks the app loop to end after this frame.
  static void Quit() { state().quitRequested = true; }
  static bool quitRequested() { return state().quitRequested; }
  // True while the window has the focus (always true headless).
  static bool isFocused() { return state().focused; }
  static void SetFocused(bool focused) { state().focused = focused; }
  // Back to a fresh start's values (tests).
  static void Reset() { state() = State{}; }

 private:
  struct State {
    std::string version = "0.0.0";
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool focused = true;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace engine
