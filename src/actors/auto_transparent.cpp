/*
 * Keeps a count of player-tagged shapes inside the trigger and picks the drawn shape's alpha from
 * it on entry and exit.
 */
#include "actors/auto_transparent.hpp"

#include <algorithm>

#include "actors/str_tag.hpp"
#include "engine/core/game_object.hpp"

namespace game {

void AutoTransparent::Start() { renderer = GetComponent<engine::ShapeRenderer>(); }

void AutoTransparent::OnTriggerEnter2D(engine::Collider2D& other) { Count(other, 1); }

void AutoTransparent::OnTriggerExit2D(engine::Collider2D& other) { Count(other, -1); }

void AutoTransparent::Count(const engine::Collider2D& other, int change) {
  engine::ShapeRenderer* shape = renderer.Get();
  if (shape == nullptr || !other.gameObject().CompareTag(StrTag::Player)) return;
  // Two shapes entering give 2; one leaving gives 1, still see-through. The floor at 0 absorbs an
  // exit without a counted entry.
  inside_ = std::max(0, inside_ + change);
  shape->SetColor(shape->color().WithAlpha(inside_ > 0 ? kBehindAlpha : 1.0f));
}

}  // namespace game
