#pragma once

#include "engine/math/vector2.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

// The game's view kept at its own shape inside an output of any shape: the largest rect of the
// view's aspect that fits, centred, with bars left and right or above and below. Maps window
// coordinates (what mouse and touch events carry) to pixels of the view.
class Letterbox {
 public:
  // A rect in output pixels.
  struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
  };

  // No bars: a view covering an output of `size` in a window of the same size.
  explicit Letterbox(PixelSize size = {}) : Letterbox(size, size, size) {}
  // The view of `view`'s aspect fitted into `output` pixels; `window` is the window's size in
  // event coordinates (smaller than `output` on a high-density screen).
  Letterbox(PixelSize view, PixelSize output, PixelSize window);

  // Where the view sits in the output.
  const Rect& ViewRect() const { return rect_; }
  // The view's size in output pixels: what the game draws into.
  PixelSize ViewSize() const { return {rect_.width, rect_.height}; }
  // The whole output.
  PixelSize OutputSize() const { return output_; }
  // A point in window coordinates as a pixel of the view; lies outside the view in a bar.
  Vector2 WindowToView(Vector2 point) const;
  // A touch position normalised to the window (0 to 1 across) as a pixel of the view.
  Vector2 TouchToView(Vector2 normalised) const;

 private:
  Rect rect_;
  PixelSize output_;
  Vector2 pixelsPerPoint_{1.0f, 1.0f};
};

}  // namespace engine
