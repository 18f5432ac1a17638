/*
 * Keeps one token for the whole run in a function-local static that the setter, getter and reset
 * share, so a reference from the getter shows later changes.
 */
#include "services/install_attribution.hpp"

#include <spdlog/spdlog.h>

namespace game {

std::string& InstallAttribution::stored() {
  static std::string token;
  return token;
}

void InstallAttribution::SetUninstallToken(const std::string& token) {
  stored() = token;
  spdlog::info("install attribution: uninstall tracking token set ({} characters)", token.size());
}

const std::string& InstallAttribution::uninstallToken() { return stored(); }

void InstallAttribution::Reset() { stored().clear(); }

}  // namespace game
