#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/skeleton/bone.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/slot.hpp"

namespace engine {

// A live skeleton made from shared SkeletonData: bones with their pose, slots with what they
// show, the draw order, the current skin, and the skeleton's own scale (a negative scaleX
// faces it left). Bones and slots keep their addresses for the skeleton's life.
class Skeleton {
 public:
  // Builds the setup pose with the default skin; `data` must not be null.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slots in the order they are drawn (first drawn first); may be reordered.
  std::vector<Slot*>& drawOrder() { return drawOrder_; }
  const std::vector<Slot*>& drawOrder() const { return drawOrder_; }
  // The root bone (the first listed).
  Bone& root() { return bones_.front(); }

  // Skeleton scale applied above the root: -1 in x mirrors the whole figure.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void SetScale(float x, float y) {
    scaleX_ = x;
    scaleY_ = y;
  }
  // True when the horizontal scale is below 0.
  bool flipX() const { return scaleX_ < 0.0f; }
  // Faces the skeleton left (true) or right, keeping the size of the horizontal scale.
  void SetFlipX(bool flip);
  // Multiplies every slot's colour when drawn.
  Color color = Color::White();

  // Recomputes every bone's world matrix, parents first.
  void UpdateWorldTransform();
  // Bones and slots back to the setup pose (skin kept).
  void SetToSetupPose();
  void SetBonesToSetupPose();
  // Slot colours, setup attachments (through the current skin) and the draw order back.
  void SetSlotsToSetupPose();

  // The bone or slot of that name, or nullptr.
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  // The current skin, or nullptr for the default skin alone.
  const Skin* skin() const { return skin_; }
  // Switches to the named skin; every slot looks its attachment name up again (skin first,
  // then the default skin). False, and nothing changes, for an unknown name.
  bool SetSkin(std::string_view name);
  // The attachment a slot would show for `name`: the current skin's, else the default skin's.
  const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
  // Shows `attachmentName` in the named slot; an empty name clears it. False when the slot is
  // unknown or no skin has that attachment for it (the slot is then left as it was).
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
  // Shows the named attachment in `slot` (empty: nothing); an unknown name shows nothing.
  void SetSlotAttachment(Slot& slot, std::string_view attachmentName);

  // Appends the triangles of every drawn attachment in draw order, moved by `toWorld` (from
  // skeleton space) and tinted by `tint`, the skeleton's and the slot's colours; with `branch`,
  // only those of the slots on that bone and the bones below it.
  void AppendTriangles(std::vector<Vertex>& out, const Affine2& toWorld, Color tint,
                       const Bone* branch = nullptr) const;
  // The box around the triangles AppendTriangles would give with a white tint, found without
  // building them; false when nothing is drawn.
  bool Bounds(const Affine2& toWorld, Vector2& min, Vector2& max) const;
  // The bounding-box outline `slot` shows, moved by `toSpace` after its bone; false (out
  // cleared) when the slot shows no bounding box.
  bool BoundingBox(const Slot& slot, std::vector<Vector2>& out, const Affine2& toSpace = Affine2::Identity()) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> drawOrder_;
  const Skin* skin_ = nullptr;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
};

}  // namespace engine
