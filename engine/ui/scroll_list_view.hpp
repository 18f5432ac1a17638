#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/listener_list.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/scroll_list_cell.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "engine/ui/ui_padding.hpp"

namespace engine {

class RectTransform;

// A recycling list of cells in a viewport. It lives on the viewport's object (which needs a
// RectTransform) and makes one child, "Content", that carries the cells and moves as the list
// scrolls. Cells exist only while they are in view: one that scrolls out is switched off and
// pooled, and the data source reuses it for the next index that comes in, so a list of a
// thousand items holds about as many cells as fit in the viewport.
//
// Cells are laid along the scroll axis in data order (left to right, or top to bottom), each as
// long as the data source says, `spacing` apart, inside the padding; across the axis a cell
// fills the viewport less the padding. The scroll position is in canvas units from the start of
// the content, between 0 and maxScrollPosition(); it never goes past either end.
//
// The primary pointer drags the list when it goes down over the viewport and the topmost UI
// under it (if any) belongs to the viewport's hierarchy. On release the list keeps its velocity
// and slows down by decelerationRate; with snapping on, once the speed falls under the snap
// threshold the list glides to the cell nearest the alignment point and calls onSnapped with
// its index. Drags, inertia, jumps and snaps run on real (unscaled) time.
//
// The viewport gets a RectClip (unless it has one), so a cell partly in view is cut at the
// viewport's edges (its text shows while the text's anchor is inside); cells wholly outside are
// pooled and switched off, so they cost nothing to draw. Disable the RectClip to draw cells whole.
//
// Once the pool has as many cells as ever showed at once, scrolling allocates nothing.
class ScrollListView : public Component {
 public:
  enum class Orientation { Horizontal, Vertical };

  // Called with the data index a snap settled on.
  ListenerList<int> onSnapped;

  // The data source (not owned; must outlive the list or be replaced); null shows nothing.
  ScrollListDataSource* dataSource() const { return dataSource_; }
  void SetDataSource(ScrollListDataSource* source) { dataSource_ = source; }

  Orientation orientation() const { return orientation_; }
  // Changing the axis takes effect at the next ReloadData.
  void SetOrientation(Orientation orientation) { orientation_ = orientation; }
  // Canvas units between cells; takes effect at the next ReloadData. Non-finite is refused.
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  // Insets of the cells from the content's edges; takes effect at the next ReloadData.
  const UiPadding& padding() const { return padding_; }
  void SetPadding(const UiPadding& padding) { padding_ = padding; }

  // Whether the list keeps moving after a drag is released (on by default).
  bool inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  // Fraction of its velocity the list keeps after one second of gliding (0.135 by default).
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate);
  // Whether the list settles on a cell when it slows down (off by default).
  bool snapping() const { return snapping_; }
  void SetSnapping(bool value) { snapping_ = value; }
  // Speed in canvas units per second under which a released list snaps (100 by default).
  float snapVelocityThreshold() const { return snapThreshold_; }
  void SetSnapVelocityThreshold(float unitsPerSecond);
  // Seconds and ease of the glide onto the snapped cell (0.2 s, OutQuad by default; 0 jumps).
  void SetSnapTween(float seconds, Ease ease);
  // The point jumps and snaps line up: `viewportFraction` along the viewport (0 its start, 0.5
  // its middle) meets `cellFraction` along the cell. Both 0 by default (a cell's start at the
  // viewport's start); 0.5 and 0.5 centre the cell.
  void SetAlignment(float viewportFraction, float cellFraction);

  // Reads the count and sizes from the data source again, pools every shown cell and shows the
  // cells in view; the scroll position stays, pulled back inside the new content if needed.
  void ReloadData();
  // Calls RefreshCellView on every cell in view.
  void RefreshActiveCellViews();
  // Scrolls so cell `dataIndex` (clamped to the cells there are) meets the alignment point, at
  // once when `tweenSeconds` is 0 or less, else eased over that many seconds of real time.
  // Stops any drag glide or snap; a jump does not snap afterwards.
  void JumpToDataIndex(int dataIndex, float tweenSeconds = 0.0f, Ease ease = Ease::OutQuad);
  // The scroll position at which cell `dataIndex` meets the alignment point, inside the limits.
  float ScrollPositionForDataIndex(int dataIndex) const;

