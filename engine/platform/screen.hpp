#pragma once

namespace engine {

// The size of the game's output in pixels (the window, or the offscreen picture).
class Screen {
 public:
  static int width() { return size().width; }
  static int height() { return size().height; }
  // Set by the platform layer when the output opens or is resized.
  static void SetSize(int width, int height) { size() = {width, height}; }

 private:
  struct Size {
    int width = 540;
    int height = 960;
  };
  static Size& size() {
    static Size s;
    return s;
  }
};

}  // namespace engine
