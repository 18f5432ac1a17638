/*
 * Counts soft pulses and, when a device may be used, plays them as a rumble through SDL. The state
 * is shared by the whole file and has no lock: SoftImpact checks the switch, counts, then asks
 * Device for the handle, which is opened at first use and kept until Shutdown.
 */
#include "engine/platform/haptics.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

bool gEnabled = true;
int gPulses = 0;
bool gUseDevice = false;
// The device is looked for once, at the first pulse that may use one.
bool gLookedForDevice = false;
SDL_Haptic* gDevice = nullptr;

constexpr float kSoftStrength = 0.35f;
constexpr Uint32 kSoftMilliseconds = 40;

SDL_Haptic* Device() {
  if (gLookedForDevice) return gDevice;
  // Set before the attempt, so a failure is remembered too: later pulses get the null gDevice
  // without trying SDL or logging again.
  gLookedForDevice = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    spdlog::info("haptics: no vibration ({}); pulses are only counted", SDL_GetError());
    return nullptr;
  }
  if (SDL_NumHaptics() < 1) {
    spdlog::info("haptics: no vibration device; pulses are only counted");
    return nullptr;
  }
  SDL_Haptic* device = SDL_HapticOpen(0);
  if (device == nullptr || SDL_HapticRumbleInit(device) != 0) {
    spdlog::info("haptics: {} cannot rumble ({}); pulses are only counted", SDL_HapticName(0), SDL_GetError());
    if (device != nullptr) SDL_HapticClose(device);
    return nullptr;
  }
  spdlog::info("haptics: pulses rumble {}", SDL_HapticName(0));
  gDevice = device;
  return gDevice;
}

}  // namespace

bool Haptics::enabled() { return gEnabled; }

void Haptics::SetEnabled(bool value) { gEnabled = value; }

void Haptics::SoftImpact() {
  if (!gEnabled) return;
  ++gPulses;
  spdlog::trace("haptics: soft impact");
  // The pulse is already counted here, so pulseCount does not depend on a device.
  if (!gUseDevice) return;
  if (SDL_Haptic* device = Device()) SDL_HapticRumblePlay(device, kSoftStrength, kSoftMilliseconds);
}

int Haptics::pulseCount() { return gPulses; }

void Haptics::UseDevice(bool value) { gUseDevice = value; }

void Haptics::Shutdown() {
  if (gDevice != nullptr) SDL_HapticClose(gDevice);
  gDevice = nullptr;
  // Lets a later pulse look for a device again; the count and both switches keep their values.
  gLookedForDevice = false;
}

}  // namespace engine
