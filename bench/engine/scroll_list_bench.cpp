// A long list flung back and forth: a thousand cells of 120 units (a coloured bar, and with the
// argument 1 its number as a label) in a 1,500-unit viewport, gliding at up to 20,000 units per
// second so two or three cells leave and come back from the pool every frame. Each iteration is
// one frame of the list (input, glide, recycling, placement) and the canvas drawing it into a
// draw list. Allocations are counted over the timed frames, after a warm-up pass over the list.

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_list_cell.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "engine/ui/scroll_list_view.hpp"

namespace {

class RowCell : public engine::ScrollListCell {
 public:
  engine::Image* bar = nullptr;
  engine::Label* number = nullptr;
};

class Rows : public engine::ScrollListDataSource {
 public:
  bool numbered = false;
  int GetNumberOfCells(engine::ScrollListView&) override { return 1000; }
  float GetCellViewSize(engine::ScrollListView&, int) override { return 120.0f; }
  engine::ScrollListCell* GetCellView(engine::ScrollListView& list, int i) override {
    RowCell* cell = list.GetCellView<RowCell>(0, [](engine::Transform& parent) {
      auto* go = engine::GameObject::Create("row", &parent);
      go->AddComponent<engine::RectTransform>();
      auto* made = go->AddComponent<RowCell>();
      made->bar = go->AddComponent<engine::Image>();
      made->bar->SetCornerRadius(20);
      auto* text = engine::GameObject::Create("number", &go->transform());
      text->AddComponent<engine::RectTransform>()->Stretch();
      made->number = text->AddComponent<engine::Label>();
      return made;
    });
    cell->bar->SetColor(i % 2 == 0 ? engine::Color::FromHex(0x3A8DDE) : engine::Color::FromHex(0x1D2340));
    if (numbered) {
      char digits[8];
      const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
      cell->number->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    return cell;
  }
};

void BM_ScrollListFling(benchmark::State& state) {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  engine::Engine eng(settings);
  engine::Screen::SetSize(540, 960);
  eng.RunFrames(1);  // publishes a 60 Hz frame time

  auto* canvas = engine::GameObject::Create("canvas")->AddComponent<engine::Canvas>();
  auto* viewport = engine::GameObject::Create("viewport", &canvas->transform())->AddComponent<engine::RectTransform>();
  viewport->SetSizeDelta({900, 1500});
  auto* list = viewport->gameObject().AddComponent<engine::ScrollListView>();
  list->SetSpacing(12);
  Rows rows;
  rows.numbered = state.range(0) != 0;
  list->SetDataSource(&rows);
  list->ReloadData();

  engine::DrawList drawList;
  float direction = 1.0f;
  auto frame = [&] {
    // Turn round at each end.
    if (list->velocity() == 0.0f) {
      direction = list->scrollPosition() >= list->maxScrollPosition() ? -1.0f : 1.0f;
      list->SetVelocity(20000.0f * direction);
    }
    list->Update();
    list->LateUpdate();
    drawList.Clear();
    canvas->Submit(drawList);
    benchmark::DoNotOptimize(drawList.vertices().data());
  };
  // Warm: the pool and the draw list reach their size, and the glide has crossed the list.
  for (int i = 0; i < 600; ++i) frame();

  long frames = 0;
  long cells = 0;
  bench::AllocationCounter::Reset();
  for (auto _ : state) {
    bench::AllocationCounter::Start();
    frame();
    bench::AllocationCounter::Stop();
    cells += list->activeCellCount();
    ++frames;
  }
  if (frames > 0) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCounter::Count()) / static_cast<double>(frames);
    state.counters["cells_in_view"] = static_cast<double>(cells) / static_cast<double>(frames);
  }
  state.counters["cells_made"] = static_cast<double>(list->activeCellCount() + list->pooledCellCount());
  state.counters["triangles"] = static_cast<double>(drawList.TriangleCount());
}
BENCHMARK(BM_ScrollListFling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
