#pragma once

namespace engine {

// Short vibration pulses for taps and shots. A desktop has nothing to vibrate, so a pulse is
// only counted (and logged at trace level); the switch lets the player turn pulses off.
class Haptics {
 public:
  // Pulses are sent only while enabled (the default).
  static bool enabled();
  static void SetEnabled(bool value);
  // A light, soft pulse (a shot leaving the bow).
  static void SoftImpact();
  // Pulses sent since start.
  static int pulseCount();
};

}  // namespace engine
