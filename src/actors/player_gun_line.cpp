#include "actors/player_gun_line.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/interface_lookup.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_2d.hpp"

namespace game {

namespace {

using engine::Collider2D;
using engine::Color;
using engine::LineMarker;
using engine::Ref;
using engine::Vector2;

// Above the figures (sorting layer 2) so the line reads over enemies it crosses.
constexpr int kAimSortingLayer = 3;
// At the running camera (11 world units over 960 px) a pixel is about 0.0115 units.
constexpr float kCoreWidth = 0.025f;
constexpr float kGlowWidth = 0.14f;
const Color kGlowColor = Color::FromHex(0x45D3E8, 0.55f);

void GiveAimLook(engine::LineRenderer& line) {
  line.SetSortingLayer(kAimSortingLayer);
  line.SetStroke({kCoreWidth, kCoreWidth * 0.6f, Color::White(), Color::White().WithAlpha(0.15f)});
  line.SetGlow({kGlowWidth, kGlowWidth * 0.6f, kGlowColor, kGlowColor.WithAlpha(0.0f)});
}

// The bounce mark: a white diamond over a wider, faint cyan one.
void MarkBounce(engine::LineRenderer& line) {
  line.markers().push_back({1, 0.24f, kGlowColor, LineMarker::Shape::Diamond});
  line.markers().push_back({1, 0.13f, Color::White(), LineMarker::Shape::Diamond});
}

bool Holds(const std::vector<Ref<Collider2D>>& list, const Ref<Collider2D>& shape) {
  return std::find(list.begin(), list.end(), shape) != list.end();
}

// The shape's receiver, when the shape still exists and carries one.
RaycastInterface* ReceiverOf(const Ref<Collider2D>& shape) {
  Collider2D* collider = shape.Get();
  return collider != nullptr ? FindInterface<RaycastInterface>(collider->gameObject()) : nullptr;
}

}  // namespace

void PlayerGunLine::Init() {
  collTargets.clear();
  oldCollTarget.clear();
  if (engine::LineRenderer* l = line.Get()) {
    GiveAimLook(*l);
  } else {
    spdlog::debug("PlayerGunLine {}: no line renderer; the aim line is probed but not drawn", gameObject().name());
  }
  SetEnable(false);
  isInit_ = true;
}

void PlayerGunLine::SetEnable(bool value) {
  _enable = value;
  engine::LineRenderer* l = line.Get();
  if (value) {
    if (l == nullptr) return;
    const Vector2 here = transform().position().xy();
    l->SetPositionCount(2);
    l->SetPosition(0, here);
    l->SetPosition(1, here);
    l->markers().clear();
    l->SetEnabled(true);
    return;
  }
  ClearTarget();
  if (l == nullptr) return;
  l->SetPositionCount(0);
  l->markers().clear();
  l->SetEnabled(false);
}

void PlayerGunLine::OnUpdate(Vector2 pos, Vector2 direct) {
  if (!isInit_) return;
  transform().SetPosition({pos.x, pos.y, transform().position().z});
  const Vector2 dir = direct.Normalized();
  if (!_enable) return;

  engine::LineRenderer* l = line.Get();
  if (l != nullptr) l->markers().clear();
  _hit = engine::Physics2D::Raycast(pos, dir, lenght, maskLine);
  if (_hit) {
    const Vector2 n = _hit->normal;
    const Vector2 refl = dir - n * (2.0f * Vector2::Dot(dir, n));
    if (l != nullptr) {
      l->SetPositionCount(3);
      l->SetPosition(0, pos);
      l->SetPosition(1, _hit->point);
      l->SetPosition(2, _hit->point + refl * (lenght - _hit->distance));
      MarkBounce(*l);
    }
    CheckTarget(_hit->point, refl);
    return;
  }
  if (l != nullptr) {
    l->SetPositionCount(2);
    l->SetPosition(0, pos);
    l->SetPosition(1, pos + dir * lenght);
  }
  CheckTarget(pos, dir);
}

void PlayerGunLine::CheckTarget(Vector2 origin, Vector2 direct) {
  engine::Physics2D::RaycastAll(origin, direct, lenght, maskTarget, probe_);
  if (probe_.empty()) {
    ClearTarget();
    return;
  }
  collTargets.clear();
  for (const engine::RaycastHit2D& h : probe_) collTargets.emplace_back(h.collider);
  // Index loops: a target's handler may hide the line, which empties these lists.
  for (std::size_t i = 0; i < collTargets.size(); ++i) {
    if (Holds(oldCollTarget, collTargets[i])) continue;
    if (RaycastInterface* r = ReceiverOf(collTargets[i])) r->OnRaycastIn();
  }
  for (std::size_t i = 0; i < oldCollTarget.size(); ++i) {
    if (Holds(collTargets, oldCollTarget[i])) continue;
    if (RaycastInterface* r = ReceiverOf(oldCollTarget[i])) r->OnRaycastOut();
  }
  oldCollTarget.assign(collTargets.begin(), collTargets.end());
}

void PlayerGunLine::ClearTarget() {
  for (std::size_t i = 0; i < oldCollTarget.size(); ++i)
    if (RaycastInterface* r = ReceiverOf(oldCollTarget[i])) r->OnRaycastOut();
  oldCollTarget.clear();
  // Nothing is crossed any more, so this frame's list says so too; it is refilled before any
  // further use, so the notices do not depend on it.
  collTargets.clear();
}

}  // namespace game
