#pragma once

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/render/letterbox.hpp"

namespace engine {

class Engine;

// Turns SDL's events into the engine's input and application events: mouse as the primary
// pointer, touches, keys (Escape is the back key, F11 asks for full screen), window focus and
// minimising (application pause), and the window's close button. Pointer and touch positions
// are mapped through the window's letterbox into pixels of the game's view; presses and touches
// that start in a bar beside the picture are left out.
class SdlEventPump {
 public:
  // Handles every waiting event, positions mapped through `view`. Returns false once the window
  // was asked to close.
  bool Pump(Engine& engine, const Letterbox& view);
  // Feeds one event (also used by tests with synthetic events); false for a quit request.
  bool Handle(Engine& engine, const SDL_Event& event, const Letterbox& view);
  // Called when F11 is pressed (held keys repeat nothing); F11 reaches the game otherwise never.
  void OnFullscreenKey(std::function<void()> toggle) { fullscreenKey_ = std::move(toggle); }

 private:
  bool paused_ = false;
  unsigned barButtons_ = 0;                // mouse buttons pressed in a bar, by bit
  std::vector<SDL_FingerID> barFingers_;  // fingers put down in a bar
  std::function<void()> fullscreenKey_;
};

}  // namespace engine
