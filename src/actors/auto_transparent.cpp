#include "actors/auto_transparent.hpp"

#include "actors/str_tag.hpp"
#include "engine/core/game_object.hpp"

namespace game {

void AutoTransparent::Start() { renderer = GetComponent<engine::ShapeRenderer>(); }

void AutoTransparent::OnTriggerEnter2D(engine::Collider2D& other) { SetAlpha(other, kBehindAlpha); }

void AutoTransparent::OnTriggerExit2D(engine::Collider2D& other) { SetAlpha(other, 1.0f); }

void AutoTransparent::SetAlpha(const engine::Collider2D& other, float alpha) {
  engine::ShapeRenderer* shape = renderer.Get();
  if (shape == nullptr || !other.gameObject().CompareTag(StrTag::Player)) return;
  shape->SetColor(shape->color().WithAlpha(alpha));
}

}  // namespace game
