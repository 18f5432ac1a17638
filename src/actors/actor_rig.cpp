#include "actors/actor_rig.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace game {

namespace {

// Reads the table's fields, checking every name against the skeleton (when it could be read).
class ActorRigReader {
 public:
  ActorRigReader(const engine::SkeletonData* skeleton, std::string skeletonFile)
      : skeleton_(skeleton), skeletonFile_(std::move(skeletonFile)) {}

  void Animations(const engine::JsonValue& doc, ActorRig& rig) {
    const std::optional<engine::JsonValue> list = doc.Array("animations");
    if (!list) return;
    rig.animAssets.assign(list->size(), std::string());
    const std::vector<engine::JsonValue> entries = list->Elements();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const engine::JsonValue& value = entries[i];
      if (value.IsNull()) continue;
      if (!value.IsString()) {
        value.Fault("must be an animation name or null");
        continue;
      }
      const std::string name = *value.AsText(true);
      if (!name.empty() && skeleton_ != nullptr && skeleton_->FindAnimation(name) == nullptr) {
        value.Fault("\"" + name + "\" is not an animation of " + skeletonFile_);
        continue;
      }
      rig.animAssets[i] = name;
    }
  }

  void Bones(const engine::JsonValue& doc, ActorRig& rig) {
    const std::optional<engine::JsonValue> bones = doc.Object("bones");
    if (!bones) return;
    for (const auto& [role, value] : bones->Members())
      if (std::optional<std::string> name = BoneName(*bones, role)) rig.bones[role] = *name;
  }

  void Ragdoll(const engine::JsonValue& doc, ActorRig::Ragdoll& out) {
    // Bodies that never fall (a hostage tied up, a boss that explodes) leave it out.
    if (!doc.Has("ragdoll")) return;
    const std::optional<engine::JsonValue> ragdoll = doc.Object("ragdoll");
    if (!ragdoll) return;
    ragdoll->OnlyKnown({"rootBoneName", "ragdollBones", "notUseLimitBones", "stopBoneNames", "rotationLimit",
                        "gravityScale", "thickness"});
    if (std::optional<std::string> root = BoneName(*ragdoll, "rootBoneName")) out.rootBoneName = *root;
    out.ragdollBones = BoneList(*ragdoll, "ragdollBones");
    if (out.ragdollBones.empty() && ragdoll->Has("ragdollBones"))
      ragdoll->FaultAt("ragdollBones", "names no bone: the body would fall as nothing");
    // Optional lists: most bodies hinge every bone and stop at none.
    if (ragdoll->Has("notUseLimitBones")) out.notUseLimitBones = BoneList(*ragdoll, "notUseLimitBones");
    if (ragdoll->Has("stopBoneNames")) out.stopBoneNames = BoneList(*ragdoll, "stopBoneNames");
    if (!out.rootBoneName.empty() &&
        std::find(out.ragdollBones.begin(), out.ragdollBones.end(), out.rootBoneName) == out.ragdollBones.end())
      ragdoll->FaultAt("rootBoneName", "\"" + out.rootBoneName + "\" is not in ragdollBones");
    out.rotationLimit = ragdoll->FloatOr("rotationLimit", 0.0f, 180.0f, out.rotationLimit);
    out.gravityScale = ragdoll->FloatOr("gravityScale", -10.0f, 10.0f, out.gravityScale);
    out.thickness = ragdoll->FloatOr("thickness", 0.001f, 1.0f, out.thickness);
  }

  void HitShapes(const engine::JsonValue& doc, ActorRig& rig) {
    rig.hitShapes = doc.ObjectList<ActorRig::HitShape>("hitShapes", [&](const engine::JsonValue& h) {
      h.OnlyKnown({"bone", "size", "offset", "head"});
      ActorRig::HitShape shape;
      const std::optional<std::string> bone = BoneName(h, "bone");
      const std::optional<engine::Vector2> size = h.Point("size", 0.0f, kLargestBox);
      if (size && (size->x <= 0.0f || size->y <= 0.0f)) h.FaultAt("size", "must be wider and higher than 0");
      shape.offset = h.PointOr("offset", -kLargestBox, kLargestBox, shape.offset);
      shape.head = h.BoolOr("head", shape.head);
      if (!bone || !size) return std::optional<ActorRig::HitShape>();
      shape.bone = *bone;
      shape.size = *size;
      return std::optional<ActorRig::HitShape>(std::move(shape));
    });
    if (const std::optional<engine::JsonValue> list = doc.OptionalField("hitShapes");
        list && list->IsArray() && list->size() == 0)
      list->Fault("lists no box: arrows would pass through the body");
  }

