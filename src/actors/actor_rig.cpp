#include "actors/actor_rig.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "config/content_reader.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace game {

namespace {

using nlohmann::json;

// A parsed file; a missing or broken one is a single fault naming it as `name`.
std::optional<json> ReadDoc(const std::filesystem::path& file, const std::string& name,
                            std::vector<std::string>& faults) {
  const std::string absolute = std::filesystem::absolute(file).string();
  std::string error;
  std::optional<json> doc = engine::ContentDirectory::ReadJson(absolute, error);
  if (!doc) {
    if (error.starts_with(absolute)) error = name + error.substr(absolute.size());
    faults.push_back(error);
  }
  return doc;
}

// Reads the table's fields, checking every name against the skeleton (when it could be read).
class ActorRigReader {
 public:
  ActorRigReader(ContentReader& reader, const engine::SkeletonData* skeleton, std::string skeletonFile)
      : r_(reader), skeleton_(skeleton), skeletonFile_(std::move(skeletonFile)) {}

  void Animations(const json& doc, ActorRig& rig) {
    const json* list = r_.Array(doc, "animations", "");
    if (list == nullptr) return;
    rig.animAssets.assign(list->size(), std::string());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& value = (*list)[i];
      const std::string at = ContentReader::At("animations", i);
      if (value.is_null()) continue;
      if (!value.is_string()) {
        r_.Fault(at, "must be an animation name or null");
        continue;
      }
      const std::string name = value.get<std::string>();
      if (!name.empty() && skeleton_ != nullptr && skeleton_->FindAnimation(name) == nullptr) {
        r_.Fault(at, "\"" + name + "\" is not an animation of " + skeletonFile_);
        continue;
      }
      rig.animAssets[i] = name;
    }
  }

  void Bones(const json& doc, ActorRig& rig) {
    const json* bones = r_.Object(doc, "bones", "");
    if (bones == nullptr) return;
    for (auto it = bones->begin(); it != bones->end(); ++it)
      if (std::optional<std::string> name = BoneName(*bones, it.key(), "bones")) rig.bones[it.key()] = *name;
  }

  void Ragdoll(const json& doc, ActorRig::Ragdoll& out) {
    // Bodies that never fall (a hostage tied up, a boss that explodes) leave it out.
    if (!doc.contains("ragdoll")) return;
    const json* ragdoll = r_.Object(doc, "ragdoll", "");
    if (ragdoll == nullptr) return;
    const std::string at = "ragdoll";
    r_.OnlyKnown(*ragdoll, at,
                 {"rootBoneName", "ragdollBones", "notUseLimitBones", "stopBoneNames", "rotationLimit", "gravityScale",
                  "thickness"});
    if (std::optional<std::string> root = BoneName(*ragdoll, "rootBoneName", at)) out.rootBoneName = *root;
    out.ragdollBones = BoneList(*ragdoll, "ragdollBones", at);
    if (out.ragdollBones.empty() && ragdoll->contains("ragdollBones"))
      r_.Fault(ContentReader::Field(at, "ragdollBones"), "names no bone: the body would fall as nothing");
    // Optional lists: most bodies hinge every bone and stop at none.
    if (ragdoll->contains("notUseLimitBones")) out.notUseLimitBones = BoneList(*ragdoll, "notUseLimitBones", at);
    if (ragdoll->contains("stopBoneNames")) out.stopBoneNames = BoneList(*ragdoll, "stopBoneNames", at);
    if (!out.rootBoneName.empty() &&
        std::find(out.ragdollBones.begin(), out.ragdollBones.end(), out.rootBoneName) == out.ragdollBones.end())
      r_.Fault(ContentReader::Field(at, "rootBoneName"), "\"" + out.rootBoneName + "\" is not in ragdollBones");
    if (auto v = OptionalFloat(*ragdoll, "rotationLimit", at, 0.0f, 180.0f)) out.rotationLimit = *v;
    if (auto v = OptionalFloat(*ragdoll, "gravityScale", at, -10.0f, 10.0f)) out.gravityScale = *v;
    if (auto v = OptionalFloat(*ragdoll, "thickness", at, 0.001f, 1.0f)) out.thickness = *v;
  }

