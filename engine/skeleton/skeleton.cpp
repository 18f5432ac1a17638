/*
 * Holds the live state of a skeleton: it builds bones and slots from shared data, resolves
 * attachment names through the skins, and turns the posed result into triangles, bounds and
 * outlines. Pose or scale changes reach the drawn output only after UpdateWorldTransform, since
 * drawing reads the stored bone matrices. Skin and attachment pointers refer into the shared data,
 * which the skeleton keeps alive by owning a share of it.
 */
#include "engine/skeleton/skeleton.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Reserved up front: bones point at their parents and slots at their bones.
  bones_.reserve(data_->bones.size());
  // Parents come before children in the data, so the parent's element already exists when its
  // address is taken.
  for (const BoneData& b : data_->bones)
    bones_.emplace_back(b, b.parent >= 0 ? &bones_[static_cast<std::size_t>(b.parent)] : nullptr, *this);
  slots_.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) slots_.emplace_back(s, bones_[static_cast<std::size_t>(s.bone)]);
  SetSlotsToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetFlipX(bool flip) {
  // Working from the size makes repeated calls harmless: -2 flipped again stays -2, and unflipped
  // becomes 2.
  const float size = std::abs(scaleX_);
  scaleX_ = flip ? -size : size;
}

void Skeleton::UpdateWorldTransform() {
  // One pass is enough because the list has parents first; each bone reads a parent matrix already
  // refreshed in this pass.
  for (Bone& b : bones_) b.UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  // Rebuilt from the slot list, which undoes any reordering made through drawOrder().
  drawOrder_.clear();
  for (Slot& s : slots_) {
    drawOrder_.push_back(&s);
    s.color = s.data().color;
    SetSlotAttachment(s, s.data().attachment);
  }
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* found = data_->FindSkin(name);
  if (found == nullptr) return false;
  skin_ = found;
  // The names stay the same while the skin changes, so this looks them up directly;
  // SetSlotAttachment would return early on an equal name.
  for (Slot& s : slots_) s.attachment_ = s.attachmentName_.empty() ? nullptr : GetAttachment(s.data().index, s.attachmentName_);
  return true;
}

const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
  if (skin_ != nullptr)
    if (const Attachment* a = skin_->Find(slotIndex, name)) return a;
  return data_->defaultSkin().Find(slotIndex, name);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) return false;
  // Checked before anything changes, because SetSlotAttachment would store the unknown name and
  // blank the slot.
  if (!attachmentName.empty() && GetAttachment(slot->data().index, attachmentName) == nullptr) return false;
  SetSlotAttachment(*slot, attachmentName);
  return true;
}

void Skeleton::SetSlotAttachment(Slot& slot, std::string_view attachmentName) {
  // Attachment timelines call this every frame: the lookup runs only when the name changes.
  if (slot.attachmentName_ == attachmentName) return;
  slot.attachmentName_.assign(attachmentName);
  // An unknown name is kept with a null attachment, so a later SetSkin that provides it makes it
  // appear.
  slot.attachment_ = attachmentName.empty() ? nullptr : GetAttachment(slot.data().index, attachmentName);
}

void Skeleton::AppendTriangles(std::vector<Vertex>& out, const Affine2& toWorld, Color tint, const Bone* branch) const {
  // Colours multiply per channel: a tint alpha of 0.5 and a skeleton alpha of 0.5 give 0.25 before
  // the slot's and vertex's own alpha.
  const Color base{tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a};
  for (const Slot* slot : drawOrder_) {
    if (branch != nullptr && !slot->bone().IsWithin(*branch)) continue;
    const Attachment* a = slot->attachment();
    if (a == nullptr || a->mesh.empty()) continue;
    const Color c{base.r * slot->color.r, base.g * slot->color.g, base.b * slot->color.b, base.a * slot->color.a};
    if (c.a <= 0.0f) continue;
    // Vertices are in bone space, so the bone's matrix applies first and toWorld second.
    const Affine2 m = toWorld * slot->bone().world();
    for (const Vertex& v : a->mesh)
      out.push_back({m.Apply(v.position), {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a}});
  }
}

bool Skeleton::Bounds(const Affine2& toWorld, Vector2& min, Vector2& max) const {
  bool any = false;
  for (const Slot* slot : drawOrder_) {
    const Attachment* a = slot->attachment();
    // Skips what AppendTriangles skips for a white tint, so invisible slots don't widen the box.
    if (a == nullptr || a->mesh.empty() || color.a * slot->color.a <= 0.0f) continue;
    const Affine2 m = toWorld * slot->bone().world();
    for (const Vertex& v : a->mesh) {
      const Vector2 p = m.Apply(v.position);
      if (!any) {
        // The first point seeds both corners, so the caller's values never enter the box; with
        // nothing drawn they are left untouched.
        min = max = p;
        any = true;
      }
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
  }
  return any;
}

bool Skeleton::BoundingBox(const Slot& slot, std::vector<Vector2>& out, const Affine2& toSpace) const {
  const Attachment* a = slot.attachment();
  if (a == nullptr || a->type != Attachment::Type::BoundingBox) {
    out.clear();
    return false;
  }
  a->TransformedOutline(toSpace * slot.bone().world(), out);
  return true;
}

}  // namespace engine
