#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/item_scroller.hpp"
#include "ui/popup.hpp"
#include "ui/popup_kit.hpp"
#include "ui/shelf_item.hpp"

namespace game {

class HeroPreview;

// What the weapon and outfit screens share: the hero standing in what he wears, one page per
// catalogue group side by side on a strip that slides between them (arrows and page dots), each
// page a recycling list of its group's items, three to a row. A tap on an owned item wears it at
// once; a tap on a locked one goes to the screen's unlock rule. Tapping the worn item does nothing.
class PopupItemShelf : public Popup {
 public:
  // Size of the card: its top stays under the menu's top bar, which draws above the popups.
  static constexpr engine::Vector2 kCardSize{1000.0f, 1600.0f};
  static constexpr engine::Vector2 kCardOffset{0.0f, -70.0f};
  // Size of a page, canvas units.
  static constexpr float kPageWidth = 940.0f;
  static constexpr float kPageHeight = 700.0f;
  // Seconds of the slide from one page to the next.
  static constexpr float kPageSeconds = 0.5f;

  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnPrev;
  // The page title (the group's name).
  engine::Ref<engine::Label> txtTab;
  // The page dots, one per page.
  std::vector<engine::Ref<engine::Image>> toggle;
  // The strip of pages; its anchored X is pos[currentPanel] when it rests.
  engine::Ref<engine::RectTransform> content;
  std::vector<float> pos;
  std::vector<engine::Ref<ItemScroller>> pages;
  engine::Ref<HeroPreview> skeleton;
  // The page shown.
  int currentPanel = 0;

  // Opens on the page of the worn item with every page's list filled from the profile.
  void OnShow() override;
  // Puts the worn items on the level's hero and brings the banner back, then closes.
  void Close() override;
  // Slides to the next or the previous page.
  void OnNext();
  void OnPrev();
  // Arrows, dots and title for currentPanel.
  void OnRefreshUI();
  // Every page's lists and the preview, as the profile has them now.
  void OnRefresh();
  // Fills every page's list from the catalogue and the profile.
  void OpenPanelComplete();
  // A tap on `item`: nothing when it is worn; else the click, then Equip when owned or Unlock
  // when not, then OnRefresh.
  void Select(const ShelfItem& item);

  // The sound of the opening.
  virtual const char* OpenSound() const = 0;
  // Number of pages (catalogue groups shown).
  virtual int PageCount() const = 0;
  // Title of page `page`.
  virtual std::string PageName(int page) const = 0;
  // The items of page `page`, in catalogue order.
  virtual std::vector<ShelfItem> ItemsOf(int page) const = 0;
  // The page of the worn item.
  virtual int EquippedPage() const = 0;
  // The worn item.
  virtual ItemID Equipped() const = 0;
  // Whether the profile owns `id`.
  virtual bool IsOwned(ItemID id) const = 0;
  // The text a locked item that is not sold shows in its cell.
  virtual std::string LockedText(const ShelfItem& item) const;
  // Wears an owned item.
  virtual void Equip(const ShelfItem& item) = 0;
  // The screen's rule for a locked item (buy it, or say how it is earned).
  virtual void Unlock(const ShelfItem& item) = 0;
  // Dresses the preview and writes the panel beside it, for the worn items.
  virtual void OnRefreshStatistics();

 protected:
  // Builds the parts every shelf has into `shell` for `popup`: close button, preview, page header
  // and `pageCount` pages. The preview stands in the card's upper left; the panel beside it is the
  // screen's own.
  static void BuildShelf(PopupItemShelf& popup, const PopupKit::Shell& shell, int pageCount);
  // Slides the strip to currentPanel over `seconds` (0: at once).
  void MoveToPanel(float seconds);
};

}  // namespace game
