/*
 * Builds the rating popup and runs it from showing to answer. Make lays out the card once, while
 * OnShow resets and rewires it at each showing, so one popup object can be shown again. A tap on a
 * star only records its index and recolours the row; nothing is decided until Rate is pressed. The
 * rated flag in the player's profile is set by a full rating or by the close button, not by Later.
 */
#include "ui/popup_rate_game.hpp"

#include <string>

#include "config/config_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/profile_assistant.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr const char* kAsk = "Do you like our game?";
constexpr const char* kThanks = "Thanks for your rating!";
constexpr float kStarPitch = 150.0f;

void RateClick() { AudioManager::Instance()->PlaySound("Button_Click"); }

}  // namespace

PopupRateGame* PopupRateGame::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupRateGame", {900, 860}, "Rate Slowshot");
  auto* popup = shell.root->gameObject().AddComponent<PopupRateGame>();
  popup->root = &shell.card->gameObject();
  popup->txtRate = PopupKit::MakeLabel(shell.card->transform(), "TxtRate", kAsk, {780, 110}, {0, 200}, 56,
                                       PopupKit::kCream, engine::FontStyle::Regular);
  for (int i = 0; i < kStarCount; ++i) {
    // Centres the row on the card: with five stars the middle index is 2, so star 0 sits at -300,
    // star 2 at 0 and star 4 at 300.
    const float x = (static_cast<float>(i) - (kStarCount - 1) / 2.0f) * kStarPitch;
    engine::RectTransform* cell =
        PopupKit::MakeRect(shell.card->transform(), "Star" + std::to_string(i), {140, 140}, {x, 40});
    // A round backing takes the tap; the star glyph on it shows whether it is lit.
    auto* backing = cell->gameObject().AddComponent<engine::Image>();
    backing->SetShape(engine::Image::Shape::Ellipse);
    backing->SetColor(PopupKit::kPanelBand);
    engine::Label* star = PopupKit::MakeLabel(cell->transform(), "Glyph", "\u2605", {130, 130}, {0, 4}, 110,
                                              popup->starNoSelected);
    auto* button = cell->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(backing);
    popup->btnStars.emplace_back(button);
    popup->imgStars.emplace_back(star);
  }
  popup->btnRate =
      PopupKit::MakeButton(shell.card->transform(), "BtnRate", "Rate", PopupKit::Tone::Green, {340, 150}, {-190, -200});
  popup->btnLater =
      PopupKit::MakeButton(shell.card->transform(), "BtnLater", "Later", PopupKit::Tone::Blue, {340, 150}, {190, -200});
  popup->btnClose = PopupKit::MakeCloseButton(*shell.card);
  return popup;
}

void PopupRateGame::OnShow() {
  Popup::OnShow();
  // OnRate switches off Later and Rate, so a popup shown again after a rating would otherwise open
  // with both dead.
  for (const auto& b : {btnLater, btnRate, btnClose})
    if (engine::Button* button = b.Get()) button->SetInteractable(true);
  selectedStar = 0;
  if (engine::Label* t = txtRate.Get()) t->SetText(kAsk);
  engine::Ref<PopupRateGame> self(this);
  if (engine::Button* b = btnRate.Get()) {
    // OnShow runs at every showing; without clearing first, one tap would run the handler once per
    // earlier showing.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      RateClick();
      if (PopupRateGame* p = self.Get()) p->OnRate();
    });
  }
  PopupKit::WireClose(btnLater, this);
  if (engine::Button* b = btnClose.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      // Closing this way counts as an answer, so it sets the same flag as a five-star rating.
      if (ProfileAssistant* profiles = ProfileAssistant::main()) profiles->SetIsRatedGame(true);
      RateClick();
      if (PopupRateGame* p = self.Get()) p->Close();
    });
  }
  for (std::size_t i = 0; i < btnStars.size(); ++i) {
    engine::Button* star = btnStars[i].Get();
    if (star == nullptr) continue;
    star->onClick.RemoveAllListeners();
    // The index is captured by value, so each star keeps its own number after the loop ends.
    star->onClick.AddListener([self, i] {
      if (PopupRateGame* p = self.Get()) p->OnSelectStar(static_cast<int>(i));
    });
  }
  OnSelectStar(0);
}

void PopupRateGame::OnSelectStar(int index) {
  RateClick();
  selectedStar = index;
  // Recolours the whole row, so a lower choice also puts out stars lit before: index 2 lights
  // stars 0 to 2 and dims 3 and 4.
  for (std::size_t i = 0; i < imgStars.size(); ++i)
    if (engine::Label* star = imgStars[i].Get())
      star->SetColor(static_cast<int>(i) <= index ? starSelected : starNoSelected);
}

void PopupRateGame::OnRate() {
  if (engine::Label* t = txtRate.Get()) t->SetText(kThanks);
  if (engine::Button* b = btnLater.Get()) b->SetInteractable(false);
  if (engine::Button* b = btnRate.Get()) b->SetInteractable(false);
  // The index counts from 0: a fifth star gives 4 and goes on to the store, a fourth gives 3 and
  // stops here.
  if (selectedStar < kStarCount - 1) return;
  if (ProfileAssistant* profiles = ProfileAssistant::main()) profiles->SetIsRatedGame(true);
  ConfigDataManager::Instance()->GameConfig().OpenStorePage();
}

}  // namespace game
