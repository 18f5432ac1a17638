#pragma once

namespace engine {

// Short vibration pulses for taps and shots. A pulse rumbles the first haptic device SDL finds
// (a gamepad or a phone's motor); without one it is only counted, and that is logged once. The
// switch lets the player turn pulses off.
class Haptics {
 public:
  // Pulses are sent only while enabled (the default).
  static bool enabled();
  static void SetEnabled(bool value);
  // A light, soft pulse (a shot leaving the bow).
  static void SoftImpact();
  // Pulses sent since start.
  static int pulseCount();
  // Lets pulses look for a device (the windowed game); off, as in headless runs and tests, a
  // pulse never touches SDL.
  static void UseDevice(bool value);
  // Closes the device a pulse opened, if any.
  static void Shutdown();
};

}  // namespace engine