  void HitShapes(const json& doc, ActorRig& rig) {
    rig.hitShapes = r_.ObjectList<ActorRig::HitShape>(doc, "hitShapes", "", [&](const json& h, const std::string& at) {
      r_.OnlyKnown(h, at, {"bone", "size", "offset", "head"});
      ActorRig::HitShape shape;
      const std::optional<std::string> bone = BoneName(h, "bone", at);
      const std::optional<engine::Vector2> size =
          h.contains("size") ? r_.PointValue(h["size"], ContentReader::Field(at, "size")) : std::nullopt;
      if (!h.contains("size")) r_.Fault(ContentReader::Field(at, "size"), "is missing ([width, height])");
      if (size && (size->x <= 0.0f || size->y <= 0.0f))
        r_.Fault(ContentReader::Field(at, "size"), "must be wider and higher than 0");
      if (h.contains("offset"))
        if (std::optional<engine::Vector2> offset = r_.PointValue(h["offset"], ContentReader::Field(at, "offset")))
          shape.offset = *offset;
      if (h.contains("head")) {
        if (h["head"].is_boolean()) shape.head = h["head"].get<bool>();
        else r_.Fault(ContentReader::Field(at, "head"), "must be true or false");
      }
      if (!bone || !size) return std::optional<ActorRig::HitShape>();
      shape.bone = *bone;
      shape.size = *size;
      return std::optional<ActorRig::HitShape>(std::move(shape));
    });
    if (doc.contains("hitShapes") && doc["hitShapes"].is_array() && doc["hitShapes"].empty())
      r_.Fault("hitShapes", "lists no box: arrows would pass through the body");
  }

 private:
  std::optional<float> OptionalFloat(const json& parent, std::string_view key, const std::string& path, float min,
                                     float max) {
    return parent.contains(key) ? r_.Float(parent, key, path, min, max) : std::nullopt;
  }

  std::optional<std::string> BoneName(const json& parent, std::string_view key, const std::string& path) {
    std::optional<std::string> name = r_.Text(parent, key, path);
    if (name && skeleton_ != nullptr && skeleton_->FindBone(*name) < 0) {
      r_.Fault(ContentReader::Field(path, key), "\"" + *name + "\" is not a bone of " + skeletonFile_);
      return std::nullopt;
    }
    return name;
  }

  std::vector<std::string> BoneList(const json& parent, std::string_view key, const std::string& path) {
    std::vector<std::string> names;
    const json* list = r_.Array(parent, key, path);
    if (list == nullptr) return names;
    const std::string field = ContentReader::Field(path, key);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& value = (*list)[i];
      const std::string at = ContentReader::At(field, i);
      if (!value.is_string()) r_.Fault(at, "must be a bone name (a string)");
      else if (skeleton_ != nullptr && skeleton_->FindBone(value.get<std::string>()) < 0)
        r_.Fault(at, "\"" + value.get_ref<const std::string&>() + "\" is not a bone of " + skeletonFile_);
      else names.push_back(value.get<std::string>());
    }
    return names;
  }

  ContentReader& r_;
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
  const std::optional<json> doc = ReadDoc(rigPath, rigPath.string(), faults);
  if (!doc) return std::nullopt;
  ContentReader r(rigPath.string(), faults);
  if (!r.IsObject(*doc, "(top level)")) return std::nullopt;
  r.OnlyKnown(*doc, "", {"skeleton", "animations", "bones", "ragdoll", "hitShapes"});

  ActorRig rig;
  const std::optional<std::string> skeletonName = r.Text(*doc, "skeleton", "");
  if (skeletonName) {
    // Named relative to the rig's own folder, as the hero's is.
    const std::filesystem::path skeletonPath = rigPath.parent_path() / *skeletonName;
    if (std::optional<json> skeletonDoc = ReadDoc(skeletonPath, skeletonPath.string(), faults)) {
      std::string error;
      rig.skeletonData = engine::SkeletonJson::Read(*skeletonDoc, skeletonPath.string(), error);
      if (rig.skeletonData == nullptr) faults.push_back(error);
    }
  }
  ActorRigReader reader(r, rig.skeletonData.get(), skeletonName.value_or("the skeleton"));
  reader.Animations(*doc, rig);
  reader.Bones(*doc, rig);
  reader.Ragdoll(*doc, rig.ragdoll);
  reader.HitShapes(*doc, rig);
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
