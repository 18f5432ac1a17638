#pragma once

#include <string_view>
#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class GameObject;

// Position, rotation (degrees about z) and scale of a game object relative to its parent,
// and its ordered children. Owned by its GameObject; children are not owned.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // The object this transform belongs to.
  GameObject& gameObject() const { return *gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
  }
  // Rotation about z in degrees, relative to the parent.
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkDirty();
  }
  Vector3 localEulerAngles() const { return {0.0f, 0.0f, localRotation_}; }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(e.z); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
  }

  // Position in world units.
  Vector3 position() const;
  // Moves the object so its world position is p (keeps z relative to the parent's z).
  void SetPosition(Vector3 p);
  // Rotation about z in world space, in degrees.
  float rotation() const;
  void SetRotation(float degrees);
  Vector3 eulerAngles() const { return {0.0f, 0.0f, rotation()}; }
  void SetEulerAngles(Vector3 e) { SetRotation(e.z); }
  // Product of the scales up the hierarchy (exact without rotation, approximate with it).
  Vector3 lossyScale() const;
  // The object's x and y axes in world space (unit length).
  Vector2 right() const;
  Vector2 up() const;

  // A point in this transform's local space, in world space.
  Vector3 TransformPoint(Vector3 local) const;
  // A world point in this transform's local space.
  Vector3 InverseTransformPoint(Vector3 world) const;
  // A direction rotated (and scaled) into world space, without translation.
  Vector2 TransformVector(Vector2 local) const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  // The parent, or nullptr for a root.
  Transform* parent() const { return parent_; }
  // Re-parents (nullptr makes a root). With worldPositionStays the world position, rotation
  // and scale are kept; otherwise the local values are. Ignored if it would make a cycle.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // The i-th child in sibling order; nullptr when out of range.
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Position among the parent's children (0 for roots).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  // True if this is `other` or lies below it.
  bool IsChildOf(const Transform& other) const;
  // The top of this transform's hierarchy.
  Transform& root();

  // Local-to-world matrix (parent chain applied); kept until this or a parent changes.
  const Affine2& LocalToWorld() const;
  // Local-to-parent matrix.
  Affine2 LocalMatrix() const;

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  float WorldZ() const;
  // This transform and everything below it must work out their world matrix again. A dirty
  // transform's children are always dirty too, so marking stops at the first dirty one.
  void MarkDirty();

  GameObject* gameObject_;
  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Affine2 world_;
  mutable bool worldDirty_ = true;
};

}  // namespace engine
