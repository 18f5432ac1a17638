/*
 * Stores only parent-relative values and derives world values from the parent chain. World x and y
 * go through a cached matrix, while z, rotation and scale are gathered by walking up the parents.
 * World setters convert back to local values, and each change marks the subtree dirty so that the
 * next LocalToWorld call rebuilds what it needs.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.hpp"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

Affine2 Transform::LocalMatrix() const {
  return Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

const Affine2& Transform::LocalToWorld() const {
  if (worldDirty_) {
    // Asking the parent first cleans the whole chain above, which keeps a clean transform from
    // sitting below a dirty one. With a parent at x 5 and scale 2, a child at local x 1 lands at
    // world x 7.
    world_ = parent_ != nullptr ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
    worldDirty_ = false;
  }
  return world_;
}

void Transform::MarkDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

namespace {
// A squashed parent (a zero scale) has no inverse; its children then keep their local values.
Vector2 InverseApply(const Affine2& m, Vector2 p) {
  const auto inverse = m.Inverse();
  return inverse ? inverse->Apply(p) : p;
}
}  // namespace

float Transform::WorldZ() const {
  float z = localPosition_.z;
  // Depth only adds up, untouched by scale or rotation: z 3 under a parent at z 2 gives 5.
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) z += p->localPosition_.z;
  return z;
}

Vector3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  const Vector2 p = parent_->LocalToWorld().Apply(localPosition_.xy());
  return {p.x, p.y, WorldZ()};
}

void Transform::SetPosition(Vector3 p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
    return;
  }
  const Vector2 local = InverseApply(parent_->LocalToWorld(), p.xy());
  localPosition_ = {local.x, local.y, p.z - parent_->WorldZ()};
  MarkDirty();
}

// Rotations add up the hierarchy; a mirrored parent flips the drawing through its scale,
// not the angle, which keeps "right" pointing where the animation expects.
float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float degrees) {
  // Under a parent at 30 degrees, a world angle of 90 is stored as 60. Angles are not wrapped to
  // one turn.
  SetLocalRotation(degrees - (parent_ != nullptr ? parent_->rotation() : 0.0f));
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotation: scale 2 under a parent of 3 gives 6.
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector2 Transform::right() const {
  const float rad = rotation() * kDegToRad;
  return {std::cos(rad), std::sin(rad)};
}

Vector2 Transform::up() const {
  const float rad = rotation() * kDegToRad;
  // This is right() turned a quarter turn, so at 90 degrees right is (0, 1) and up is (-1, 0).
  return {-std::sin(rad), std::cos(rad)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector2 p = LocalToWorld().Apply(local.xy());
  return {p.x, p.y, WorldZ() + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector2 p = InverseApply(LocalToWorld(), world.xy());
  return {p.x, p.y, world.z - WorldZ()};
}

Vector2 Transform::TransformVector(Vector2 local) const { return LocalToWorld().ApplyVector(local); }

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  MarkDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf also counts the transform itself, so making it its own parent is refused here too.
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;
  const bool wasActive = gameObject_->activeInHierarchy();
  // World values depend on the old parent, so they must be read before detaching.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent != nullptr) newParent->children_.push_back(this);
  // Detaching marks nothing when this was a root, so the subtree is marked here as well.
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3{1, 1, 1};
    // A world scale of 6 under a parent scale of 3 becomes local 2. A parent scale near zero
    // cannot be divided by, so the world value is then used as it is.
    auto divide = [](float v, float by) { return std::fabs(by) > 1e-6f ? v / by : v; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  // Runs last, once the links and local values are final, and passes on the active state read
  // before the move.
  gameObject_->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(i)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts places after this transform is taken out: in A, B, C, moving A to 1 gives B,
  // A, C.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
  // The full count is one too high once this transform is removed; the clamp brings it to the end.
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // Each turn consumes one name: "a/b" looks for "a" here, then "b" below it. The first child with
  // a matching name is taken and later namesakes are not tried, even if the rest of the path
  // fails.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // Still being at the start means the path was empty, which counts as not found.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

}  // namespace engine
