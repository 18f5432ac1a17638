/*
 * Scrolls a long run of cells while keeping objects only for the indices in view. ReloadData turns
 * the data source's sizes into a table of start positions, and RefreshCells searches that table
 * for the visible range, pools what left it and asks the source for what came in. Update only
 * moves scroll_, by the pointer or by a glide, and LateUpdate then brings content and cells in
 * line with it. A drag, a tween and free velocity all write scroll_, so whichever starts has to
 * cancel the others.
 */
#include "engine/ui/scroll_list_view.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_input.hpp"

namespace engine {

namespace {
// Under this speed (canvas units per second) a glide has stopped.
constexpr float kRestSpeed = 1.0f;
// How quickly the drag velocity follows the pointer: the share of the new speed taken per second.
constexpr float kVelocityFollow = 10.0f;

// The first index in [from, count) for which `passed` is false, where `passed` holds for a
// leading run of the indices and then never again.
template <class Passed>
int FirstIndexNotPassed(int from, int count, Passed&& passed) {
  // Indices from `from` up to lo have passed and those at hi or beyond have not, so the loop
  // closes in on the border. When all pass, the result is count, which is not a valid index.
  int lo = from;
  int hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (passed(static_cast<std::size_t>(mid))) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}
}  // namespace

// Returns true when the caller must leave its state untouched. Only the first refusal of a list is
// logged, because refused_ is never reset and a bad value may come every frame.
bool ScrollListView::Refuse(float value, const char* what) {
  if (std::isfinite(value)) return false;
  if (!refused_) spdlog::warn("ScrollListView on {}: {} {} refused", gameObject().name(), what, value);
  refused_ = true;
  return true;
}

void ScrollListView::SetSpacing(float spacing) {
  if (!Refuse(spacing, "spacing")) spacing_ = spacing;
}

void ScrollListView::SetDecelerationRate(float rate) {
  // At 1 the glide never slows, at 0 it stops at the first step; above 1 it would speed up.
  if (!Refuse(rate, "deceleration rate")) decelerationRate_ = std::clamp(rate, 0.0f, 1.0f);
}

void ScrollListView::SetSnapVelocityThreshold(float unitsPerSecond) {
  if (!Refuse(unitsPerSecond, "snap velocity threshold")) snapThreshold_ = std::max(0.0f, unitsPerSecond);
}

void ScrollListView::SetSnapTween(float seconds, Ease ease) {
  if (Refuse(seconds, "snap seconds")) return;
  snapSeconds_ = std::max(0.0f, seconds);
  snapEase_ = ease;
}

void ScrollListView::SetAlignment(float viewportFraction, float cellFraction) {
  // Both values are checked before either is stored, so a refused call cannot leave half a new
  // alignment.
  if (Refuse(viewportFraction, "alignment") || Refuse(cellFraction, "alignment")) return;
  alignViewport_ = viewportFraction;
  alignCell_ = cellFraction;
}

void ScrollListView::Awake() { EnsureContent(); }

// Does its work once and is called from each entry that needs the content, so ReloadData or a jump
// also works before Awake has run.
void ScrollListView::EnsureContent() {
  if (content_ != nullptr) return;
  viewport_ = GetComponent<RectTransform>();
  if (viewport_ == nullptr) viewport_ = gameObject().AddComponent<RectTransform>();
  if (GetComponent<RectClip>() == nullptr) gameObject().AddComponent<RectClip>();
  content_ = GameObject::Create("Content", &transform())->AddComponent<RectTransform>();
  PlaceContent();
}

Transform& ScrollListView::ContentTransform() {
  EnsureContent();
  return content_->transform();
}

float ScrollListView::viewportSize() const {
  if (viewport_ == nullptr) return 0.0f;
  const UiRect r = viewport_->rect();
  return orientation_ == Orientation::Horizontal ? r.Width() : r.Height();
}

float ScrollListView::maxScrollPosition() const { return std::max(0.0f, contentSize_ - viewportSize()); }

float ScrollListView::Clamp(float position) const { return std::clamp(position, 0.0f, maxScrollPosition()); }

ScrollListCell* ScrollListView::TakeFromPool(int kind) {
  // The newest pooled cell is tried first, and destroyed cells or those about to be destroyed are
  // passed over.
  for (auto it = pool_.rbegin(); it != pool_.rend(); ++it) {
    ScrollListCell* cell = it->Get();
    if (cell == nullptr || cell->destroyRequested() || cell->cellKind != kind) continue;
    // A reverse iterator's base() points one element past it, so the step forward is needed to
    // erase this very cell.
    pool_.erase(std::next(it).base());
    cell->gameObject().SetActive(true);
    return cell;
  }
  return nullptr;
}

// The caller must also take the cell out of active_, or it would be listed as shown and pooled at
// once. The index is reset so that lookups no longer match it.
void ScrollListView::Recycle(ScrollListCell& cell) {
  cell.dataIndex_ = -1;
  cell.gameObject().SetActive(false);
  pool_.emplace_back(&cell);
}

// Shown cells are pooled first, so RefreshCells has to ask the source for every visible index
// again, even one that was already on screen.
void ScrollListView::ReloadData() {
  EnsureContent();
  for (const Ref<ScrollListCell>& ref : active_)
    if (ScrollListCell* cell = ref.Get(); cell != nullptr && !cell->destroyRequested()) Recycle(*cell);
  active_.clear();
  const int count = dataSource_ != nullptr ? std::max(0, dataSource_->GetNumberOfCells(*this)) : 0;
  starts_.resize(static_cast<std::size_t>(count));
  sizes_.resize(static_cast<std::size_t>(count));
  const bool horizontal = orientation_ == Orientation::Horizontal;
  float at = horizontal ? padding_.left : padding_.top;
  for (int i = 0; i < count; ++i) {
    const float asked = dataSource_->GetCellViewSize(*this, i);
    // A non-finite size would spread through `at` into every later start, so it counts as 0.
    const float size = std::isfinite(asked) ? std::max(0.0f, asked) : 0.0f;
    starts_[static_cast<std::size_t>(i)] = at;
    sizes_[static_cast<std::size_t>(i)] = size;
    // Spacing goes only between cells. Sizes 100, 50, 100 with spacing 10 and padding 5 at both
    // ends give starts 5, 115, 175 and a content size of 280.
    at += size + (i + 1 < count ? spacing_ : 0.0f);
  }
  contentSize_ = at + (horizontal ? padding_.right : padding_.bottom);
  scroll_ = Clamp(scroll_);
  // A running glide may aim past the new end; with its target pulled in, it eases to the limit
  // instead of hitting it partway.
  if (tweening_) glideTo_ = Clamp(glideTo_);
  RefreshCells();
}

// Sizes are not read again here, so a cell whose length changed needs ReloadData.
void ScrollListView::RefreshActiveCellViews() {
  for (const Ref<ScrollListCell>& ref : active_)
    if (ScrollListCell* cell = ref.Get()) cell->RefreshCellView();
}

float ScrollListView::ScrollPositionForDataIndex(int dataIndex) const {
  if (sizes_.empty()) return 0.0f;
  const auto i = static_cast<std::size_t>(std::clamp(dataIndex, 0, numberOfCells() - 1));
  // With both alignments 0.5, a viewport of 400 and a cell of 100 starting at 1000, this is 1000 +
  // 50 - 200 = 850. Cells near either end may miss the alignment point because of the clamp.
  return Clamp(starts_[i] + alignCell_ * sizes_[i] - alignViewport_ * viewportSize());
}

void ScrollListView::JumpToDataIndex(int dataIndex, float tweenSeconds, Ease ease) {
  if (sizes_.empty() || Refuse(tweenSeconds, "jump seconds")) return;
  dragging_ = false;
  wantSnap_ = false;
  velocity_ = 0.0f;
  // The index -1 marks a glide that is not a snap, so onSnapped stays silent.
  StartGlideTo(ScrollPositionForDataIndex(dataIndex), tweenSeconds, ease, -1);
}

void ScrollListView::SetScrollPosition(float position) {
  if (Refuse(position, "scroll position")) return;
  scroll_ = Clamp(position);
  velocity_ = 0.0f;
  tweening_ = false;
  wantSnap_ = false;
  // Refreshing at once lets the caller look up cells at the new position straight after this call.
  RefreshCells();
}

void ScrollListView::SetVelocity(float unitsPerSecond) {
  if (Refuse(unitsPerSecond, "velocity")) return;
  velocity_ = unitsPerSecond;
  tweening_ = false;
  wantSnap_ = snapping_;
}

ScrollListCell* ScrollListView::GetCellViewAtDataIndex(int dataIndex) const {
  for (const Ref<ScrollListCell>& ref : active_) {
    ScrollListCell* cell = ref.Get();
    if (cell != nullptr && cell->dataIndex_ == dataIndex) return cell;
  }
  return nullptr;
}

void ScrollListView::StartGlideTo(float target, float seconds, Ease ease, int snapIndex) {
  // Handling zero seconds here also keeps Glide from dividing by a zero duration. The event comes
  // last, when position and cells are already settled.
  if (seconds <= 0.0f) {
    tweening_ = false;
    scroll_ = Clamp(target);
    RefreshCells();
    if (snapIndex >= 0) onSnapped.Invoke(snapIndex);
    return;
  }
  tweening_ = true;
  glideFrom_ = scroll_;
  glideTo_ = target;
  glideSeconds_ = seconds;
  glideElapsed_ = 0.0f;
  glideEase_ = ease;
  glideSnapIndex_ = snapIndex;
}

void ScrollListView::StartSnap() {
  if (sizes_.empty()) return;
  // The cell whose alignment point lies nearest the viewport's; those points grow with the index.
  const float watch = scroll_ + alignViewport_ * viewportSize();
  auto point = [this](std::size_t i) { return starts_[i] + alignCell_ * sizes_[i]; };
  // With alignment 0, points 0, 110, 220 and scroll 150, lo is 2; 110 is 40 away and 220 is 70
  // away, so cell 1 wins.
  const int lo = FirstIndexNotPassed(0, numberOfCells(), [&](std::size_t i) { return point(i) < watch; });
  int nearest = std::min(lo, numberOfCells() - 1);
  const auto k = static_cast<std::size_t>(lo);
  // The test for lo at the end comes first so that point(k) is not read past the table. A tie goes
  // to the earlier cell.
  if (lo > 0 && (lo == numberOfCells() || watch - point(k - 1) <= point(k) - watch)) nearest = lo - 1;
  StartGlideTo(ScrollPositionForDataIndex(nearest), snapSeconds_, snapEase_, nearest);
}

bool ScrollListView::PointerAlongAxis(float& out) const {
  if (viewport_ == nullptr) return false;
  const std::optional<Vector2> local = viewport_->ScreenToLocalPoint(UiInput::PointerPosition());
  if (!local) return false;
  // Local y points up while a vertical list runs down, hence the sign. Using local units makes a
  // drag follow the pointer under any canvas scale.
  out = orientation_ == Orientation::Horizontal ? local->x : -local->y;
  return true;
}

bool ScrollListView::PointerStartsDrag() const {
  const Vector2 pixel = UiInput::PointerPosition();
  if (viewport_ == nullptr || !viewport_->ContainsScreenPoint(pixel)) return false;
  // Something drawn over the list (a popup, another canvas) takes the press instead.
  const UiGraphic* hit = UiInput::Raycast(pixel);
  // Bare viewport with no graphic under the pointer can still be dragged.
  if (hit == nullptr) return true;
  // Climbing from the hit graphic lets a press on something inside a cell start a drag too.
  for (const Transform* t = &hit->transform(); t != nullptr; t = t->parent())
    if (t == &transform()) return true;
  return false;
}

void ScrollListView::HandlePointer(float dt) {
  // PointerAlongAxis comes last because it writes dragLast_, the base for the first movement.
  if (!dragging_ && UiInput::PointerDown() && PointerStartsDrag() && PointerAlongAxis(dragLast_)) {
    dragging_ = true;
    velocity_ = 0.0f;
    tweening_ = false;
    wantSnap_ = false;
  }
  if (!dragging_) return;
  float at = dragLast_;
  if (PointerAlongAxis(at)) {
    const float before = scroll_;
    // The content follows the pointer, so scroll runs against it: a move from 300 to 280 along the
    // axis scrolls 20 further.
    scroll_ = Clamp(scroll_ - (at - dragLast_));
    dragLast_ = at;
    // The velocity follows what the content really did, so pushing against an end builds none.
    if (dt > 0.0f) {
      // Blending smooths uneven pointer steps. For 20 units in 0.02 s the speed is 1000 and the
      // share 0.2, so a velocity of 0 becomes 200.
      const float follow = std::min(1.0f, dt * kVelocityFollow);
      velocity_ += ((scroll_ - before) / dt - velocity_) * follow;
    }
  }
  // Checking for a pointer no longer held ends the drag even if no PointerUp was seen.
  if (UiInput::PointerUp() || !UiInput::PointerHeld()) {
    dragging_ = false;
    if (!inertia_) velocity_ = 0.0f;
    wantSnap_ = snapping_;
  }
}

void ScrollListView::Glide(float dt) {
  if (tweening_) {
    glideElapsed_ += dt;
    const float t = std::min(1.0f, glideElapsed_ / glideSeconds_);
    scroll_ = Clamp(glideFrom_ + (glideTo_ - glideFrom_) * EaseValue(glideEase_, t));
    if (t < 1.0f) return;
    tweening_ = false;
    // Lands exactly on the target, whatever rounding the eased value carries.
    scroll_ = Clamp(glideTo_);
    // State is cleared before the event, so a listener can start a new jump without having it
    // overwritten here.
    const int snapped = std::exchange(glideSnapIndex_, -1);
    if (snapped >= 0) onSnapped.Invoke(snapped);
    return;
  }
  if (velocity_ != 0.0f) {
    // The power makes slowing independent of frame rate: at 0.135, two steps of 0.5 s keep about
    // 0.367 each, together 0.135.
    velocity_ *= std::pow(decelerationRate_, dt);
    if (std::fabs(velocity_) < kRestSpeed) velocity_ = 0.0f;
    const float wanted = scroll_ + velocity_ * dt;
    scroll_ = Clamp(wanted);
    if (scroll_ != wanted) velocity_ = 0.0f;  // ran into an end
  }
  if (wantSnap_ && std::fabs(velocity_) < snapThreshold_) {
    // Cleared first, so each release leads to one snap.
    wantSnap_ = false;
    velocity_ = 0.0f;
    StartSnap();
  }
}

void ScrollListView::Update() {
  const FrameSectionScope measured(FrameSection::Ui);
  const float dt = Time::unscaledDeltaTime();
  HandlePointer(dt);
  // A drag released in HandlePointer starts to glide in the same frame.
  if (!dragging_) Glide(dt);
}

// The refresh runs even when scroll_ has not moved, so a resized viewport or a destroyed cell is
// picked up as well.
void ScrollListView::LateUpdate() {
  const FrameSectionScope measured(FrameSection::Ui);
  // A resized viewport can leave the position past the new end.
  if (viewportSize() != laidViewport_) scroll_ = Clamp(scroll_);
  RefreshCells();
}

// Only the drag is dropped; velocity_ and a running tween keep their values.
void ScrollListView::OnDisable() { dragging_ = false; }

// Anchors and pivot sit on the start edge, so a new contentSize_ extends the far end only.
// Scrolling moves the content left, or up for a vertical list.
void ScrollListView::PlaceContent() {
  if (content_ == nullptr) return;
  if (orientation_ == Orientation::Horizontal) {
    content_->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content_->SetPivot({0.0f, 0.5f});
    content_->SetSizeDelta({contentSize_, 0.0f});
    content_->SetAnchoredPosition({-scroll_, 0.0f});
  } else {
    content_->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content_->SetPivot({0.5f, 1.0f});
    content_->SetSizeDelta({0.0f, contentSize_});
    content_->SetAnchoredPosition({0.0f, scroll_});
  }
}

// The cell's dataIndex_ must be a valid index into the size table.
void ScrollListView::PlaceCell(ScrollListCell& cell) const {
  auto* rect = cell.GetComponent<RectTransform>();
  if (rect == nullptr) rect = cell.gameObject().AddComponent<RectTransform>();
  const auto i = static_cast<std::size_t>(cell.dataIndex_);
  if (orientation_ == Orientation::Horizontal) {
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    rect->SetPivot({0.0f, 0.5f});
    rect->SetSizeDelta({sizes_[i], -(padding_.top + padding_.bottom)});
    // The pivot is mid-height, so uneven padding shifts the cell by half the difference: top 10
    // and bottom 30 shrink it by 40 and raise it by 10.
    rect->SetAnchoredPosition({starts_[i], 0.5f * (padding_.bottom - padding_.top)});
  } else {
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({-(padding_.left + padding_.right), sizes_[i]});
    rect->SetAnchoredPosition({0.5f * (padding_.left - padding_.right), -starts_[i]});
  }
}

void ScrollListView::RefreshCells() {
  EnsureContent();
  const float window = viewportSize();
  laidViewport_ = window;
  PlaceContent();
  const int count = numberOfCells();
  // Cells in view overlap [scroll, scroll + window); starts and ends both grow with the index.
  const int first = FirstIndexNotPassed(0, count, [this](std::size_t i) { return starts_[i] + sizes_[i] <= scroll_; });
  // With cells of 100 laid end to end, scroll 150 and a window of 200, first is 1 and end is 4, so
  // cells 1 to 3 show. An empty viewport shows none.
  const int end = window <= 0.0f
                      ? first
                      : FirstIndexNotPassed(first, count, [&](std::size_t i) { return starts_[i] < scroll_ + window; });

  // Keep the cells still in view (they stay in data order), pool the rest.
  kept_.clear();
  for (const Ref<ScrollListCell>& ref : active_) {
    ScrollListCell* cell = ref.Get();
    if (cell == nullptr || cell->destroyRequested()) continue;
    if (cell->dataIndex_ >= first && cell->dataIndex_ < end) {
      kept_.push_back(ref);
    } else {
      // Pooling happens before the source is asked below, so a cell that just left can serve an
      // index that comes in during the same pass.
      Recycle(*cell);
    }
  }
  active_.clear();
  std::size_t next = 0;
  for (int i = first; i < end; ++i) {
    // kept_ is in index order, so one cursor is enough; a gap left by a destroyed cell falls
    // through to the data source.
    if (next < kept_.size() && kept_[next]->dataIndex_ == i) {
      active_.push_back(kept_[next++]);
      continue;
    }
    ScrollListCell* cell = dataSource_ != nullptr ? dataSource_->GetCellView(*this, i) : nullptr;
    if (cell == nullptr) continue;
    cell->dataIndex_ = i;
    // Recycle leaves pooled cells under the content, so a reused one normally needs no new parent.
    if (cell->transform().parent() != &content_->transform())
      cell->transform().SetParent(&content_->transform(), false);
    if (!cell->gameObject().activeSelf()) cell->gameObject().SetActive(true);
    active_.emplace_back(cell);
  }
  // The member keeps its storage between refreshes, which saves an allocation each frame.
  kept_.clear();
  firstVisible_ = active_.empty() ? -1 : first;
  lastVisible_ = active_.empty() ? -1 : end - 1;
  // Kept cells are placed again too, so changes to their rect from outside do not last.
  for (const Ref<ScrollListCell>& ref : active_) PlaceCell(*ref.Get());
}

}  // namespace engine
