#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

std::vector<Vertex> Triangle(float marker) {
  return {{{marker, 0}, Color::White()}, {{marker, 1}, Color::White()}, {{marker, 2}, Color::White()}};
}

TEST(RenderDrawList, SortsBySpaceLayerOrderThenSubmission) {
  DrawList list;
  // (space, layer, order) in a scrambled submission order; the marker is the submission index.
  const std::vector<std::tuple<DrawSpace, int, int>> keys{
      {DrawSpace::Screen, -5, 0}, {DrawSpace::World, 2, 0}, {DrawSpace::World, 1, 3},
      {DrawSpace::World, 1, -1},  {DrawSpace::World, 2, 0}, {DrawSpace::World, 1, 3},
      {DrawSpace::Screen, -9, 4},
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto [space, layer, order] = keys[i];
    list.AddTriangles(space, layer, order, Triangle(static_cast<float>(i)));
  }
  list.Sort();
  std::vector<float> markers;
  for (const DrawItem& item : list.items()) markers.push_back(list.vertices()[item.first].position.x);
  // Equal keys (1 and 4, 2 and 5) keep the order they were submitted in.
  EXPECT_EQ(markers, (std::vector<float>{3, 2, 5, 1, 4, 6, 0}));
}

TEST(RenderDrawList, DropsPartialTrianglesAndEmptyText) {
  DrawList list;
  std::vector<Vertex> five = Triangle(0);
  five.push_back({{0, 0}, Color::Black()});
  five.push_back({{0, 0}, Color::Black()});
  list.AddTriangles(DrawSpace::World, 0, 0, five);
  list.AddTriangles(DrawSpace::World, 0, 0, std::vector<Vertex>(2));
  list.AddText(DrawSpace::Screen, 0, 0, TextRun{});
  TextRun hello;
  hello.text = "hello";
  list.AddText(DrawSpace::Screen, 0, 0, hello);
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_EQ(list.items()[0].count, 3u);
  EXPECT_EQ(list.TriangleCount(), 1u);
  EXPECT_EQ(list.texts()[list.items()[1].first].text, "hello");

  list.Clear();
  EXPECT_TRUE(list.items().empty());
  EXPECT_EQ(list.TriangleCount(), 0u);
  EXPECT_TRUE(list.texts().empty());
}

TEST(RenderDrawList, AFrameWithFewerRunsShowsOnlyItsOwnText) {
  DrawList list;
  struct Frame {
    std::vector<std::string> texts;
  };
  // Runs are written over the ones a frame before left: a shorter frame must not show old ones,
  // nor a short text keep the tail of a longer one.
  const Frame frames[] = {{{"Moonpearl Recurve", "Elder Oak Relic", "x"}},
                          {{"Ash"}},
                          {{"Whisperwind", "Bluejay Bow"}},
                          {{}}};
  for (const Frame& frame : frames) {
    list.Clear();
    for (const std::string& text : frame.texts) {
      TextRun run;
      run.text = text;
      list.AddText(DrawSpace::Screen, 0, 0, run);
    }
    std::vector<std::string> shown;
    for (const DrawItem& item : list.items()) shown.push_back(list.texts()[item.first].text);
    EXPECT_EQ(shown, frame.texts);
    EXPECT_EQ(list.texts().size(), frame.texts.size());
  }
}

}  // namespace
}  // namespace engine
