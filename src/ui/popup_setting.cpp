#include "ui/popup_setting.hpp"

#include <spdlog/spdlog.h>

#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/game_notifications_manager.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"

namespace game {

namespace {

// The card is as tall as what it shows: the developer button's room goes when the button does.
constexpr float kCardWidth = 860.0f;
constexpr float kCardHeight = 1080.0f;
constexpr float kDeveloperRoom = 240.0f;

// Keeps `rect` `fromTop` below the top edge of its parent, however tall the parent grows.
void PinToTop(engine::RectTransform* rect, float fromTop) {
  if (rect == nullptr) return;
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect->SetAnchoredPosition({rect->anchoredPosition().x, -fromTop});
}

// One row, `fromTop` below the card's top edge: a caption on the left, its switch on the right.
ToggleController* SwitchRow(engine::RectTransform& card, const char* name, const char* caption, float fromTop) {
  engine::Label* label =
      PopupKit::MakeLabel(card.transform(), std::string(name) + "Label", caption, {420, 110}, {-150, 0}, 56);
  PinToTop(label->GetComponent<engine::RectTransform>(), fromTop);
  ToggleController* toggle = ToggleController::Make(card.transform(), name, {220, 110}, {230, 0});
  PinToTop(toggle->GetComponent<engine::RectTransform>(), fromTop);
  return toggle;
}

// Shows `on` on the switch; each flip then applies the new state and writes the store once.
void WireSwitch(const engine::Ref<ToggleController>& toggle, bool on, const char* what, void (*apply)(bool)) {
  ToggleController* t = toggle.Get();
  if (t == nullptr) return;
  t->Init(on);
  t->OnSwitched = [what, apply](bool now) {
    apply(now);
    engine::DeviceStore::Save();
    spdlog::info("settings: {} {}", what, now ? "on" : "off");
  };
}

}  // namespace

PopupSetting* PopupSetting::Make(engine::Transform& parent) {
  const PopupKit::Shell shell =
      PopupKit::MakeShell(parent, "PopupSetting", {kCardWidth, kCardHeight + kDeveloperRoom}, "Settings");
  auto* popup = shell.root->gameObject().AddComponent<PopupSetting>();
  popup->root = &shell.card->gameObject();
  popup->toggleMusic = SwitchRow(*shell.card, "ToggleMusic", "Music", 270);
  popup->toggleSounds = SwitchRow(*shell.card, "ToggleSounds", "Sound", 430);
  popup->toggleHaptic = SwitchRow(*shell.card, "ToggleHaptic", "Vibration", 590);
  popup->toggleReminders = SwitchRow(*shell.card, "ToggleReminders", "Reminders", 750);
  popup->toggleAnalytics = SwitchRow(*shell.card, "ToggleAnalytics", "Share stats", 910);
  engine::RectTransform* setup = PopupKit::MakeRect(shell.card->transform(), "Setup", {600, 160}, {0, 0});
  PinToTop(setup, 1120);
  popup->objSetup = &setup->gameObject();
  popup->btnSetup =
      PopupKit::MakeButton(setup->transform(), "BtnSetup", "Developer", PopupKit::Tone::Blue, {520, 150}, {0, 0});
  popup->btnClose = PopupKit::MakeCloseButton(*shell.card);
  return popup;
}

void PopupSetting::ApplyStoredVibration() {
  engine::Haptics::SetEnabled(engine::DeviceStore::Get().GetInt(kVibrationKey, 1) != 0);
}

void PopupSetting::OnShow() {
  Popup::OnShow();
  if (engine::GameObject* setup = objSetup.Get()) setup->SetActive(SplashScene::EnableEditor);
  if (engine::GameObject* card = root.Get())
    if (auto* rect = card->GetComponent<engine::RectTransform>())
      rect->SetSizeDelta({kCardWidth, kCardHeight + (SplashScene::EnableEditor ? kDeveloperRoom : 0.0f)});
  AudioManager* audio = AudioManager::Instance();
  WireSwitch(toggleHaptic, engine::Haptics::enabled(), "vibration", [](bool on) {
    engine::Haptics::SetEnabled(on);
    engine::DeviceStore::Get().SetInt(kVibrationKey, on ? 1 : 0);
  });
  WireSwitch(toggleSounds, audio->soundVolume() > 0.0f, "sound",
             [](bool on) { AudioManager::Instance()->ChangeSFXVolume(on ? 1.0f : 0.0f); });
  WireSwitch(toggleMusic, audio->musicVolume() > 0.0f, "music",
             [](bool on) { AudioManager::Instance()->ChangeMusicVolume(on ? 1.0f : 0.0f); });
  // Off, events are still written to the data directory; only the posting stops.
  WireSwitch(toggleAnalytics, FirebaseAnalyticsManager::Instance()->sendingOn(), "analytics sending",
             [](bool on) { FirebaseAnalyticsManager::Instance()->SetSending(on); });
  WireSwitch(toggleReminders, GameNotificationsManager::RemindersOn(), "reminders",
             [](bool on) { GameNotificationsManager::Instance()->SetRemindersOn(on); });
  PopupKit::WireClose(btnClose, this);
  PopupKit::Wire(btnSetup, this, &PopupSetting::OnShowSetupEditor);
}

void PopupSetting::OnShowSetupEditor() {
  AudioManager::Instance()->PlaySound("Button_Click");
  engine::Ref<PopupSetting> self(this);
  PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupEditor, [self](Popup* panel) {
    if (panel == nullptr) return;
    panel->onClose.AddListener([self] {
      // The popups outlive the scene: the settings close with the panel, or they would stand
      // over the fresh menu.
      if (PopupSetting* settings = self.Get()) settings->Close();
      if (GameManager* level = GameManager::Existing()) level->Reload();
    });
  });
}

}  // namespace game
