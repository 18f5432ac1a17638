#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace engine {
class GameObject;
}

namespace game {

class RaggedySpine;

// The rig table of an animated body (content/skeletons/<name>_rig.json): its skeleton, the
// animation behind each entry of the body's own state table, the bones its code reads by role,
// its ragdoll and its hit boxes. Enemies, bosses and hostages use it as it is; the hero's
// HeroRig adds his outfits and weapons. Every table is read by RigReader and checked against its
// skeleton, so a broken body is refused before the level starts.
class ActorRig {
 public:
  // What the body's ragdoll is built from when it dies (bone names of its skeleton).
  struct Ragdoll {
    std::string rootBoneName;
    std::vector<std::string> ragdollBones;
    std::vector<std::string> notUseLimitBones;
    std::vector<std::string> stopBoneNames;
    float rotationLimit = 20.0f;  // degrees either side of the rest angle
    float gravityScale = 1.0f;
    float thickness = 0.125f;  // world units
  };

  // One hit box on a bone: centred at `offset` in the bone's space, `size` wide and high.
  struct HitShape {
    std::string bone;
    engine::Vector2 size;
    engine::Vector2 offset;
    bool head = false;  // hits in this box count as head shots
  };

  // The tables of the bodies the game ships (enemies, bosses, the hostage), relative to the
  // content folder.
  static constexpr const char* kShippedFiles[] = {
      "skeletons/enemy_dung_rig.json",  "skeletons/enemy_bay_rig.json",     "skeletons/enemy_duday_rig.json",
      "skeletons/boss_brute_rig.json",  "skeletons/boss_storm_rig.json",    "skeletons/hostage_rig.json",
      "skeletons/boss_bramble_rig.json", "skeletons/boss_scarab_rig.json", "skeletons/boss_marshal_rig.json"};

  // Reads `file` (relative to the content folder) with its skeleton; absent with every fault,
  // one "file: field: what" per line, in `error`.
  static std::optional<ActorRig> Load(const std::string& file, std::string& error);
  // The same for a content folder `contentDir`; faults are appended to `faults` with the file
  // named as `contentDir / file`. Absent when any fault was found.
  static std::optional<ActorRig> Read(const std::filesystem::path& contentDir, const std::string& file,
                                      std::vector<std::string>& faults);

  // The animation at table index `index`; empty when the table has none there.
  const std::string& Animation(std::size_t index) const;
  // The bone the rig names for `role` ("aim", "head"...); empty when it names none.
  const std::string& Bone(const std::string& role) const;
  // Adds to `body` (which carries the skeleton) the ragdoll of this table, thrown from the
  // "head" and "body" bones, on the Ragdoll layer; null when the table has no ragdoll. The
  // components belong to `body`.
  RaggedySpine* AddRagdoll(engine::GameObject& body) const;

  std::shared_ptr<const engine::SkeletonData> skeletonData;  // shared by every body made from it
  std::vector<std::string> animAssets;                        // by table index; "" for none
  std::map<std::string, std::string> bones;                   // role -> bone name
  Ragdoll ragdoll;
  std::vector<HitShape> hitShapes;
};

}  // namespace game
