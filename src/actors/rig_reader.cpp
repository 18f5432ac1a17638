/*
 * Turns a JSON table into an ActorRig: its skeleton, animations, bones, ragdoll and hit boxes.
 * Read loads the table and the skeleton it names, then hands the document to one method per
 * section, and last to the caller's `more`. The section methods check names against the skeleton
 * and add what is wrong to a shared fault list instead of stopping, so one pass can report
 * problems from several sections. The rig is filled along the way, so it may be partly filled when
 * Read returns false.
 */
#include "actors/rig_reader.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/actor_rig.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace game {

namespace {

// Hit boxes and their offsets stay within a body's reach (world units).
constexpr float kLargestBox = 20.0f;

}  // namespace

bool RigReader::Read(const std::filesystem::path& contentDir, const std::string& file, const Format& format,
                     ActorRig& rig, std::vector<std::string>& faults, const ReadMore& more) {
  // The list may already hold faults from earlier reads, so success is judged by growth. With 2
  // faults on entry and 5 at the end, this table has 3 and Read returns false.
  const std::size_t before = faults.size();
  const std::filesystem::path rigPath = contentDir / file;
  engine::JsonReader json(faults);
  const std::optional<engine::JsonValue> doc = json.Load(rigPath);
  if (!doc || !doc->ExpectObject()) return false;
  std::vector<std::string_view> known = {"skeleton", "animations", "bones", "ragdoll"};
  if (format.hasHitShapes) known.push_back("hitShapes");
  // Fields that `more` reads have to be named in moreFields, or OnlyKnown would treat them as
  // unknown. The views point into `format`, which outlives this call.
  for (const std::string& field : format.moreFields) known.push_back(field);
  doc->OnlyKnown(known);

  // The skeleton file is named relative to the table's own folder.
  const std::optional<std::string> skeletonName = doc->Text("skeleton");
  if (skeletonName) {
    const std::filesystem::path skeletonPath = rigPath.parent_path() / *skeletonName;
    // With an error code, exists does not throw; a path that cannot be examined gives false and is
    // reported as a missing file.
    std::error_code ec;
    // A name that leads nowhere is this table's fault; a skeleton file that is there but broken is its own.
    if (!std::filesystem::exists(skeletonPath, ec))
      doc->FaultAt("skeleton", "no skeleton file \"" + *skeletonName + "\" beside the table");
    else
      rig.skeletonData = engine::SkeletonJson::Read(skeletonPath, faults);
  }
  // The reader borrows the skeleton, which rig.skeletonData owns. Without a skeleton the pointer
  // is null and the name checks are skipped, so one missing file does not also raise a fault for
  // each bone and animation.
  const RigReader reader(rig.skeletonData.get(), skeletonName.value_or("the skeleton"));
  reader.Animations(*doc, format, rig);
  reader.Bones(*doc, format, rig);
  reader.Ragdoll(*doc, format, rig);
  if (format.hasHitShapes) reader.HitShapes(*doc, rig);
  // Runs even when the sections above found faults, so `more` must not count on a complete rig.
  if (more) more(*doc, reader);
  if (faults.size() != before) {
    spdlog::debug("rig {}: {} faults", rigPath.string(), faults.size() - before);
    return false;
  }
  return true;
}

// The caller must have checked that `value` is a string, since the text is dereferenced at once.
// With no skeleton the name is accepted unchecked.
std::optional<std::string> RigReader::AnimationName(const engine::JsonValue& value) const {
  const std::string name = *value.AsText(true);
  if (skeleton_ != nullptr && skeleton_->FindAnimation(name) == nullptr) {
    value.Fault("\"" + name + "\" is not an animation of " + skeletonFile_);
    return std::nullopt;
  }
  return name;
}

