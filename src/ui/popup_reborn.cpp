/*
 * Offers a revive against a countdown and settles the result when the popup closes. The countdown
 * starts once the open animation has ended, and choosing a video or gems stops it. A paid or
 * watched revive sets isRevive and then closes; a refusal or a run-out countdown closes with the
 * flag still false. OnClosed reads that flag to either continue the level or open the lose popup.
 * After a failed video or too few gems the countdown goes on from the number where it stopped.
 */
#include "ui/popup_reborn.hpp"

#include <string>

#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/current_user.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"

namespace game {

using engine::Color;

namespace {

constexpr const char* kLocation = "PopupRevive";

}  // namespace

PopupReborn* PopupReborn::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupReborn", {900, 1080}, "Continue?", {0, 40});
  auto* popup = shell.root->gameObject().AddComponent<PopupReborn>();
  popup->root = &shell.card->gameObject();
  engine::Transform& card = shell.card->transform();

  // The countdown: a big number in a ring.
  engine::RectTransform* dial = PopupKit::MakeRect(card, "Timer", {300, 300}, {0, 200});
  auto* ring = dial->gameObject().AddComponent<engine::Image>();
  ring->SetShape(engine::Image::Shape::Ellipse);
  ring->SetColor(Color::FromHex(0x141A33));
  ring->SetOutline(Color::FromHex(0xF5C542), 12);
  ring->SetRaycastTarget(false);
  engine::Label* time =
      PopupKit::MakeLabel(dial->transform(), "TxtTime", "5", {240, 220}, {0, 6}, 190, PopupKit::kCream);
  time->SetOutline(PopupKit::kInk);
  popup->txtTime = time;
  auto* pop = dial->gameObject().AddComponent<engine::UiAnimation>();
  engine::Transform* dialTransform = &dial->transform();
  // Each play jumps to 1.18 times the size and settles back in 0.3 seconds, well before the next
  // tick a second later.
  pop->AddClip("Tick", [dialTransform](engine::Sequence& timeline) {
    dialTransform->SetLocalScale({1.18f, 1.18f, 1.0f});
    timeline.Append(engine::Tweens::Scale(*dialTransform, 1.0f, 0.3f).SetEase(engine::Ease::OutBack));
  });
  popup->animTimer = pop;

  popup->btnReborn = PopupKit::MakeButton(card, "BtnReborn", "Revive", PopupKit::Tone::Yellow, {620, 160}, {0, -60});
  // The caption is a fixed text; it has to change together with kReviveGems, which is what OnGem
  // charges.
  engine::Button* gem = PopupKit::MakeButton(card, "BtnGem", "50", PopupKit::Tone::Blue, {620, 160}, {0, -250});
  PopupKit::MakeIcon(gem->transform(), "Gem", ItemID::GEM, {100, 100}, {-150, 0});
  popup->btnGem = gem;
  engine::Button* noThanks =
      PopupKit::MakeButton(card, "NoThanks", "No thanks", PopupKit::Tone::Blue, {380, 140}, {0, -430});
  // Clears the fill, gradient, outline and shadow so that only the caption shows, while the button
  // still takes taps.
  if (auto* face = noThanks->gameObject().GetComponent<engine::Image>()) {
    face->SetColor(Color::Clear());
    face->SetGradientTop(Color::Clear());
    face->SetOutline(Color::Clear(), 0);
    face->SetShadow(Color::Clear(), {});
  }
  if (engine::Label* caption = PopupKit::CaptionOf(*noThanks)) {
    caption->SetColor(PopupKit::kMuted);
    caption->SetOutline(Color::Clear());
  }
  // Wired once here because only the button's object is kept for later; the two revive buttons are
  // wired in OnShow.
  PopupKit::Wire(engine::Ref<engine::Button>(noThanks), popup, &PopupReborn::OnNoThanks);
  popup->objNoThanks = &noThanks->gameObject();
  return popup;
}

void PopupReborn::OnShow() {
  Popup::OnShow();
  // Stands on the dial during the open animation, before the countdown writes its own numbers.
  if (engine::Label* t = txtTime.Get()) t->SetText("5");
  if (GameManager* level = GameManager::Existing())
    if (InputManager* input = level->inputManager.Get()) input->SetTargetTimeScale(1.0f);
  engine::Time::SetTimeScale(1.0f);
  // A successful revive hides both buttons, so a new showing has to bring them back.
  if (engine::Button* b = btnReborn.Get()) b->gameObject().SetActive(true);
  if (engine::Button* b = btnGem.Get()) b->gameObject().SetActive(true);
  if (engine::GameObject* o = objNoThanks.Get()) o->SetActive(false);
  // Must be reset before the popup can close: a flag left true by an earlier showing would make
  // OnClosed grant a revive for nothing.
  isRevive = false;
  timer = kCountdown;
  engine::Ref<PopupReborn> self(this);
  onClose.AddListener([self] {
    if (PopupReborn* popup = self.Get()) popup->OnClosed();
  });
  SetButtonsInteractable(true);
  PopupKit::Wire(btnReborn, this, &PopupReborn::OnVideo);
  PopupKit::Wire(btnGem, this, &PopupReborn::OnGem);
}

