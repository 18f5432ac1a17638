/*
 * Builds a chest from plain rounded images and animates it by hand in Update. It sways in the Idle
 * state until PlayOpen switches it to Open; then the lid flies off over kOpenSeconds and
 * OnOpenComplete is called once. Both states run on the same clock, `time_`, and the chest does
 * not return to Idle.
 */
#include "ui/end_game_hom_anim.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr engine::Color kChestWood = engine::Color::FromHex(0x8A4B22);
constexpr engine::Color kChestWoodDark = engine::Color::FromHex(0x5A2E14);
constexpr engine::Color kChestBand = engine::Color::FromHex(0xF2B630);

engine::Image* ChestPart(engine::Transform& parent, const char* name, engine::Vector2 size, engine::Vector2 at,
                   engine::Color color, float radius) {
  auto* image = PopupKit::MakeRect(parent, name, size, at)->gameObject().AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetCornerRadius(radius);
  // The parts are decoration and must not catch taps meant for buttons.
  image->SetRaycastTarget(false);
  return image;
}

// A wooden part with a darker rim and two gold bands.
void WoodenPart(engine::Transform& parent, engine::Vector2 size) {
  // The wood is 12 smaller than `size`, which leaves 6 units on each side, the width of the rim.
  ChestPart(parent, "Wood", {size.x - 12, size.y - 12}, {0, 0}, kChestWood, 12)->SetOutline(kChestWoodDark, 6);
  for (float x : {-size.x * 0.28f, size.x * 0.28f}) ChestPart(parent, "Band", {size.x * 0.12f, size.y - 12}, {x, 0}, kChestBand, 4);
}

}  // namespace

EndGameHomAnim* EndGameHomAnim::Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "HomAnim", size, at);
  auto* chest = rect->gameObject().AddComponent<EndGameHomAnim>();
  // Only the height is kept; the lid's movements scale with it.
  chest->size_ = size.y;
  engine::RectTransform* body = PopupKit::MakeRect(rect->transform(), "Body", {size.x, size.y * 0.6f}, {0, -size.y * 0.2f});
  WoodenPart(body->transform(), {size.x, size.y * 0.6f});
  ChestPart(body->transform(), "Lock", {size.x * 0.18f, size.y * 0.2f}, {0, size.y * 0.14f}, kChestBand, 8)->SetOutline(kChestWoodDark, 4);
  // The lid's rest position is the base for every later offset. At height 200 the body reaches up
  // to y = 20 and the lid covers 22 to 90.
  chest->lidRest_ = {0, size.y * 0.28f};
  engine::RectTransform* lid = PopupKit::MakeRect(rect->transform(), "Lid", {size.x * 1.04f, size.y * 0.34f}, chest->lidRest_);
  WoodenPart(lid->transform(), {size.x * 1.04f, size.y * 0.34f});
  chest->lid = lid;
  return chest;
}

void EndGameHomAnim::PlayOpen() {
  if (state_ == EState::Open || opened_) return;
  state_ = EState::Open;
  // The clock has been running since the idle sway began; without the reset the flight could start
  // part-way or already finished.
  time_ = 0.0f;
}

void EndGameHomAnim::Update() {
  time_ += engine::Time::deltaTime();
  engine::RectTransform* top = lid.Get();
  if (state_ == EState::Idle) {
    // A slow sway with a hop of the lid now and then, as if something inside wants out.
    const float hop = std::max(0.0f, std::sin(time_ * 2.4f) - 0.85f) * 6.0f;
    transform().SetLocalRotation(3.0f * std::sin(time_ * 1.7f));
    // The sine counts only above 0.85, so the lid rests most of the time. The peak is 0.15 * 6 =
    // 0.9, which lifts it 9 units at height 200.
    if (top != nullptr) top->SetAnchoredPosition({lidRest_.x, lidRest_.y + hop * size_ * 0.05f});
    return;
  }
  if (opened_) return;
  const float u = std::clamp(time_ / kOpenSeconds, 0.0f, 1.0f);
  transform().SetLocalRotation(0.0f);
  if (top != nullptr) {
    // At height 200 the lid ends 70 units to the right and 160 up, turned by 40 degrees, and is
    // hidden on the last step.
    top->SetAnchoredPosition({lidRest_.x + u * size_ * 0.35f, lidRest_.y + u * size_ * 0.8f});
    top->transform().SetLocalRotation(-40.0f * u);
    top->gameObject().SetActive(u < 1.0f);
  }
  if (u >= 1.0f) {
    // Set before the callback so that a PlayOpen made from inside it is ignored. A missing lid
    // does not hold up the completion.
    opened_ = true;
    if (OnOpenComplete) OnOpenComplete();
  }
}

}  // namespace game
