#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_value.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace game {

class ActorRig;

// The one reader of rig tables: it opens a table, reads the skeleton it names (relative to the
// table's folder) and the fields every body has (animations, bones, ragdoll, hit shapes),
// checking every name against that skeleton; a kind of body that adds fields reads them with the
// same reader. Faults are "file: field: what is wrong" lines.
class RigReader {
 public:
  // How one kind of table writes the common fields.
  struct Format {
    // Top-level fields the kind adds to the common ones.
    std::vector<std::string> moreFields;
    // Set: "animations" is an object keyed by state name, read into a table of `animationCount`
    // entries at the index this gives (nullopt for a name that is no state). Empty: an array by
    // index, null for none.
    std::function<std::optional<std::size_t>(std::string_view)> animationIndex;
    std::size_t animationCount = 0;
    const char* stateKind = "state";  // what the names are, for a fault line: "no <kind> is called ..."
    // Non-empty: "bones" names exactly these roles, each required. Empty: any roles.
    std::vector<std::string> boneRoles;
    bool needsRagdoll = false;
    bool hasHitShapes = true;
  };
  // Reads the fields a kind adds, from the table's document `doc`.
  using ReadMore = std::function<void(const engine::JsonValue& doc, const RigReader& reader)>;

  // Reads `contentDir / file` into `rig` as `format` says, then `more` (may be empty); false when
  // any fault was found, each appended to `faults`.
  static bool Read(const std::filesystem::path& contentDir, const std::string& file, const Format& format,
                   ActorRig& rig, std::vector<std::string>& faults, const ReadMore& more = {});

  // The skeleton read; null when it could not be read (names are then not checked).
  const engine::SkeletonData* skeleton() const { return skeleton_; }
  // The skeleton's file as the table names it, for fault lines.
  const std::string& skeletonFile() const { return skeletonFile_; }
  // The text field `key` of `parent`, which must name a bone of the skeleton; absent after a fault.
  std::optional<std::string> BoneName(const engine::JsonValue& parent, std::string_view key) const;
  // The array field `key` of `parent`, every entry a bone of the skeleton; entries at fault left out.
  std::vector<std::string> BoneList(const engine::JsonValue& parent, std::string_view key) const;

 private:
  RigReader(const engine::SkeletonData* skeleton, std::string skeletonFile)
      : skeleton_(skeleton), skeletonFile_(std::move(skeletonFile)) {}

  void Animations(const engine::JsonValue& doc, const Format& format, ActorRig& rig) const;
  void Bones(const engine::JsonValue& doc, const Format& format, ActorRig& rig) const;
  void Ragdoll(const engine::JsonValue& doc, const Format& format, ActorRig& rig) const;
  void HitShapes(const engine::JsonValue& doc, ActorRig& rig) const;
  // "animations" entry `value` names an animation of the skeleton; its name, or nullopt after a fault.
  std::optional<std::string> AnimationName(const engine::JsonValue& value) const;

  const engine::SkeletonData* skeleton_;
  std::string skeletonFile_;
};

}  // namespace game