void PopupReborn::OnAnimationOpened() { StartTimer(); }

void PopupReborn::OnNoThanks() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
}

void PopupReborn::ShowTime() {
  // Resuming from 0 steps the timer to -1 before the loop ends; the display stays at 0.
  if (engine::Label* t = txtTime.Get()) t->SetText(timer <= 0 ? std::string("0") : std::to_string(timer));
}

// Starts from the current value of timer rather than resetting it, which is what lets a stopped
// countdown go on. From 5 it shows 5, 4, 3, 2, 1, 0 for a second each, so it closes about six
// seconds after it starts. The waits use real time, so the time scale does not stretch them.
engine::Routine PopupReborn::OnShowTimer() {
  ShowTime();
  co_await engine::WaitForSecondsRealtime{1.0f};
  while (true) {
    --timer;
    if (engine::UiAnimation* pop = animTimer.Get()) pop->Play("Tick");
    // The refusal button is hidden at 4 and appears from 3 on.
    if (engine::GameObject* o = objNoThanks.Get()) o->SetActive(timer < 4);
    ShowTime();
    co_await engine::WaitForSecondsRealtime{1.0f};
    // Tested after the wait, so the 0 stays up for its full second.
    if (timer <= 0) break;
  }
  if (engine::GameObject* o = objNoThanks.Get()) o->SetActive(false);
  Close();
}

void PopupReborn::StartTimer() {
  // Ends a running countdown first; two at once would both lower timer and the seconds would go
  // twice as fast.
  StopTimer();
  countdown_ = StartCoroutine(OnShowTimer());
}

void PopupReborn::StopTimer() {
  if (countdown_.IsRunning()) StopCoroutine(countdown_);
  countdown_ = {};
}

void PopupReborn::SetButtonsInteractable(bool value) {
  for (const engine::Ref<engine::Button>& b : {btnReborn, btnGem})
    if (engine::Button* button = b.Get()) button->SetInteractable(value);
}

void PopupReborn::OnVideo() {
  SetButtonsInteractable(false);
  AudioManager::Instance()->PlaySound("Button_Click");
  StopTimer();
  FirebaseAnalyticsManager::Instance()->videoAds(kLocation);
  engine::Ref<PopupReborn> self(this);
  AdsManager::Instance()->ShowRewardBasedVideo([self](bool watched) {
    PopupReborn* popup = self.Get();
    // The answer can come after the popup has gone or begun to close; it must then neither grant a
    // revive nor restart the countdown.
    if (popup == nullptr || popup->isClosing) return;
    if (watched) {
      if (engine::Button* b = popup->btnReborn.Get()) b->gameObject().SetActive(false);
      if (engine::Button* b = popup->btnGem.Get()) b->gameObject().SetActive(false);
      // Set before Close, because OnClosed chooses the outcome from it.
      popup->isRevive = true;
      popup->Close();
      return;
    }
    if (GameScene* scene = GameScene::instance())
      scene->OnShowWarning("Video ads is not ready yet.Please try again!", "Warning", {});
    // The countdown goes on at once here, without waiting for the warning to be dismissed.
    popup->SetButtonsInteractable(true);
    popup->StartTimer();
  });
}

void PopupReborn::OnGem() {
  AudioManager::Instance()->PlaySound("Button_Click");
  StopTimer();
  CurrentUser* user = CurrentUser::main();
  // A missing user counts as too poor. Exactly 50 gems is enough, 49 is not.
  if (user == nullptr || user->GetItem(ItemID::GEM) < kReviveGems) {
    engine::Ref<PopupReborn> self(this);
    const auto resume = [self] {
      PopupReborn* popup = self.Get();
      if (popup == nullptr || popup->isClosing) return;
      popup->SetButtonsInteractable(true);
      popup->StartTimer();
    };
    if (GameScene* scene = GameScene::instance()) {
      scene->OnShowWarning("Not enough Gem", "Warning", resume);
    } else {
      // With no scene there is no warning to hand the resume to, so it runs directly; otherwise
      // the countdown would stay stopped.
      resume();
    }
    return;
  }
  // Both offers disappear before the gems are taken, so a further tap cannot pay for the same
  // revive again.
  if (engine::Button* b = btnReborn.Get()) b->gameObject().SetActive(false);
  if (engine::Button* b = btnGem.Get()) b->gameObject().SetActive(false);
  (*user)[ItemID::GEM] -= kReviveGems;
  FirebaseAnalyticsManager::Instance()->spend_virtual_currency(ItemID::GEM, kReviveGems, kLocation);
  isRevive = true;
  Close();
}

void PopupReborn::OnClosed() {
  StopTimer();
  if (isRevive) {
    if (GameManager* level = GameManager::Existing()) level->OnRevise();
    return;
  }
  PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupGameLose, [](Popup* lose) {
    if (lose == nullptr) return;
    lose->onClose.AddListener([] {
      if (GameScene* scene = GameScene::instance()) scene->TopHide();
    });
    lose->onOpen.AddListener([] {
      if (GameScene* scene = GameScene::instance()) scene->TopShow();
    });
  });
}

}  // namespace game
