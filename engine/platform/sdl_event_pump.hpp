#pragma once

#include <SDL.h>

namespace engine {

class Engine;

// Turns SDL's events into the engine's input and application events: mouse as the primary
// pointer, touches (normalised coordinates scaled to the output), keys (Escape is the back key),
// window focus and minimising (application pause), and the window's close button.
class SdlEventPump {
 public:
  // Handles every waiting event; `outputWidth`/`outputHeight` scale touch positions. Returns
  // false once the window was asked to close.
  bool Pump(Engine& engine, int outputWidth, int outputHeight);
  // Feeds one event (also used by tests with synthetic events); false for a quit request.
  bool Handle(Engine& engine, const SDL_Event& event, int outputWidth, int outputHeight);

 private:
  bool paused_ = false;
};

}  // namespace engine
