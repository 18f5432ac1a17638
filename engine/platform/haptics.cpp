#include "engine/platform/haptics.hpp"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
bool gEnabled = true;
int gPulses = 0;
}  // namespace

bool Haptics::enabled() { return gEnabled; }

void Haptics::SetEnabled(bool value) { gEnabled = value; }

void Haptics::SoftImpact() {
  if (!gEnabled) return;
  ++gPulses;
  spdlog::trace("haptics: soft impact");
}

int Haptics::pulseCount() { return gPulses; }

}  // namespace engine
