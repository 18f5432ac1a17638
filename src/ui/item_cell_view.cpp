/*
 * Builds one shelf slot from nested rects and repaints it from the screen's state. Build makes the
 * parts once, including ones that exclude each other; SetData then ties the slot to an item and a
 * row, and OnRefreshUI decides which parts show. The screen is not stored but looked up through
 * the row and its scroller at each refresh and tap, so a slot with a broken chain keeps its last
 * look and ignores taps. The item is a borrowed pointer into the scroller's list.
 */
#include "ui/item_cell_view.hpp"

#include <string>

#include "engine/ui/rect_transform.hpp"
#include "ui/item_cell_view_row.hpp"
#include "ui/item_icon.hpp"
#include "ui/item_scroller.hpp"
#include "ui/popup_item_shelf.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr engine::Color kShelfIconDim = engine::Color{0.42f, 0.44f, 0.52f, 1.0f};
constexpr engine::Color kShelfBandGreen = engine::Color::FromHex(0x4CC36B);

// Gives null as soon as one link from row to scroller to popup is missing, so callers need to test
// only the result.
PopupItemShelf* ShelfOfRow(const engine::Ref<ItemCellViewRow>& row) {
  const ItemCellViewRow* r = row.Get();
  const ItemScroller* scroll = r != nullptr ? r->scroll.Get() : nullptr;
  return scroll != nullptr ? scroll->popupParent.Get() : nullptr;
}

// A padlock: a dark disc with a gold body and shackle.
engine::GameObject* MakeShelfLock(engine::Transform& parent, engine::Vector2 at) {
  engine::RectTransform* disc = PopupKit::MakeRect(parent, "ObjLock", {64, 64}, at);
  auto* back = disc->gameObject().AddComponent<engine::Image>();
  back->SetShape(engine::Image::Shape::Ellipse);
  back->SetColor(PopupKit::kInk.WithAlpha(0.85f));
  back->SetRaycastTarget(false);
  auto* shackle = PopupKit::MakeRect(disc->transform(), "Shackle", {26, 30}, {0, 8})->gameObject().AddComponent<engine::Image>();
  shackle->SetShape(engine::Image::Shape::Ellipse);
  // Zero alpha empties the ellipse, leaving its gold outline as a ring. The ring spans heights -7
  // to 23 and the body -20 to 4, so the two overlap and read as one padlock.
  shackle->SetColor(engine::Color::FromHex(0x000000, 0.0f));
  shackle->SetOutline(PopupKit::kGold, 5);
  shackle->SetRaycastTarget(false);
  auto* body = PopupKit::MakeRect(disc->transform(), "Body", {34, 24}, {0, -8})->gameObject().AddComponent<engine::Image>();
  body->SetColor(PopupKit::kGold);
  body->SetCornerRadius(5);
  body->SetRaycastTarget(false);
  return &disc->gameObject();
}

}  // namespace