  // Canvas units scrolled from the start.
  float scrollPosition() const { return scroll_; }
  // Moves to `position` (clamped) at once and stops any movement; non-finite is refused.
  void SetScrollPosition(float position);
  // The largest scroll position: the content's length less the viewport's, or 0.
  float maxScrollPosition() const;
  // Length of the content along the axis: cells, spacing and padding.
  float contentSize() const { return contentSize_; }
  // Length of the viewport along the axis.
  float viewportSize() const;
  // Canvas units per second, positive towards later cells.
  float velocity() const { return velocity_; }
  // Sets the glide speed as if a drag had just been released (a fling); non-finite is refused.
  void SetVelocity(float unitsPerSecond);
  bool isDragging() const { return dragging_; }
  // True while a jump or snap glide runs.
  bool isTweening() const { return tweening_; }

  // Number of cells the data source had at the last reload.
  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  // The first and last data index in view at the last refresh (-1 when none).
  int firstVisibleIndex() const { return firstVisible_; }
  int lastVisibleIndex() const { return lastVisible_; }
  // The cell showing `dataIndex`, or null when it is not in view.
  ScrollListCell* GetCellViewAtDataIndex(int dataIndex) const;
  // Cells in view.
  int activeCellCount() const { return static_cast<int>(active_.size()); }
  // Cells waiting in the pool.
  int pooledCellCount() const { return static_cast<int>(pool_.size()); }
  // The object cells live under; null before Awake.
  RectTransform* content() const { return content_; }

  // For data sources: a pooled cell of `kind`, switched on again, or else make(content()), which
  // must build a cell of type T under the given parent. T must be the type every cell of that
  // kind was made as.
  template <class T, class Make>
  T* GetCellView(int kind, Make&& make) {
    if (ScrollListCell* reused = TakeFromPool(kind)) return static_cast<T*>(reused);
    T* made = make(ContentTransform());
    made->cellKind = kind;
    return made;
  }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  ScrollListCell* TakeFromPool(int kind);
  Transform& ContentTransform();
  void EnsureContent();
  void Recycle(ScrollListCell& cell);
  // Shows the cells in view and places them and the content for the current scroll position.
  void RefreshCells();
  void PlaceContent();
  void PlaceCell(ScrollListCell& cell) const;
  void HandlePointer(float dt);
  void Glide(float dt);
  void StartSnap();
  void StartGlideTo(float target, float seconds, Ease ease, int snapIndex);
  float Clamp(float position) const;
  // Pointer position along the axis in the viewport's local units, growing towards later cells.
  bool PointerAlongAxis(float& out) const;
  bool PointerStartsDrag() const;
  bool Refuse(float value, const char* what);

  ScrollListDataSource* dataSource_ = nullptr;
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  Orientation orientation_ = Orientation::Vertical;
  float spacing_ = 0.0f;
  UiPadding padding_;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  bool snapping_ = false;
  float snapThreshold_ = 100.0f;
  float snapSeconds_ = 0.2f;
  Ease snapEase_ = Ease::OutQuad;
  float alignViewport_ = 0.0f;
  float alignCell_ = 0.0f;

  // Per cell: start along the axis (from the content's start) and length.
  std::vector<float> starts_;
  std::vector<float> sizes_;
  float contentSize_ = 0.0f;
  float scroll_ = 0.0f;
  float velocity_ = 0.0f;
  float laidViewport_ = -1.0f;

  bool dragging_ = false;
  float dragLast_ = 0.0f;
  bool wantSnap_ = false;

  bool tweening_ = false;
  float glideFrom_ = 0.0f;
  float glideTo_ = 0.0f;
  float glideSeconds_ = 0.0f;
  float glideElapsed_ = 0.0f;
  Ease glideEase_ = Ease::OutQuad;
  int glideSnapIndex_ = -1;

  // Cells in view in data order, and pooled ones; a cell destroyed by someone else drops out.
  std::vector<Ref<ScrollListCell>> active_;
  std::vector<Ref<ScrollListCell>> kept_;
  std::vector<Ref<ScrollListCell>> pool_;
  int firstVisible_ = -1;
  int lastVisible_ = -1;
  bool refused_ = false;
};

}  // namespace engine