 private:
  // Hit boxes and their offsets stay within a body's reach (world units).
  static constexpr float kLargestBox = 20.0f;

  std::optional<std::string> BoneName(const engine::JsonValue& parent, std::string_view key) {
    std::optional<std::string> name = parent.Text(key);
    if (name && skeleton_ != nullptr && skeleton_->FindBone(*name) < 0) {
      parent.FaultAt(key, "\"" + *name + "\" is not a bone of " + skeletonFile_);
      return std::nullopt;
    }
    return name;
  }

  std::vector<std::string> BoneList(const engine::JsonValue& parent, std::string_view key) {
    std::vector<std::string> names;
    const std::optional<engine::JsonValue> list = parent.Array(key);
    if (!list) return names;
    for (const engine::JsonValue& value : list->Elements()) {
      if (!value.IsString())
        value.Fault("must be a bone name (a string)");
      else if (skeleton_ != nullptr && skeleton_->FindBone(*value.AsText(true)) < 0)
        value.Fault("\"" + *value.AsText(true) + "\" is not a bone of " + skeletonFile_);
      else
        names.push_back(*value.AsText(true));
    }
    return names;
  }

  const engine::SkeletonData* skeleton_;  // null when it could not be read: names are then not checked
  std::string skeletonFile_;
};

}  // namespace

std::optional<ActorRig> ActorRig::Load(const std::string& file, std::string& error) {
  std::vector<std::string> faults;
  std::optional<ActorRig> rig = Read(engine::ContentDirectory::path(), file, faults);
  error.clear();
  for (const std::string& line : faults) error += (error.empty() ? "" : "\n") + line;
  if (!faults.empty()) return std::nullopt;
  return rig;
}

std::optional<ActorRig> ActorRig::Read(const std::filesystem::path& contentDir, const std::string& file,
                                       std::vector<std::string>& faults) {
  const std::size_t before = faults.size();
  const std::filesystem::path rigPath = contentDir / file;
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Load(rigPath);
  if (!doc || !doc->ExpectObject()) return std::nullopt;
  doc->OnlyKnown({"skeleton", "animations", "bones", "ragdoll", "hitShapes"});

  ActorRig rig;
  const std::optional<std::string> skeletonName = doc->Text("skeleton");
  // Named relative to the rig's own folder, as the hero's is.
  if (skeletonName) rig.skeletonData = engine::SkeletonJson::Read(rigPath.parent_path() / *skeletonName, faults);
  ActorRigReader rigReader(rig.skeletonData.get(), skeletonName.value_or("the skeleton"));
  rigReader.Animations(*doc, rig);
  rigReader.Bones(*doc, rig);
  rigReader.Ragdoll(*doc, rig.ragdoll);
  rigReader.HitShapes(*doc, rig);
  if (faults.size() != before) {
    spdlog::debug("actor rig {}: {} faults", rigPath.string(), faults.size() - before);
    return std::nullopt;
  }
  return rig;
}

const std::string& ActorRig::Animation(std::size_t index) const {
  static const std::string none;
  return index < animAssets.size() ? animAssets[index] : none;
}

const std::string& ActorRig::Bone(const std::string& role) const {
  static const std::string none;
  const auto it = bones.find(role);
  return it == bones.end() ? none : it->second;
}

RaggedySpine* ActorRig::AddRagdoll(engine::GameObject& body) const {
  if (ragdoll.ragdollBones.empty()) return nullptr;
  return HeroRig::AddRagdoll(body, ragdoll, Bone("head"), Bone("body"));
}

}  // namespace game