ItemCellView* ItemCellView::Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at) {
  engine::RectTransform* slot = PopupKit::MakeRect(parent, "ItemCell", size, at);
  auto* cell = slot->gameObject().AddComponent<ItemCellView>();
  engine::RectTransform* tile = PopupKit::MakeRect(slot->transform(), "Container", size, {0, 0});
  cell->container = &tile->gameObject();
  auto* bg = tile->gameObject().AddComponent<engine::Image>();
  bg->SetColor(kNoSelect);
  bg->SetCornerRadius(26);
  bg->SetOutline(engine::Color::FromHex(0x3B4680), 4);
  cell->bg = bg;
  // No listener is added here: ItemCellViewRow::Build connects the button to OnSelect.
  cell->btnSelect = tile->gameObject().AddComponent<engine::Button>();
  engine::Transform& t = tile->transform();
  const float h = size.y;
  cell->icon = PopupKit::MakeIcon(t, "Icon", ItemID::None, {size.x - 70.0f, h * 0.46f}, {0, h * 0.17f});
  cell->txtName = PopupKit::MakeLabel(t, "TxtName", "", {size.x - 24.0f, 46}, {0, -h * 0.16f}, 34);
  cell->txtName->SetOutline(PopupKit::kInk);

  // Centre of the bottom strip, 36 units above the tile's lower edge: a height of 236 gives -118 +
  // 36 = -82. The band, the price row and the earning text share this place because OnRefreshUI
  // shows at most one of them.
  const float low = -h * 0.5f + 36.0f;
  engine::RectTransform* band = PopupKit::MakeRect(t, "ObjEquipped", {size.x - 60.0f, 48}, {0, low});
  auto* bandImage = band->gameObject().AddComponent<engine::Image>();
  bandImage->SetColor(kShelfBandGreen);
  bandImage->SetCornerRadius(24);
  bandImage->SetRaycastTarget(false);
  PopupKit::MakeLabel(band->transform(), "Caption", "EQUIPPED", {size.x - 80.0f, 40}, {0, 2}, 30)
      ->SetOutline(engine::Color::FromHex(0x1E5A32));
  cell->objEquipped = &band->gameObject();

  engine::RectTransform* price = PopupKit::MakeRect(t, "ObjPrice", {size.x - 40.0f, 52}, {0, low});
  cell->objPrice = &price->gameObject();
  cell->imgPrice = PopupKit::MakeIcon(price->transform(), "ImgPrice", ItemID::COIN, {50, 50}, {-70, 0});
  cell->txtPrice = PopupKit::MakeLabel(price->transform(), "TxtPrice", "0", {150, 50}, {30, 2}, 38, PopupKit::kGold);
  cell->txtPrice->SetOutline(PopupKit::kInk);
  cell->txtLocked = PopupKit::MakeLabel(t, "TxtLocked", "", {size.x - 30.0f, 44}, {0, low}, 28, PopupKit::kMuted);
  cell->objLock = MakeShelfLock(t, {size.x * 0.5f - 42.0f, h * 0.5f - 42.0f});
  return cell;
}

// The row is stored first because OnRefreshUI finds the screen through it. A null item hides the
// container and stays in the field, which makes later refreshes and taps return early.
void ItemCellView::SetData(const ShelfItem* data, ItemCellViewRow& row) {
  cellviewParrent = &row;
  item = data;
  if (engine::GameObject* box = container.Get()) box->SetActive(data != nullptr);
  if (data == nullptr) return;
  if (ItemIcon* picture = icon.Get()) picture->SetItem(data->id);
  if (engine::Label* name = txtName.Get()) name->SetText(data->name);
  OnRefreshUI();
}

void ItemCellView::OnRefreshUI() {
  const PopupItemShelf* shelf = ShelfOfRow(cellviewParrent);
  if (item == nullptr || shelf == nullptr) return;
  const bool worn = item->id == shelf->Equipped();
  // The worn item counts as owned whatever IsOwned answers, so it can't show a padlock or a price.
  const bool owned = worn || shelf->IsOwned(item->id);
  // The kind of price decides this, not the amount: a locked item with a currency price shows the
  // price row, and one without shows LockedText.
  const bool sold = IsCurrency(item->priceItem);
  if (engine::Image* tile = bg.Get()) tile->SetColor(worn ? kSelect : owned ? kNoSelect : kLocked);
  if (ItemIcon* picture = icon.Get()) picture->SetColor(owned ? engine::Color::White() : kShelfIconDim);
  if (engine::GameObject* band = objEquipped.Get()) band->SetActive(worn);
  if (engine::GameObject* lock = objLock.Get()) lock->SetActive(!owned);
  if (engine::GameObject* row = objPrice.Get()) row->SetActive(!owned && sold);
  if (!owned && sold) {
    if (ItemIcon* currency = imgPrice.Get()) currency->SetItem(item->priceItem);
    if (engine::Label* amount = txtPrice.Get()) amount->SetText(std::to_string(item->price));
  }
  if (engine::Label* how = txtLocked.Get()) {
    how->gameObject().SetActive(!owned && !sold);
    if (!owned && !sold) how->SetText(shelf->LockedText(*item));
  }
}

// Changes nothing in the slot itself; a new state appears at the next OnRefreshUI or SetData.
void ItemCellView::OnSelect() {
  PopupItemShelf* shelf = ShelfOfRow(cellviewParrent);
  if (item == nullptr || shelf == nullptr) return;
  // Copied: the tap may reload the page whose list holds the item.
  const ShelfItem picked = *item;
  shelf->Select(picked);
}

}  // namespace game
