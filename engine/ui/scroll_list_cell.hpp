#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Base of a cell shown by a ScrollListView. The list owns where the cell sits (its RectTransform
// is set by the list every frame it shows) and when it is shown: a cell scrolled out of view is
// switched off and kept for reuse by a later index of the same kind, so a cell must take its
// whole look from the data it is given, not from what it showed before.
class ScrollListCell : public Component {
 public:
  // Pool key: a cell is only reused for a request of the same kind (one kind per cell design).
  int cellKind = 0;

  // The data index shown, or -1 while the cell waits in the pool.
  int dataIndex() const { return dataIndex_; }

  // Asked by ScrollListView::RefreshActiveCellViews: show the data again (default: nothing).
  virtual void RefreshCellView() {}

 private:
  friend class ScrollListView;
  int dataIndex_ = -1;
};

}  // namespace engine
