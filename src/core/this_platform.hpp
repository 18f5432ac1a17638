#pragma once

namespace game {

// Tests of the screen's shape, for layouts that differ on tablets and on tall phones.
class ThisPlatform {
 public:
  // True when width / height, rounded to 3 decimals, is 0.75 (a 3:4 tablet).
  static bool IsTablet();
  // True when height / width is 2.1 or more (a tall phone with a notch).
  static bool IsIphoneX();
  // The same tests for a given size in pixels.
  static bool IsTablet(int width, int height);
  static bool IsIphoneX(int width, int height);
};

}  // namespace game
