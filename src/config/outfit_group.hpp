#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The record type; config/outfit_data.hpp completes it (it needs the group enumeration below).
class OutfitData;

// One group of the outfit catalogue, its outfits in display order.
class OutfitGroup {
 public:
  // The groups. The values are fixed: the group at position i of the catalogue has value i.
  enum class OutfitGroupID : std::int32_t {
    Classic = 0,
    Ultimate = 1,
    Base = 2,
  };

  std::string name;  // for the people editing the catalogue
  OutfitGroupID groupID = OutfitGroupID::Classic;
  std::vector<OutfitData> outfitDataCollection;

  // The enumerator name ("Ultimate"); empty for a value outside the list.
  static std::string_view GroupName(OutfitGroupID id);
  // The group whose enumerator name is exactly `name`.
  static std::optional<OutfitGroupID> GroupFromName(std::string_view name);
};

}  // namespace game
