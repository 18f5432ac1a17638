#include "level/progress_strip_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/shapes.hpp"

namespace game {

using engine::Color;
using engine::Shapes;
using engine::Vector2;
using engine::Vertex;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kCream = Color::FromHex(0xF4EDE1);
const Color kCharcoal = Color::FromHex(0x2A2A2E);
const Color kGold = Color::FromHex(0xF5C542);
const Color kGreen = Color::FromHex(0x4CC36B);

// A chapter's sky and land: colours as 0xRRGGBB, the sun or moon placed in fractions of the
// badge from its bottom-left.
struct BadgeStyle {
  std::string_view icon;
  std::uint32_t skyTop, skyBottom, farHills, nearHills, light;
  Vector2 lightAt;
  float lightRadius;
};

// clang-format off
const BadgeStyle kStyles[] = {
    {"chapter_dusk",   0x2B2F77, 0xF6A45B, 0x5B3A6E, 0x17121F, 0xFFD27A, {0.62f, 0.42f}, 0.13f},
    {"chapter_forest", 0x0F2A3F, 0x3C7A6B, 0x1F4D4A, 0x0A171C, 0xE6F0EE, {0.34f, 0.68f}, 0.09f},
    {"chapter_desert", 0x6EC6F0, 0xF7E3A1, 0xE1B46B, 0xB07A3A, 0xFFF6CF, {0.66f, 0.70f}, 0.10f},
};
// Palettes for chapters the table above does not know, picked by the icon's name.
const BadgeStyle kOtherStyles[] = {
    {"", 0x3A1F4F, 0xD8433B, 0x4A2436, 0x1A0F17, 0xFFB36B, {0.50f, 0.40f}, 0.12f},
    {"", 0x1B3A6B, 0x9FD8F0, 0x2F5E7E, 0x15263A, 0xFFFFFF, {0.30f, 0.66f}, 0.08f},
    {"", 0x203A2A, 0xB8D86B, 0x3E6B3A, 0x142417, 0xFFF0A8, {0.70f, 0.62f}, 0.10f},
};
// clang-format on

const BadgeStyle& StyleFor(std::string_view icon) {
  for (const BadgeStyle& style : kStyles)
    if (style.icon == icon) return style;
  std::uint32_t hash = 2166136261u;  // FNV-1a: stable across runs and platforms
  for (const char c : icon) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return kOtherStyles[hash % std::size(kOtherStyles)];
}

// A disc whose colour blends from `bottom` at its lowest point to `top` at its highest.
void GradientDisc(std::vector<Vertex>& out, Vector2 centre, float radius, Color bottom, Color top, int segments) {
  const Color middle = Color::Lerp(bottom, top, 0.5f);
  auto rim = [&](int i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vector2 p = centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
    return Vertex{p, Color::Lerp(bottom, top, 0.5f + 0.5f * std::sin(angle))};
  };
  for (int i = 0; i < segments; ++i) out.insert(out.end(), {{centre, middle}, rim(i), rim(i + 1)});
}

// The part of the disc below the rolling line y = base + amplitude sin(frequency x + phase),
// cut into vertical slices.
void HillsInDisc(std::vector<Vertex>& out, Vector2 centre, float radius, float base, float amplitude, float frequency,
                 float phase, Color color, int slices) {
  // Half the disc's height at x.
  auto halfChord = [&](float x) {
    const float dx = x - centre.x;
    return std::sqrt(std::max(0.0f, radius * radius - dx * dx));
  };
  auto top = [&](float x) {
    return std::min(base + amplitude * std::sin(frequency * x + phase), centre.y + halfChord(x));
  };
  auto bottom = [&](float x) { return centre.y - halfChord(x); };
  for (int i = 0; i < slices; ++i) {
    const float x0 = centre.x - radius + 2.0f * radius * static_cast<float>(i) / static_cast<float>(slices);
    const float x1 = centre.x - radius + 2.0f * radius * static_cast<float>(i + 1) / static_cast<float>(slices);
    const Vector2 a{x0, bottom(x0)};
    const Vector2 b{x1, bottom(x1)};
    const Vector2 c{x1, std::max(top(x1), b.y)};
    const Vector2 d{x0, std::max(top(x0), a.y)};
    out.insert(out.end(), {{a, color}, {b, color}, {c, color}, {a, color}, {c, color}, {d, color}});
  }
}

std::shared_ptr<engine::VectorSprite> NewSprite(std::string name, float size) {
  auto sprite = std::make_shared<engine::VectorSprite>();
  sprite->name = std::move(name);
  sprite->size = {size, size};
  return sprite;
}

}  // namespace

