#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

class UiGraphic;

// The UI's view of the pointer, and the hit test gameplay input asks before it takes a tap.
// The primary pointer is the first finger while one is on the screen, otherwise the mouse
// (left button); positions are output pixels (origin top-left), as engine/platform/input gives them.
class UiInput {
 public:
  // Where the primary pointer is.
  static Vector2 PointerPosition();
  // The primary pointer went down / is held / was released this frame (a cancelled touch is
  // no release: it is simply no longer held).
  static bool PointerDown();
  static bool PointerHeld();
  static bool PointerUp();

  // The topmost raycast-target graphic under `pixel`: active and enabled, on an active canvas,
  // its rect (with rotation and scale, without press feedback) containing the point. Canvases
  // are tried from the top one down and, inside one, from the last drawn element back. Null when none.
  static UiGraphic* Raycast(Vector2 pixel);
  // True when `pixel` lies over any such graphic.
  static bool IsOverUi(Vector2 pixel) { return Raycast(pixel) != nullptr; }
  // True when the primary pointer is over UI, so a tap there belongs to the UI and not the game.
  static bool IsPointerOverUi() { return IsOverUi(PointerPosition()); }
};

}  // namespace engine
