#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/initial_item.hpp"

namespace game {

// The profile service: when created it loads the stored profile (or a fresh one) and makes it
// live; it holds the starting inventory and offers the clear and unlock operations used by the
// start-up scene, the developer panel and cloud restore. One instance, kept across scene loads.
class ProfileAssistant : public engine::Component {
 public:
  // The starting inventory's content file, relative to the content folder.
  static constexpr const char* kContentFile = "ConfigData/ProfileAssistant.json";
  // Device store key of the rated flag.
  static constexpr const char* kIsRatedGameKey = "IsRatedGame";

  // Takes the starting inventory from kContentFile when created; a bad file is logged
  // ("<file>: <field>: <what is wrong>") and leaves the starting inventory empty.
  ProfileAssistant();
  // Takes the given starting inventory (scene data) instead of the content file.
  explicit ProfileAssistant(std::vector<InitialItem> inventory);

  // The first-start counts (coins, gems, the starting outfit and weapon...); the first entry of an
  // item wins.
  std::vector<InitialItem> firstStartInventory;

  // The live service, or null before one was created (item reads then find no starting entries).
  static ProfileAssistant* main();
  // The live service, creating one (content-file inventory) on a new persistent object when none
  // exists. Needs a running engine.
  static ProfileAssistant* Ensure();

  // The starting inventory of kContentFile in the content folder; nullopt after appending its
  // faults ("<file>: <field>: <what is wrong>") to `faults`.
  static std::optional<std::vector<InitialItem>> LoadFirstStartInventory(std::vector<std::string>& faults);
  // The starting inventory written in `doc`; nullopt after recording its faults with doc's reader.
  static std::optional<std::vector<InitialItem>> ParseFirstStartInventory(const engine::JsonValue& doc);

  // Removes the stored profile, then makes a fresh profile live (which registers its countdowns).
  // The rest of the device store is left alone.
  void ClearData();
  // ClearData, then deletes every key of the device store and writes the store and the fresh
  // profile, so what is left on the device is a new player's.
  void WipeEverything();
  // True exactly when the device key "IsRatedGame" holds 1.
  bool IsRatedGame() const;
  // Writes 1 or 0 under "IsRatedGame" and saves the device store.
  void SetIsRatedGame(bool rated);
  // Replaces the live profile's level records by complete ones (1 of 1 checkpoints, no failures) for
  // levels 1 to level - 1, so level() becomes `level`, and writes the profile (no counter refresh).
  void UnlockToLevel(std::int32_t level);

  // Becomes the live service, keeps its object across scene loads, starts the clock (TrueTime) and
  // loads the profile. A second service stays idle and says so in the log.
  void Awake() override;
  void OnDestroy() override;

 private:
  bool fromContent_ = false;
};

}  // namespace game