void RigReader::Animations(const engine::JsonValue& doc, const Format& format, ActorRig& rig) const {
  if (format.animationIndex) {
    // Sized before the table is looked up, so animAssets has animationCount entries even when the
    // section is absent. States without a valid name keep an empty string.
    rig.animAssets.assign(format.animationCount, std::string());
    const std::optional<engine::JsonValue> table = doc.Object("animations");
    if (!table) return;
    for (const auto& [key, value] : table->Members()) {
      const std::optional<std::size_t> index = format.animationIndex(key);
      if (!index || *index >= format.animationCount) {
        value.Fault("no " + std::string(format.stateKind) + " is called \"" + key + "\"");
        continue;
      }
      // An empty name is a fault here, unlike in the list form below: a state without an animation
      // is simply left out of the table.
      if (!value.IsString() || value.AsText(true)->empty()) {
        value.Fault("must name an animation (a non-empty string)");
        continue;
      }
      if (std::optional<std::string> name = AnimationName(value)) rig.animAssets[*index] = *name;
    }
    return;
  }
  const std::optional<engine::JsonValue> list = doc.Array("animations");
  if (!list) return;
  // Entries keep their position in the list: ["idle", null, "run"] gives three assets with the
  // middle one empty. A rejected entry also leaves its slot empty, so later indices do not shift.
  rig.animAssets.assign(list->size(), std::string());
  const std::vector<engine::JsonValue> entries = list->Elements();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const engine::JsonValue& value = entries[i];
    if (value.IsNull()) continue;
    if (!value.IsString()) {
      value.Fault("must be an animation name or null");
      continue;
    }
    // An empty name leaves the entry without an animation, as null does.
    if (value.AsText(true)->empty()) continue;
    if (std::optional<std::string> name = AnimationName(value)) rig.animAssets[i] = *name;
  }
}

void RigReader::Bones(const engine::JsonValue& doc, const Format& format, ActorRig& rig) const {
  const std::optional<engine::JsonValue> bones = doc.Object("bones");
  if (!bones) return;
  // Without fixed roles, each key in the table becomes a role of its own. With them, the loop
  // below follows the format's list instead of the table's keys.
  if (format.boneRoles.empty()) {
    for (const auto& [role, value] : bones->Members())
      if (std::optional<std::string> name = BoneName(*bones, role)) rig.bones[role] = *name;
    return;
  }
  bones->OnlyKnown(std::vector<std::string_view>(format.boneRoles.begin(), format.boneRoles.end()));
  for (const std::string& role : format.boneRoles)
    if (std::optional<std::string> name = BoneName(*bones, role)) rig.bones[role] = *name;
}

void RigReader::Ragdoll(const engine::JsonValue& doc, const Format& format, ActorRig& rig) const {
  // Bodies that never fall (a hostage tied up, a boss that explodes) may leave it out.
  if (!format.needsRagdoll && !doc.Has("ragdoll")) return;
  // A format that needs a ragdoll gets here even when the field is absent; otherwise absence has
  // already ended the method.
  const std::optional<engine::JsonValue> ragdoll = doc.Object("ragdoll");
  if (!ragdoll) return;
  ActorRig::Ragdoll& out = rig.ragdoll;
  ragdoll->OnlyKnown({"rootBoneName", "ragdollBones", "notUseLimitBones", "stopBoneNames", "rotationLimit",
                      "gravityScale", "thickness"});
  if (std::optional<std::string> root = BoneName(*ragdoll, "rootBoneName")) out.rootBoneName = *root;
  out.ragdollBones = BoneList(*ragdoll, "ragdollBones");
  // A list whose names were all rejected gets this fault on top of theirs; a table without the
  // field does not get it.
  if (out.ragdollBones.empty() && ragdoll->Has("ragdollBones"))
    ragdoll->FaultAt("ragdollBones", "names no bone: the body would fall as nothing");
  // Optional lists: most bodies hinge every bone and stop at none.
  if (ragdoll->Has("notUseLimitBones")) out.notUseLimitBones = BoneList(*ragdoll, "notUseLimitBones");
  if (ragdoll->Has("stopBoneNames")) out.stopBoneNames = BoneList(*ragdoll, "stopBoneNames");
  // Compared only when both sides were read, so a rejected root or an empty list does not cause a
  // second, misleading fault. Root "hip" with bones "spine" and "head" is faulted here.
  if (!out.rootBoneName.empty() && !out.ragdollBones.empty() &&
      std::find(out.ragdollBones.begin(), out.ragdollBones.end(), out.rootBoneName) == out.ragdollBones.end())
    ragdoll->FaultAt("rootBoneName", "\"" + out.rootBoneName + "\" is not in ragdollBones");
  // The value already in the rig is the fallback for each of these three numbers.
  out.rotationLimit = ragdoll->FloatOr("rotationLimit", 0.0f, 180.0f, out.rotationLimit);
  out.gravityScale = ragdoll->FloatOr("gravityScale", -10.0f, 10.0f, out.gravityScale);
  out.thickness = ragdoll->FloatOr("thickness", 0.001f, 1.0f, out.thickness);
}

