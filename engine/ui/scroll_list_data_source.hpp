#pragma once

namespace engine {

class ScrollListCell;
class ScrollListView;

// What a ScrollListView shows: how many cells, how long each is along the scroll axis and the
// cell for an index. The list asks for a cell only while its index is in view and hands it back
// to its pool when it leaves, so a data source never keeps cells of its own.
class ScrollListDataSource {
 public:
  virtual ~ScrollListDataSource() = default;

  // Number of cells; read by ScrollListView::ReloadData.
  virtual int GetNumberOfCells(ScrollListView& list) = 0;
  // Length of cell `dataIndex` along the scroll axis, canvas units (0 or less counts as 0);
  // read by ReloadData for every index.
  virtual float GetCellViewSize(ScrollListView& list, int dataIndex) = 0;
  // The cell that shows `dataIndex`, set up for it: usually list.GetCellView(kind, make) and then
  // the index's data. Never null.
  virtual ScrollListCell* GetCellView(ScrollListView& list, int dataIndex) = 0;
};

}  // namespace engine
