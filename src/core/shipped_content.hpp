#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/content_check.hpp"
#include "services/house_ads_provider.hpp"

namespace game {

class ContentRegistry;

// Every content file the game ships, read and checked: configuration and catalogues, the scene
// look, the physics layers and the levels. What it reads is what the game plays with (the
// registry it fills, the physics layers it installs), so the game runs the same check at start
// and refuses bad content with the same lines.
class ShippedContent {
 public:
  // Checks the content folder `contentDir` (the content directory must already point at it) and
  // loads what it read into `into`; every fault is a "file: field: what is wrong" line.
  static ContentCheck::Result CheckAndLoad(const std::filesystem::path& contentDir, ContentRegistry& into);
  // As CheckAndLoad, and the house adverts too (the check-content command).
  static ContentCheck::Result CheckWithAdverts(const std::filesystem::path& contentDir, ContentRegistry& into);
  // The house adverts of `contentDir`; nullopt, with their faults appended, when the file is
  // missing or broken. The game plays on without adverts then, so the start-up does not refuse.
  static std::optional<std::vector<HouseAd>> ReadAdverts(const std::filesystem::path& contentDir,
                                                         std::vector<std::string>& faults);
};

}  // namespace game