void RigReader::HitShapes(const engine::JsonValue& doc, ActorRig& rig) const {
  // A box's fields are all read before it is accepted or dropped, so one box can report several
  // faults at once.
  rig.hitShapes = doc.ObjectList<ActorRig::HitShape>("hitShapes", [&](const engine::JsonValue& h) {
    h.OnlyKnown({"bone", "size", "offset", "head"});
    ActorRig::HitShape shape;
    const std::optional<std::string> bone = BoneName(h, "bone");
    const std::optional<engine::Vector2> size = h.Point("size", 0.0f, kLargestBox);
    // The range passed to Point starts at 0, so a flat box such as 0 by 1.5 needs this separate
    // check.
    if (size && (size->x <= 0.0f || size->y <= 0.0f)) h.FaultAt("size", "must be wider and higher than 0");
    shape.offset = h.PointOr("offset", -kLargestBox, kLargestBox, shape.offset);
    shape.head = h.BoolOr("head", shape.head);
    // Returning no value leaves the box out of the list. A box with a zero side is still returned,
    // but its fault makes Read fail.
    if (!bone || !size) return std::optional<ActorRig::HitShape>();
    shape.bone = *bone;
    shape.size = *size;
    return std::optional<ActorRig::HitShape>(std::move(shape));
  });
  // Tests the list in the document, not rig.hitShapes, so a list whose boxes were all rejected
  // does not get this message as well.
  if (const std::optional<engine::JsonValue> list = doc.OptionalField("hitShapes");
      list && list->IsArray() && list->size() == 0)
    list->Fault("lists no box: arrows would pass through the body");
}

// FindBone gives a negative index for an unknown bone. The fault is placed on `key` within
// `parent`, and the caller gets no name.
std::optional<std::string> RigReader::BoneName(const engine::JsonValue& parent, std::string_view key) const {
  std::optional<std::string> name = parent.Text(key);
  if (name && skeleton_ != nullptr && skeleton_->FindBone(*name) < 0) {
    parent.FaultAt(key, "\"" + *name + "\" is not a bone of " + skeletonFile_);
    return std::nullopt;
  }
  return name;
}

// Bad entries are reported and skipped while good ones keep their order, so the result can be
// shorter than the list. Repeated names are kept.
std::vector<std::string> RigReader::BoneList(const engine::JsonValue& parent, std::string_view key) const {
  std::vector<std::string> names;
  const std::optional<engine::JsonValue> list = parent.Array(key);
  if (!list) return names;
  for (const engine::JsonValue& value : list->Elements()) {
    std::optional<std::string> name = value.IsString() ? value.AsText(true) : std::nullopt;
    if (!name)
      value.Fault("must be a bone name (a string)");
    else if (skeleton_ != nullptr && skeleton_->FindBone(*name) < 0)
      value.Fault("\"" + *name + "\" is not a bone of " + skeletonFile_);
    else
      names.push_back(std::move(*name));
  }
  return names;
}

}  // namespace game
