#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_fonts.hpp"
#include "support/engine_fixture.hpp"

namespace ui_test {

// A headless engine drawing into a null backend of a chosen size, with helpers to build UI and
// to tap. Screen size and the measuring fonts are global: they are put back afterwards.
class UiFixture : public testing_support::EngineFixture {
 protected:
  UiFixture() {
    engine.SetRenderBackend(&backend);
    Resize(540, 960);
  }
  ~UiFixture() override {
    engine.SetRenderBackend(nullptr);
    engine::Screen::SetSize(540, 960);
    engine::UiFonts::Install(nullptr);
  }

  // Changes the output size now (as a window resize followed by a frame would).
  void Resize(int width, int height) {
    backend.SetOutputSize({width, height});
    engine::Screen::SetSize(width, height);
  }

  engine::Canvas* MakeCanvas(const std::string& name = "canvas", int sortingOrder = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
  }

  // An object with a RectTransform of `size` at `position` (anchors and pivot centred).
  static engine::RectTransform* MakeRect(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                         engine::Vector2 position = {}) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
  }

  static engine::Image* MakeImage(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                  engine::Vector2 position = {}, engine::Color color = engine::Color::White()) {
    engine::RectTransform* rect = MakeRect(name, parent, size, position);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
  }

  // Pointer down this frame, up the next, both at `pixel`.
  void Tap(engine::Vector2 pixel) { Press(pixel, pixel); }
  // Pointer down at `down`, up at `up` a frame later.
  void Press(engine::Vector2 down, engine::Vector2 up) {
    engine.input().QueuePointerDown(down);
    Step();
    engine.input().QueuePointerUp(up);
    Step();
  }

  engine::NullRenderBackend backend;
};

}  // namespace ui_test