std::shared_ptr<const engine::VectorSprite> ProgressStripArt::BossIcon() {
  auto sprite = NewSprite("boss_icon", kBossIconSize);
  auto& out = sprite->triangles;
  const float s = kBossIconSize / 44.0f;  // drawn on a 44 grid
  auto at = [s](float x, float y) { return Vector2{x * s, y * s}; };
  // A dark backing disc keeps the mark readable on any bar colour.
  Shapes::Circle(out, at(22, 20), 19.0f * s, kCharcoal, engine::Affine2::Identity(), 20);
  // The skull: a round head over a narrower jaw, dark eyes and a nose notch.
  Shapes::Circle(out, at(22, 20), 12.0f * s, kCream, engine::Affine2::Identity(), 18);
  Shapes::RoundedRect(out, at(15.5f, 6), at(28.5f, 15), 3.0f * s, kCream, engine::Affine2::Identity(), 2);
  Shapes::Circle(out, at(17.5f, 19), 3.4f * s, kCharcoal, engine::Affine2::Identity(), 10);
  Shapes::Circle(out, at(26.5f, 19), 3.4f * s, kCharcoal, engine::Affine2::Identity(), 10);
  const Vector2 nose[] = {at(22, 16), at(20.3f, 12.6f), at(23.7f, 12.6f)};
  Shapes::Polygon(out, nose, kCharcoal);
  for (const float x : {18.5f, 22.0f, 25.5f}) {
    const Vector2 gap[] = {at(x - 0.6f, 6), at(x + 0.6f, 6), at(x + 0.6f, 10), at(x - 0.6f, 10)};
    Shapes::Polygon(out, gap, kCharcoal);
  }
  // The crown on top, three points with a red jewel (the enemies' accent).
  const Vector2 crown[] = {at(11, 30), at(33, 30), at(36, 42), at(28.5f, 35), at(22, 43.5f), at(15.5f, 35), at(8, 42)};
  Shapes::Polygon(out, crown, kGold);
  Shapes::Circle(out, at(22, 33), 2.2f * s, Color::FromHex(0xD8433B), engine::Affine2::Identity(), 8);
  return sprite;
}

std::shared_ptr<const engine::VectorSprite> ProgressStripArt::BossTick() {
  auto sprite = NewSprite("boss_tick", kBossTickSize);
  auto& out = sprite->triangles;
  const float r = kBossTickSize * 0.5f;
  const Vector2 c{r, r};
  Shapes::Circle(out, c, r, kCream, engine::Affine2::Identity(), 20);
  Shapes::Circle(out, c, r - 3.0f, kGreen, engine::Affine2::Identity(), 20);
  const Vector2 tick[] = {c + Vector2{-0.45f, 0.0f} * r, c + Vector2{-0.12f, -0.32f} * r,
                          c + Vector2{0.46f, 0.36f} * r};
  Shapes::Polyline(out, tick, engine::StrokeStyle::Solid(0.22f * r, kCream));
  return sprite;
}

std::shared_ptr<const engine::VectorSprite> ProgressStripArt::ChapterBadge(std::string_view icon) {
  auto sprite = NewSprite(std::string(icon), kBadgeSize);
  auto& out = sprite->triangles;
  const BadgeStyle& style = StyleFor(icon);
  const float r = kBadgeSize * 0.5f;
  const Vector2 c{r, r};
  const float inner = r - 5.0f;
  Shapes::Circle(out, c, r, kCream, engine::Affine2::Identity(), 22);
  GradientDisc(out, c, inner, Color::FromHex(style.skyBottom), Color::FromHex(style.skyTop), 22);
  Shapes::Circle(out, style.lightAt * kBadgeSize, style.lightRadius * kBadgeSize, Color::FromHex(style.light),
                 engine::Affine2::Identity(), 10);
  HillsInDisc(out, c, inner, r - 0.12f * kBadgeSize, 0.07f * kBadgeSize, 0.11f, 0.6f, Color::FromHex(style.farHills),
              12);
  HillsInDisc(out, c, inner, r - 0.26f * kBadgeSize, 0.05f * kBadgeSize, 0.15f, 2.4f, Color::FromHex(style.nearHills),
              12);
  return sprite;
}

}  // namespace game
