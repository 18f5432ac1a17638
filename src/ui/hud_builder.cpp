#include "ui/hud_builder.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/capacity_ui.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

engine::RectTransform* Rect(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 size, Vector2 at) {
  auto* rect = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

engine::Label* Text(engine::Transform& parent, const char* name, const std::string& text, Vector2 size, Vector2 at,
                    float fontSize) {
  auto* rect = Rect(name, parent, {0.5f, 0.5f}, size, at);
  auto* label = rect->gameObject().AddComponent<engine::Label>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(Color::FromHex(0xF4EDE1));
  label->SetOutline(Color::FromHex(0x0B0E1E));
  label->SetStyle(engine::FontStyle::Bold);
  label->SetAlignment(engine::Label::Alignment::Center);
  label->SetOverflow(engine::Label::Overflow::Shrink);
  return label;
}

}  // namespace

void HudBuilder::Build(GameScene& scene, int level) {
  GameObject* hud = GameObject::Create("HUD");
  auto* canvas = hud->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(10);
  auto* root = hud->AddComponent<engine::RectTransform>();
  root->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});

  engine::RectTransform* title = Rect("TxtLevel", hud->transform(), {0.5f, 1.0f}, {520, 110}, {0, -70});
  Text(title->transform(), "Label", "LEVEL " + std::to_string(level), {520, 110}, {0, 0}, 64);
  scene.txtLevel = &title->gameObject();

  // The magazine counter: a dark rounded chip, the shots left in big figures over a caption.
  engine::RectTransform* chip = Rect("Capacity", hud->transform(), {1.0f, 0.0f}, {220, 200}, {-40, 60});
  auto* back = chip->gameObject().AddComponent<engine::Image>();
  back->SetColor(Color::FromHex(0x1D2340, 0.82f));
  back->SetCornerRadius(36);
  auto* counter = chip->gameObject().AddComponent<CapacityUI>();
  counter->txt = Text(chip->transform(), "Count", "0", {200, 120}, {0, 22}, 96);
  Text(chip->transform(), "Caption", "ARROWS", {200, 50}, {0, -62}, 34);
  chip->gameObject().SetActive(false);
  scene.capacityUI = counter;

  // The boss health bar across the top: a dark track, the slow trailing fill, the fast front fill.
  engine::RectTransform* bar = Rect("BossHealth", hud->transform(), {0.5f, 1.0f}, {820, 46}, {0, -170});
  auto* track = bar->gameObject().AddComponent<engine::Image>();
  track->SetColor(Color::FromHex(0x1D2340, 0.9f));
  track->SetCornerRadius(23);
  auto fill = [&](const char* name, Color colour) {
    engine::RectTransform* r = Rect(name, bar->transform(), {0.5f, 0.5f}, {800, 30}, {0, 0});
    auto* image = r->gameObject().AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(15);
    image->SetFilled(engine::Image::FillMethod::Horizontal, 0, 1.0f);
    return image;
  };
  scene.imgBossHealth2 = fill("Trail", Color::FromHex(0xF5C542));
  scene.imgBossHealth = fill("Front", Color::FromHex(0xD8433B));
  bar->gameObject().SetActive(false);

  // The tutorial overlay: a dim band across the middle with the instruction.
  engine::RectTransform* tutorial = Rect("Tutorial", hud->transform(), {0.5f, 0.5f}, {1080, 260}, {0, 260});
  auto* dim = tutorial->gameObject().AddComponent<engine::Image>();
  dim->SetColor(Color::FromHex(0x0B0E1E, 0.55f));
  Text(tutorial->transform(), "Hint", "TAP TO SHOOT!", {900, 120}, {0, 30}, 84);
  Text(tutorial->transform(), "Sub", "when the line crosses the target", {900, 60}, {0, -55}, 40);
  tutorial->gameObject().SetActive(false);
  scene.objTutorial = &tutorial->gameObject();
}

}  // namespace game
