/*
 * Builds the card of a paged item screen and keeps its arrows, dots, title, strip and preview in
 * step with currentPanel and the profile. BuildShelf has to run first: it fills toggle, pos and
 * pages in the same page order, so one index serves all three. OnShow then picks the page, loads
 * the lists and places the strip. Paging changes currentPanel before OnRefreshUI and MoveToPanel
 * read it, while a tap on an item goes through Select to the derived screen's Equip or Unlock.
 */
#include "ui/popup_item_shelf.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "actors/player.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "profile/current_user.hpp"
#include "services/ads_manager.hpp"
#include "ui/hero_preview.hpp"

namespace game {

namespace {

constexpr engine::Color kShelfDotOn = engine::Color::FromHex(0xF2B630);
constexpr engine::Color kShelfDotOff = engine::Color::FromHex(0x4A5384);
constexpr engine::Color kShelfGroove = engine::Color::FromHex(0x121831);

engine::Image* ShelfPanel(engine::Transform& parent, const std::string& name, engine::Vector2 size, engine::Vector2 at) {
  auto* panel = PopupKit::MakeRect(parent, name, size, at)->gameObject().AddComponent<engine::Image>();
  panel->SetColor(kShelfGroove);
  panel->SetCornerRadius(24);
  return panel;
}

}  // namespace

// Appends to toggle, pos and pages without clearing them, so it must run once per popup; a second
// run would leave entries for two sets of pages.
void PopupItemShelf::BuildShelf(PopupItemShelf& popup, const PopupKit::Shell& shell, int pageCount) {
  popup.root = &shell.card->gameObject();
  engine::Transform& card = shell.card->transform();
  popup.btnClose = PopupKit::MakeCloseButton(*shell.card);

  engine::Image* stage = ShelfPanel(card, "PreviewPanel", {420, 500}, {-255, 370});
  stage->SetGradientTop(engine::Color::FromHex(0x2C3563));
  popup.skeleton = HeroPreview::Build(stage->transform(), {400, 470}, {0, 0}, 250.0f);
  if (auto* rect = popup.skeleton->gameObject().GetComponent<engine::RectTransform>()) rect->SetPivot({0.5f, 0.5f});

  popup.btnPrev = PopupKit::MakeButton(card, "BtnPrev", "<", PopupKit::Tone::Blue, {140, 140}, {-400, 30});
  popup.btnNext = PopupKit::MakeButton(card, "BtnNext", ">", PopupKit::Tone::Blue, {140, 140}, {400, 30});
  popup.txtTab = PopupKit::MakeLabel(card, "TxtTab", "", {580, 90}, {0, 36}, 58, PopupKit::kGold);
  popup.txtTab->SetOutline(PopupKit::kInk);
  const float dotGap = 46.0f;
  for (int i = 0; i < pageCount; ++i) {
    // Centres the row of dots on the card: three pages give -46, 0 and 46, two pages give -23 and
    // 23.
    const float x = (static_cast<float>(i) - static_cast<float>(pageCount - 1) * 0.5f) * dotGap;
    auto* dot = PopupKit::MakeRect(card, "Toggle" + std::to_string(i), {26, 26}, {x, -58})
                    ->gameObject()
                    .AddComponent<engine::Image>();
    dot->SetShape(engine::Image::Shape::Ellipse);
    dot->SetColor(kShelfDotOff);
    popup.toggle.emplace_back(dot);
  }

  engine::Image* viewport = ShelfPanel(card, "Pages", {kPageWidth, kPageHeight}, {0, -440});
  viewport->gameObject().AddComponent<engine::RectClip>();
  engine::RectTransform* strip = PopupKit::MakeRect(viewport->transform(), "Content",
                                                    {kPageWidth * static_cast<float>(pageCount), kPageHeight}, {});
  // With anchor and pivot both on the viewport's left edge, the strip's anchored X is simply minus
  // the offset of the page in view: 0 shows page 0, -940 shows page 1.
  strip->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  strip->SetPivot({0.0f, 0.5f});
  popup.content = strip;
  for (int i = 0; i < pageCount; ++i) {
    popup.pos.push_back(-kPageWidth * static_cast<float>(i));
    engine::RectTransform* page = PopupKit::MakeRect(strip->transform(), "Page" + std::to_string(i),
                                                     {kPageWidth, kPageHeight}, {kPageWidth * static_cast<float>(i), 0});
    page->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    page->SetPivot({0.0f, 0.5f});
    auto* list = page->gameObject().AddComponent<engine::ScrollListView>();
    list->SetOrientation(engine::ScrollListView::Orientation::Vertical);
    list->SetPadding(engine::UiPadding::All(14.0f));
    auto* scroller = page->gameObject().AddComponent<ItemScroller>();
    // The group, the list and the owning popup are all set here, ahead of the first OnLoadData,
    // which OnShow triggers.
    scroller->groupID = i;
    scroller->scroller = list;
    scroller->popupParent = &popup;
    popup.pages.emplace_back(scroller);
  }
}

void PopupItemShelf::OnShow() {
  AdsManager::Instance()->OnHideBanner();
  Popup::OnShow();
  AudioManager::Instance()->PlaySound(OpenSound());
  PopupKit::WireClose(btnClose, this);
  PopupKit::Wire(btnNext, this, &PopupItemShelf::OnNext);
  PopupKit::Wire(btnPrev, this, &PopupItemShelf::OnPrev);
  // An equipped page outside the range falls back to the nearest valid one. The inner max keeps
  // the upper bound at 0 when there are no pages, since std::clamp needs its bounds in order.
  currentPanel = std::clamp(EquippedPage(), 0, std::max(PageCount() - 1, 0));
  OpenPanelComplete();
  OnRefreshStatistics();
  // Zero seconds puts the strip in place at once, so the popup opens on the page instead of
  // sliding to it.
  MoveToPanel(0.0f);
  OnRefreshUI();
}

void PopupItemShelf::Close() {
  // Either the manager or the hero may be null; the close then skips the refresh but still
  // restores the banner and runs the base close.
  if (GameManager* level = GameManager::Existing())
    if (Player* hero = level->player.Get()) {
      hero->RefreshOutfit();
      hero->RefreshWeapon();
    }
  AdsManager::Instance()->OnShowBanner();
  Popup::Close();
}

void PopupItemShelf::OpenPanelComplete() {
  for (const engine::Ref<ItemScroller>& page : pages)
    if (ItemScroller* p = page.Get()) p->OnLoadData();
}

void PopupItemShelf::OnRefreshUI() {
  // The size is made signed before the subtraction, so an empty shelf gives -1 and hides both
  // arrows instead of wrapping to a huge number.
  const int last = static_cast<int>(pages.size()) - 1;
  if (engine::Button* next = btnNext.Get()) next->gameObject().SetActive(currentPanel < last);
  if (engine::Button* prev = btnPrev.Get()) prev->gameObject().SetActive(currentPanel > 0);
  for (std::size_t i = 0; i < toggle.size(); ++i)
    if (engine::Image* dot = toggle[i].Get()) dot->SetColor(static_cast<int>(i) == currentPanel ? kShelfDotOn : kShelfDotOff);
  if (engine::Label* title = txtTab.Get()) title->SetText(PageName(currentPanel));
}

void PopupItemShelf::OnNext() {
  if (currentPanel + 1 >= static_cast<int>(pages.size())) return;
  AudioManager::Instance()->PlaySound("Button_Click");
  // Must change before the two calls below, as both read currentPanel to choose the title, the
  // dots and the target X.
  ++currentPanel;
  OnRefreshUI();
  MoveToPanel(kPageSeconds);
}

void PopupItemShelf::OnPrev() {
  if (currentPanel <= 0) return;
  AudioManager::Instance()->PlaySound("Button_Click");
  --currentPanel;
  OnRefreshUI();
  MoveToPanel(kPageSeconds);
}

// Does nothing without a strip or when currentPanel has no entry in pos, which also covers a shelf
// with no pages.
void PopupItemShelf::MoveToPanel(float seconds) {
  engine::RectTransform* strip = content.Get();
  if (strip == nullptr || currentPanel < 0 || currentPanel >= static_cast<int>(pos.size())) return;
  const float x = pos[static_cast<std::size_t>(currentPanel)];
  // A slide still running would go on writing X against the new one. The new slide starts from
  // wherever the strip stands, so quick taps on the arrows turn it smoothly.
  engine::Tweens::Kill(strip->gameObject());
  if (seconds <= 0.0f) {
    strip->SetAnchoredPosition({x, strip->anchoredPosition().y});
    return;
  }
  // The tween's callbacks run on later frames, when the strip may already be destroyed, so they
  // hold a checked Ref and not the raw pointer.
  engine::Ref<engine::RectTransform> ref(strip);
  engine::Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                     [ref](float at) {
                       // Whole units, so the tiles' edges stay crisp while the strip slides.
                       if (engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition({std::round(at), r->anchoredPosition().y});
                     },
                     x, seconds)
      .SetUpdate(true)
      .SetTarget(strip->gameObject());
}

void PopupItemShelf::OnRefresh() {
  for (const engine::Ref<ItemScroller>& page : pages)
    if (ItemScroller* p = page.Get(); p != nullptr && p->scroller) p->scroller->RefreshActiveCellViews();
  OnRefreshStatistics();
}

void PopupItemShelf::Select(const ShelfItem& item) {
  if (item.id == Equipped()) return;
  AudioManager::Instance()->PlaySound("Button_Click");
  if (IsOwned(item.id)) {
    Equip(item);
  } else {
    Unlock(item);
  }
  // Runs after either branch, so the cells and the preview show whatever Equip or Unlock has
  // changed in the profile by then.
  OnRefresh();
}

std::string PopupItemShelf::LockedText(const ShelfItem&) const { return "Locked"; }

// Without a current user the preview keeps the look it already has.
void PopupItemShelf::OnRefreshStatistics() {
  const CurrentUser* user = CurrentUser::main();
  if (HeroPreview* preview = skeleton.Get(); preview != nullptr && user != nullptr)
    preview->Dress(user->outfit, user->weapon);
}

}  // namespace game
