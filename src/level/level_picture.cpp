/*
 * Turns a level's data into one annotated still picture, with outlines, paths, the stretches where
 * the hero aims and a text label for what is drawn. The constructor does the measuring: it samples
 * the paths, grows a world rectangle over the placements, derives a single scale and pixel size
 * from it, and finds the aim windows when given a hero rig. Draw then walks the level from back to
 * front and feeds a Painter, which only collects triangles and labels in pixels. They reach the
 * backend in Painter::Send at the very end, because labels can be placed only once every outline
 * is known.
 */
#include "level/level_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "actors/hero_rig.hpp"
#include "actors/player.hpp"
#include "actors/player_e_state.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/shapes.hpp"
#include "engine/skeleton/animation.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "level/map_manager.hpp"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// World margin around everything the level places, and the pixel bands of the title and the
// scale bar.
constexpr float kWorldMargin = 1.5f;
// Both bands are in pixels and do not scale with the level: the constructor takes them off the
// height before fitting the world and adds them back to the picture's size.
constexpr float kTitleBand = 56.0f;
constexpr float kFootBand = 64.0f;
// Labels are measured and drawn with this same size, so the box PlaceLabels reserves fits the
// text.
constexpr float kLabelPixels = 14.0f;
constexpr float kTitlePixels = 26.0f;

constexpr Color kSky = Color::FromHex(0xE4ECF2);
constexpr Color kGroundFill = Color::FromHex(0xA8C48C);
constexpr Color kGroundRim = Color::FromHex(0x4F6B35);
constexpr Color kPlatform = Color::FromHex(0x8A6A48);
constexpr Color kPath = Color::FromHex(0x202020);
constexpr Color kAim = Color::FromHex(0xFFB45C);
// Darker than the band's own colour, since labels are written on an almost white plate.
constexpr Color kAimText = Color::FromHex(0xB35900);
constexpr Color kNode = Color::FromHex(0x7A3DB8);
constexpr Color kCheckpoint = Color::FromHex(0x1F9E3A);
constexpr Color kEnemy = Color::FromHex(0xD62828);
constexpr Color kBoss = Color::FromHex(0x8B0000);
constexpr Color kHostage = Color::FromHex(0x1F5FD6);
constexpr Color kBarrel = Color::FromHex(0xC06010);
constexpr Color kTrap = Color::FromHex(0x4A5563);
constexpr Color kMirror = Color::FromHex(0x0097B8);
constexpr Color kTarget = Color::FromHex(0xB38600);
constexpr Color kScenery = Color::FromHex(0x7F8C7F);
constexpr Color kOffsetZone = Color::FromHex(0x3A7BD5);
constexpr Color kCinema = Color::FromHex(0xB03AB0);
constexpr Color kInk = Color::FromHex(0x101010);

// `value` with at most `digits` significant digits.
std::string Number(float value, int digits = 3) {
  char text[32];
  // %g drops trailing zeros and switches to exponent form once the number has more whole digits
  // than `digits`: with 3, 1.50 gives "1.5" but 1234 gives "1.23e+03". The ruler therefore asks
  // for 6.
  std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
  return text;
}

// The drawing of a body as its outline box (world units): `behind` and `ahead` of its feet in
// the way it faces, `up` above them.
LevelData::Box BodyBox(Vector2 feet, bool facesLeft, float behind, float ahead, float up) {
  // Facing left mirrors the box about the feet. A Bay at x = 10 covers 9.65 to 10.6 facing right
  // and 9.4 to 10.35 facing left.
  const float left = facesLeft ? ahead : behind;
  const float right = facesLeft ? behind : ahead;
  return {{feet.x - left, feet.y}, {feet.x + right, feet.y + up}};
}

// The switch names every kind and has no default, so a compiler that warns about unhandled
// enumerators points here when a kind is added.
LevelData::Box EnemyBox(const LevelData::EnemyPlace& e) {
  switch (e.kind) {
    case LevelData::EnemyKind::Bay:
      return BodyBox(e.at, e.flip, 0.35f, 0.6f, 1.8f);
    case LevelData::EnemyKind::Dung:
    case LevelData::EnemyKind::DuDay:
      break;
  }
  return BodyBox(e.at, e.flip, 0.35f, 0.32f, 1.6f);
}

// The constructor and Draw both go through these box helpers, so what is drawn is what the picture
// was sized for. A size changed here changes both.
LevelData::Box BossBox(const LevelData::BossPlace& b) { return BodyBox(b.at, b.flip, 0.7f, 1.5f, 3.7f); }
LevelData::Box HostageBox(const LevelData::HostagePlace& h) { return BodyBox(h.at, h.flip, 0.35f, 0.35f, 1.6f); }
LevelData::Box BarrelBox(const LevelData::BarrelPlace& b) {
  return {{b.at.x - 0.32f, b.at.y}, {b.at.x + 0.32f, b.at.y + 0.9f}};
}
// The steel block under the chain.
LevelData::Box TrapBlock(const LevelData::TrapPlace& t) {
  // World y points up, so the block lies `chain` below the hanging point: with at.y = 5 and a
  // chain of 1.5 it spans 3.05 to 3.5.
  return {{t.at.x - 0.45f, t.at.y - t.chain - 0.45f}, {t.at.x + 0.45f, t.at.y - t.chain}};
}
// The box reaches 0.6 above the top of the post: the default post of 1.5 gives a box 2.1 high.
LevelData::Box TargetBox(const LevelData::TargetPlace& t) {
  return {{t.at.x - 0.5f, t.at.y}, {t.at.x + 0.5f, t.at.y + t.post + 0.6f}};
}
// A node's `at` is the centre of its area, unlike the bodies above, whose `at` is at their feet.
// FindAimWindows uses the same half width to find the area's edge.
LevelData::Box NodeBox(const LevelData::Node& n) {
  return {{n.at.x - n.size.x * 0.5f, n.at.y - n.size.y * 0.5f}, {n.at.x + n.size.x * 0.5f, n.at.y + n.size.y * 0.5f}};
}
LevelData::Box CheckpointBox(const LevelData::CheckPointPlace& c) {
  return {{c.at.x - c.size.x * 0.5f, c.at.y - c.size.y * 0.5f}, {c.at.x + c.size.x * 0.5f, c.at.y + c.size.y * 0.5f}};
}

// What a node orders, written out: the state, then every flag it sets.
std::string NodeText(int index, const LevelData::Node& n) {
  const PlayerStateParams& p = n.stateParams;
  std::string text = "n" + std::to_string(index) + " ";
  // A negative state stands for an emptied track and has no name to look up, so it must not reach
  // PlayerEStateName.
  text +=
      p.state < 0 ? std::string("(track empty)") : std::string(PlayerEStateName(static_cast<PlayerEState>(p.state)));
  // The state is written even when the node does not apply it, hence this note. Defaults stay
  // unwritten: track 0 adds nothing, while track 1 with loop set adds " t1 loop".
  if (!p.changeState) text += " (no change)";
  if (p.trackState != 0) text += " t" + std::to_string(p.trackState);
  if (p.loopState) text += " loop";
  if (p.flip) text += " flip";
  if (p.slow) text += " slow-mo ON";
  if (p.enableGunLine) text += " aim line ON";
  if (p.skipEvent) text += " skip next aim";
  if (p.complete) text += " WIN";
  if (n.followNodeId) text += " #" + std::to_string(n.nodeId);
  if (n.resetFollowNode) text += " (restarts order)";
  return text;
}

// The bodies a blast or a fall hits, written out.
std::string ThreatText(const LevelData::Threat& t) {
  std::string text;
  for (int e : t.enemies) text += " E" + std::to_string(e);
  for (int h : t.hostages) text += " H" + std::to_string(h);
  if (t.boss) text += " boss";
  // Every part brings its own leading space, as callers append the text right after "->". Enemies
  // 0 and 2, the boss and a radius of 3 give " E0 E2 boss + all within 3"; a radius alone gives "
  // all within 3".
  if (t.radius > 0.0f) text += (text.empty() ? " all within " : " + all within ") + Number(t.radius);
  return text.empty() ? std::string(" nothing") : text;
}

}  // namespace

// The comparisons are strict, so rectangles that merely share an edge do not overlap. Both must
// have min as their smaller corner, which Painter::R sees to.
bool LevelPicture::Rect::Overlaps(const Rect& o) const {
  return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
}

// Collects the frame's triangles and labels in pixels, then places the labels where they cover
// neither an outline nor another label, and sends both to the backend.
class LevelPicture::Painter {
 public:
  Painter(const LevelPicture& picture, engine::FontLibrary* fonts) : picture_(picture), fonts_(fonts) {}

  Vector2 P(Vector2 world) const { return picture_.ToPixels(world); }
  // World y grows upwards and pixel y downwards, so box.min lands at the bottom left. The corners
  // are sorted again to make min the top left, as Overlaps and the label search expect.
  Rect R(const LevelData::Box& box) const {
    const Vector2 a = P(box.min);
    const Vector2 b = P(box.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }

  // Shapes are appended to one triangle list, so the order of calls is the stacking order: what is
  // added later lies on top.
  void Fill(std::span<const Vector2> worldPoints, Color color) {
    std::vector<Vector2> pixels;
    for (Vector2 p : worldPoints) pixels.push_back(P(p));
    engine::Shapes::Polygon(tris_, pixels, color);
  }
  // A stroke through the points. The sampled paths keep a point every few centimetres and the
  // software renderer steps along long thin quads: a point is kept only where dropping it would
  // bend the line by more than a third of a pixel, and no piece is longer than kLongest pixels.
  void Stroke(std::span<const Vector2> worldPoints, float width, Color color) {
    constexpr float kTolerance = 0.35f;
    constexpr float kLongest = 12.0f;
    std::vector<Vector2> pixels;
    for (std::size_t i = 0; i < worldPoints.size(); ++i) {
      const Vector2 p = P(worldPoints[i]);
      // The first point stays for good and the last is pushed without a test, so the stroke keeps
      // its exact ends. The test below also needs two kept points to work with.
      if (pixels.size() < 2 || i + 1 == worldPoints.size()) {
        pixels.push_back(p);
        continue;
      }
      // Does the line from the point before the last kept one to p still pass the last kept one?
      const Vector2 a = pixels[pixels.size() - 2];
      const Vector2 d = p - a;
      const Vector2 m = pixels.back() - a;
      const float length = d.Magnitude();
      // The distance of the last kept point from the line a to p: cross product over length. With
      // (0,0) and (10,0) kept, p = (20,0.2) gives 0.1, so p replaces (10,0); p = (20,1) gives
      // about 0.5, so both stay. If p falls on a there is no line, and the plain distance to a is
      // used.
      const float off = length > 0.0f ? std::fabs(d.x * m.y - d.y * m.x) / length : m.Magnitude();
      if (off < kTolerance)
        pixels.back() = p;
      else
        pixels.push_back(p);
    }
    // Each piece its own quad, with round joins.
    for (std::size_t i = 1; i < pixels.size(); ++i) {
      const Vector2 a = pixels[i - 1];
      // The extra one keeps the count above zero even for two equal points, so the divisions below
      // hold. A piece of 30 pixels gives 3 cuts of 10, and one of exactly 12 gives 2 cuts of 6.
      const int cuts = static_cast<int>((pixels[i] - a).Magnitude() / kLongest) + 1;
      for (int c = 0; c < cuts; ++c) {
        const Vector2 from = a + (pixels[i] - a) * (static_cast<float>(c) / static_cast<float>(cuts));
        const Vector2 to = a + (pixels[i] - a) * (static_cast<float>(c + 1) / static_cast<float>(cuts));
        PixelLine(from, to, width, color);
      }
      // Inner points only: a disc as wide as the stroke fills the wedge where two pieces meet at
      // an angle.
      if (i + 1 < pixels.size()) engine::Shapes::Circle(tris_, pixels[i], width * 0.5f, color);
    }
  }
  // A straight stroke in pixels, as one quad drawn wound both ways: the software renderer drops
  // one of a thin sloping quad's triangles (gentle slopes showed as slivers), and a second copy
  // of the one it keeps is hidden under the first for the opaque strokes.
  void PixelLine(Vector2 a, Vector2 b, float width, Color color) {
    const std::size_t first = tris_.size();
    engine::Shapes::Line(tris_, a, b, engine::StrokeStyle::Solid(width, color));
    // The end is fixed before the loop because the loop itself grows the list; checking against
    // the live size would go on copying the copies.
    const std::size_t last = tris_.size();
    for (std::size_t v = first; v + 2 < last; v += 3) {
      // The corners are taken by value, since the insert below may move the vector's storage.
      // Swapping the second and third corner reverses the winding.
      const engine::Vertex corner = tris_[v];
      const engine::Vertex second = tris_[v + 1];
      const engine::Vertex third = tris_[v + 2];
      tris_.insert(tris_.end(), {corner, third, second});
    }
  }
  // The centre is in world units but the radius in pixels, so dots keep their size at every scale.
  void Dot(Vector2 world, float radius, Color color) { engine::Shapes::Circle(tris_, P(world), radius, color); }
  // A box outline, with a faint fill when `fill` has alpha; returns its pixel rectangle.
  // Outlines are obstacles the labels keep off, unless `obstacle` is false (the camera zones,
  // which cover much of the picture).
  Rect Outline(const LevelData::Box& box, Color color, float width = 2.0f, Color fill = Color::Clear(),
               bool obstacle = true) {
    // The clipped rectangle is also the one returned and recorded, so a label is placed by the
    // part of the box that can be seen.
    const Rect r = Clipped(R(box));
    if (fill.a > 0.0f) engine::Shapes::RoundedRect(tris_, r.min, r.max, 0.0f, fill);
    // The first two corners are repeated at the end, so that the starting corner is joined like
    // the other three.
    const Vector2 corners[] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}, r.min, {r.max.x, r.min.y}};
    engine::Shapes::Polyline(tris_, corners, engine::StrokeStyle::Solid(width, color));
    if (obstacle) obstacles_.push_back(r);
    return r;
  }
  // `r` cut to the part of the picture between the title and the foot bands.
  Rect Clipped(const Rect& r) const {
    // A box wholly outside shrinks to a line or a point on the nearest edge; it is not dropped.
    // std::clamp needs its lower bound not above its upper one, so the picture has to be taller
    // than both bands together.
    const float width = static_cast<float>(picture_.Size().width);
    const float bottom = static_cast<float>(picture_.Size().height) - kFootBand;
    return {{std::clamp(r.min.x, 0.0f, width), std::clamp(r.min.y, kTitleBand, bottom)},
            {std::clamp(r.max.x, 0.0f, width), std::clamp(r.max.y, kTitleBand, bottom)}};
  }
  // A thin strip along the top of `r`, for a label to hang from.
  static Rect TopEdge(const Rect& r) { return {r.min, {r.max.x, r.min.y + 1.0f}}; }
  // A dashed line from one body to another.
  void Dashed(Vector2 worldA, Vector2 worldB, Color color) {
    const Vector2 a = P(worldA);
    const Vector2 b = P(worldB);
    const float length = (b - a).Magnitude();
    if (length <= 0.0f) return;
    constexpr float kDash = 8.0f;
    // A dash of 8 pixels is followed by a gap of 8, and the last dash is cut at the end point:
    // over 20 pixels the strokes run from 0 to 8 and from 16 to 20.
    for (float s = 0.0f; s < length; s += 2.0f * kDash)
      PixelLine(a + (b - a) * (s / length), a + (b - a) * (std::min(s + kDash, length) / length), 1.5f, color);
  }

  // A part of the picture the labels keep off.
  void KeepClear(const Rect& r) { obstacles_.push_back(r); }
  // Only queues the label. `body` is the rectangle the text should stand beside, not where it
  // goes, and labels named earlier get the first choice of place.
  void Name(std::string text, Rect body, Color color) { labels_.push_back({std::move(text), body, color}); }
  // Text placed as it is, not moved (the title, the scale bar).
  void Fixed(std::string text, Vector2 at, Vector2 pivot, float pixels, engine::FontStyle style, Color color) {
    engine::TextRun run;
    run.text = std::move(text);
    run.style = style;
    run.size = pixels;
    run.position = at;
    run.pivot = pivot;
    run.color = color;
    // Fixed texts are not recorded as obstacles. Draw puts them inside the title and foot bands,
    // which the label search leaves out.
    fixed_.push_back(std::move(run));
  }

  void Send(engine::RenderBackend& out) {
    // This has to come first: placing the labels appends their leader lines and white plates to
    // tris_, which is sent below.
    std::vector<engine::TextRun> runs = PlaceLabels();
    // Whole pixels: the software renderer draws thin triangles with fractional corners unevenly.
    for (engine::Vertex& v : tris_) v.position = {std::round(v.position.x), std::round(v.position.y)};
    out.DrawTriangles(tris_);
    // Text follows all the triangles, so a label's plate covers the shapes under it but not its
    // own words.
    for (const engine::TextRun& run : fixed_) out.DrawText(run);
    for (const engine::TextRun& run : runs) out.DrawText(run);
  }

 private:
  // Without usable fonts the size is estimated from the text's length: 10 characters at 14 pixels
  // count as 84 by 16.8. Labels are then still kept apart, only less exactly.
  Vector2 Measure(const std::string& text, float pixels) const {
    if (fonts_ != nullptr && fonts_->IsLoaded())
      if (const auto size = fonts_->Measure(text, engine::FontStyle::Regular, static_cast<int>(pixels)))
        return {static_cast<float>(size->width), static_cast<float>(size->height)};
    return {0.6f * pixels * static_cast<float>(text.size()), 1.2f * pixels};
  }

  // Each label goes just above its outline, or further up, or below, at the first place that
  // covers no outline and no label already placed; labels moved away get a leader line.
  std::vector<engine::TextRun> PlaceLabels() {
    // The search is greedy: a label once placed is not moved again, and each later one has to work
    // around it.
    std::vector<Rect> taken;
    std::vector<engine::TextRun> runs;
    const engine::PixelSize size = picture_.Size();
    const float top = kTitleBand;
    const float bottom = static_cast<float>(size.height) - kFootBand;
    for (const Label& label : labels_) {
      // The added 4 by 2 pixels are the plate's rim around the text.
      const Vector2 box = Measure(label.text, kLabelPixels) + Vector2(4.0f, 2.0f);
      // Keeps the whole label between the picture's sides: one 100 pixels wide, for an outline
      // centred at x = 20, is centred at 50.
      const float centreX = std::clamp((label.body.min.x + label.body.max.x) * 0.5f, box.x * 0.5f,
                                       static_cast<float>(size.width) - box.x * 0.5f);
      std::optional<Rect> best;
      int bestHits = std::numeric_limits<int>::max();
      // Even steps try above and odd ones below, moving out by one label height and a pixel after
      // each pair, up to 11 rows away. The search ends at the first place without a hit.
      for (int step = 0; step < 24 && bestHits > 0; ++step) {
        const bool above = step % 2 == 0;
        const float rise = static_cast<float>(step / 2) * (box.y + 1.0f);
        const float y0 = above ? label.body.min.y - 3.0f - box.y - rise : label.body.max.y + 3.0f + rise;
        // A place that reaches into a band is skipped without being scored, so `best` can still be
        // empty after the loop.
        if (y0 < top || y0 + box.y > bottom) continue;
        const Rect r{{centreX - box.x * 0.5f, y0}, {centreX + box.x * 0.5f, y0 + box.y}};
        int hits = 0;
        // Covering another label costs twice as much as covering an outline, so in a crowded spot
        // the text falls on an outline first. The strict comparison below keeps the earlier,
        // nearer place among equals.
        for (const Rect& t : taken) hits += r.Overlaps(t) ? 2 : 0;
        for (const Rect& o : obstacles_) hits += r.Overlaps(o) ? 1 : 0;
        if (hits < bestHits) {
          bestHits = hits;
          best = r;
        }
      }
      // No step fitted between the bands, so the label goes right under the title band, whatever
      // is there.
      if (!best) best = Rect{{centreX - box.x * 0.5f, top}, {centreX + box.x * 0.5f, top + box.y}};
      taken.push_back(*best);
      const Vector2 mid = (best->min + best->max) * 0.5f;
      const float gapAbove = label.body.min.y - best->max.y;
      const float gapBelow = best->min.y - label.body.max.y;
      // A label in its first place is 3 pixels from its outline and needs no leader. With a label
      // box 18.8 high, the next row up leaves a gap of 22.8 and gets one.
      if (gapAbove > 6.0f || gapBelow > 6.0f) {
        // The leader runs from the middle of the label's facing side to the nearest point on the
        // facing side of the outline.
        const Vector2 from{mid.x, gapAbove > 0.0f ? best->max.y : best->min.y};
        const Vector2 to{std::clamp(mid.x, label.body.min.x, label.body.max.x),
                         gapAbove > 0.0f ? label.body.min.y : label.body.max.y};
        PixelLine(from, to, 1.0f, Color(label.color.r, label.color.g, label.color.b, 0.5f));
      }
      engine::Shapes::RoundedRect(tris_, best->min, best->max, 3.0f, Color(1.0f, 1.0f, 1.0f, 0.8f));
      engine::TextRun run;
      run.text = label.text;
      run.size = kLabelPixels;
      run.position = mid;
      run.pivot = {0.5f, 0.5f};
      run.color = label.color;
      runs.push_back(std::move(run));
    }
    return runs;
  }

  // Held by reference, so the picture must outlive the painter; Draw keeps the painter as a local.
  const LevelPicture& picture_;
  // May be null; Measure then falls back to its estimate.
  engine::FontLibrary* fonts_;
  // Three vertices to a triangle, in pixels and in painting order.
  std::vector<engine::Vertex> tris_;
  // Pixel rectangles from Outline and KeepClear, read only while labels are placed.
  std::vector<Rect> obstacles_;
  std::vector<Label> labels_;
  std::vector<engine::TextRun> fixed_;
};

LevelPicture::LevelPicture(const LevelData& level, const HeroRig* hero, std::string title)
    : level_(level), title_(std::move(title)) {
  // Sampled first, because the bounds below are taken from the sampled vertices and not from the
  // control points.
  for (const engine::BezierPath& path : level.paths) paths_.emplace_back(path);
  // The bounds start inside out, so the first point grown sets both corners. An axis still inside
  // out afterwards had nothing on it.
  worldMin_ = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  worldMax_ = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  const auto grow = [this](const LevelData::Box& b) {
    GrowBounds(b.min);
    GrowBounds(b.max);
  };
  for (const engine::VertexPath& path : paths_)
    for (const engine::Vector3& v : path.vertices()) GrowBounds({v.x, v.y});
  for (const auto& line : level.ground)
    for (Vector2 p : line) GrowBounds(p);
  for (const LevelData::Box& b : level.platforms) grow(b);
  // A mirror's ends may come in any order: both are grown as plain points, so the pair need not be
  // a proper box.
  for (const LevelData::Segment& m : level.mirrors) grow({m.from, m.to});
  // Camera zones are often far taller than the level; they widen the picture but are cut off
  // above and below it.
  for (const LevelData::OffsetZone& z : level.offsetZones) GrowWidth(z.area);
  // Unlike the zone's area, the camera's stops count for the height too, since Draw marks each
  // with a dot and a label.
  for (const LevelData::CinemaZone& z : level.cinemaZones) {
    GrowWidth(z.area);
    for (Vector2 p : z.points) GrowBounds(p);
  }
  for (const LevelData::Node& n : level.nodes) grow(NodeBox(n));
  for (const LevelData::CheckPointPlace& c : level.checkPoints) grow(CheckpointBox(c));
  for (const LevelData::Decoration& d : level.decorations) GrowBounds(d.at);
  for (const LevelData::EnemyPlace& e : level.enemies) {
    grow(EnemyBox(e));
    // Draw hangs a rope from 4 units above this kind's feet. The two heights must agree, or the
    // rope could run out of the world part of the picture.
    if (e.kind == LevelData::EnemyKind::DuDay) GrowBounds(e.at + Vector2(0.0f, 4.0f));
  }
  for (const LevelData::HostagePlace& h : level.hostages) grow(HostageBox(h));
  for (const LevelData::BarrelPlace& b : level.barrels) grow(BarrelBox(b));
  for (const LevelData::TrapPlace& t : level.spikeTraps) {
    grow(TrapBlock(t));
    // The block lies below the hanging point, so the chain's upper end has to be added on its own.
    GrowBounds(t.at);
  }
  for (const LevelData::TargetPlace& t : level.targets) grow(TargetBox(t));
  if (level.boss) grow(BossBox(*level.boss));
  // The axes are checked apart because GrowWidth sets x alone: a level holding only a camera lead
  // zone has a width but no height yet.
  if (worldMin_.y > worldMax_.y) worldMin_.y = worldMax_.y = 0.0f;
  if (worldMin_.x > worldMax_.x) worldMin_.x = worldMax_.x = 0.0f;
  // The margin also makes the extent at least 3 units on each axis, so the divisions below cannot
  // meet a zero.
  worldMin_ = worldMin_ - Vector2(kWorldMargin, kWorldMargin);
  worldMax_ = worldMax_ + Vector2(kWorldMargin, kWorldMargin);

  const Vector2 extent = worldMax_ - worldMin_;
  const float bands = kTitleBand + kFootBand;
  // The smallest of three scales wins: the preferred one, the one that fits the width, and the one
  // that fits the height left between the bands. One scale serves both axes, so shapes keep their
  // proportions.
  scale_ = std::min(
      {kPixelsPerUnit, static_cast<float>(kMaxSide) / extent.x, (static_cast<float>(kMaxSide) - bands) / extent.y});
  // Rounding up keeps the last fraction of a pixel in the picture, and the min stops that rounding
  // from passing kMaxSide.
  size_ = {std::min(kMaxSide, static_cast<int>(std::ceil(extent.x * scale_))),
           std::min(kMaxSide, static_cast<int>(std::ceil(extent.y * scale_ + bands)))};
  if (hero != nullptr) FindAimWindows(*hero);
}

void LevelPicture::GrowBounds(Vector2 p) {
  worldMin_ = {std::min(worldMin_.x, p.x), std::min(worldMin_.y, p.y)};
  worldMax_ = {std::max(worldMax_.x, p.x), std::max(worldMax_.y, p.y)};
}

void LevelPicture::GrowWidth(const LevelData::Box& box) {
  worldMin_.x = std::min(worldMin_.x, box.min.x);
  worldMax_.x = std::max(worldMax_.x, box.max.x);
}

// Flips y, so the highest world point lands just under the title band and the lowest at the top of
// the foot band. With a scale of 40 and worldMin_.x = -1.5, world x = 0 falls on pixel 60. Valid
// only once the constructor has set the bounds and scale.
Vector2 LevelPicture::ToPixels(Vector2 p) const {
  return {(p.x - worldMin_.x) * scale_, kTitleBand + (worldMax_.y - p.y) * scale_};
}

// A node's aim window runs from its animation's "one" event to its "off" (a take-off's window
// is in the flight it queues, after the take-off's own length), at the hero's running speed in
// game time from where the hero enters the node, on the path nearest to it.
void LevelPicture::FindAimWindows(const HeroRig& hero) {
  if (hero.skeletonData == nullptr || paths_.empty()) return;
  for (std::size_t i = 0; i < level_.nodes.size(); ++i) {
    const LevelData::Node& node = level_.nodes[i];
    // A node that leaves the state alone, or empties the track, starts no animation to read a
    // window from.
    if (!node.stateParams.changeState || node.stateParams.state < 0) continue;
    auto state = static_cast<PlayerEState>(node.stateParams.state);
    float delay = 0.0f;
    const engine::Animation* animation = hero.skeletonData->FindAnimation(hero.Animation(state));
    // `animation` is captured by reference, so after the switch to the flight below the same
    // lambda searches the flight's events. It gives nothing when the animation was not found.
    const auto event = [&](const char* name, float after) -> std::optional<float> {
      if (animation == nullptr) return std::nullopt;
      for (const engine::Event& e : animation->events)
        if (e.name() == name && e.time >= after) return e.time;
      return std::nullopt;
    };
    if (!event("one", 0.0f) && animation != nullptr) {
      if (const PlayerEState flight = Player::FollowingState(state); flight != PlayerEState::None) {
        // The take-off plays in full before the flight starts, so its length is added to both
        // event times.
        delay = animation->duration;
        animation = hero.skeletonData->FindAnimation(hero.Animation(flight));
      }
    }
    const std::optional<float> one = event("one", 0.0f);
    // Searched only from the time of "one" onwards, so an earlier "off" cannot close the window
    // before it opens.
    const std::optional<float> off = one ? event("off", *one) : std::nullopt;
    if (!one || !off) continue;
    int nearest = 0;
    float nearestDistance = std::numeric_limits<float>::max();
    for (std::size_t p = 0; p < paths_.size(); ++p) {
      const engine::Vector3 closest = paths_[p].GetClosestPointOnPath({node.at.x, node.at.y, 0.0f});
      const float d = (Vector2(closest.x, closest.y) - node.at).Magnitude();
      // The strict comparison keeps the first path when two are equally near.
      if (d < nearestDistance) {
        nearestDistance = d;
        nearest = static_cast<int>(p);
      }
    }
    const engine::VertexPath& path = paths_[static_cast<std::size_t>(nearest)];
    // The hero takes the order where he runs into the node's area, at its near edge.
    const float start = path.GetClosestDistanceAlongPath({node.at.x - node.size.x * 0.5f, node.at.y, 0.0f});
    // With a delay of 0.5, "one" at 0.2 and "off" at 0.8, the window opens after 0.7 s of running
    // from `start` and closes after 1.3 s. Both ends are cut at the end of the path.
    const float from = std::min(start + (delay + *one) * MapManager::kRunSpeed, path.length());
    const float to = std::min(start + (delay + *off) * MapManager::kRunSpeed, path.length());
    // The last value is the animation's own duration and is not shortened when the path's end cuts
    // the stretch.
    windows_.push_back({static_cast<int>(i), nearest, from, to, *off - *one});
  }
}

void LevelPicture::Draw(engine::RenderBackend& out, engine::FontLibrary* fonts) const {
  Painter paint(*this, fonts);
  // The lowest world y maps to the top of the foot band, so ground filled down to it stops right
  // above the ruler.
  const float bottomY = worldMin_.y;
  const LevelData& l = level_;

  // Camera zones lie behind everything else.
  for (const LevelData::OffsetZone& z : l.offsetZones) {
    // The label hangs from a thin strip at the zone's visible top. With the whole zone as its
    // body, the places below would start under the zone's foot, often outside the picture.
    const Rect r = paint.TopEdge(
        paint.Outline(z.area, kOffsetZone, 1.5f, Color(kOffsetZone.r, kOffsetZone.g, kOffsetZone.b, 0.08f), false));
    paint.Name("camera lead " + Number(z.offsetXTarget) + " (base " + Number(z.offsetXBase) + ", " +
                   Number(z.duration) + " s)" + (z.boss ? " + boss" : ""),
               r, kOffsetZone);
  }
  for (const LevelData::CinemaZone& z : l.cinemaZones) {
    const Rect r =
        paint.TopEdge(paint.Outline(z.area, kCinema, 1.5f, Color(kCinema.r, kCinema.g, kCinema.b, 0.08f), false));
    paint.Name("cinema: " + std::to_string(z.points.size()) + " point(s), hold " + Number(z.hold) + " s", r, kCinema);
    // The dashed route starts at the zone's centre and then goes from stop to stop in list order.
    Vector2 previous = (z.area.min + z.area.max) * 0.5f;
    for (std::size_t i = 0; i < z.points.size(); ++i) {
      paint.Dashed(previous, z.points[i], kCinema);
      paint.Dot(z.points[i], 5.0f, kCinema);
      const Rect spot = paint.R({z.points[i] - Vector2(0.1f, 0.1f), z.points[i] + Vector2(0.1f, 0.1f)});
      paint.Name("camera " + std::to_string(i + 1), spot, kCinema);
      previous = z.points[i];
    }
  }

  // The ground: each line filled down to the bottom of the picture, with its rim.
  for (const auto& line : l.ground) {
    // A single point encloses no area and has no rim to stroke.
    if (line.size() < 2) continue;
    std::vector<Vector2> shape = line;
    // The line is followed to its last point, then down to the bottom and back under its first
    // point, which closes the outline for the fill.
    shape.push_back({line.back().x, bottomY});
    shape.push_back({line.front().x, bottomY});
    paint.Fill(shape, kGroundFill);
    paint.Stroke(line, 3.0f, kGroundRim);
  }
  for (const LevelData::Box& b : l.platforms) paint.Outline(b, kGroundRim, 2.0f, kPlatform);

  for (const LevelData::Decoration& d : l.decorations) {
    // Every kind gets the same half-unit marker and only the label tells them apart. The bounds
    // count just its `at`; the world margin has room for the rest.
    const Rect r = paint.Outline({d.at - Vector2(0.25f, 0.0f), d.at + Vector2(0.25f, 0.5f)}, kScenery, 1.0f);
    paint.Name(std::string(LevelData::DecorationKindName(d.kind)), r, kScenery);
  }

  for (const AimWindow& w : windows_) {
    const engine::VertexPath& path = paths_[static_cast<std::size_t>(w.path)];
    std::vector<Vector2> band;
    // The floor keeps the loop below moving in steps of a useful size however small the path's
    // spacing is.
    const float step = std::max(path.spacing(), 0.05f);
    for (float d = w.from; d < w.to; d += step) {
      const engine::Vector3 v = path.GetPointAtDistance(d, engine::EndOfPathInstruction::Stop);
      band.emplace_back(v.x, v.y);
    }
    // The steps seldom land on w.to, so the end is added by itself. It also keeps `band` from
    // being empty when the path's end cuts the window to nothing, which band.front() below depends
    // on.
    const engine::Vector3 end = path.GetPointAtDistance(w.to, engine::EndOfPathInstruction::Stop);
    band.emplace_back(end.x, end.y);
    paint.Stroke(band, 12.0f, kAim);
    // Labels keep off the window, so its stretch of path stays readable.
    Rect covered{paint.P(band.front()), paint.P(band.front())};
    // The 6 pixels are half the stroke's width of 12, so the rectangle covers the band's thickness
    // and not just its centre line.
    for (Vector2 p : band) {
      const Vector2 at = paint.P(p);
      covered = {{std::min(covered.min.x, at.x), std::min(covered.min.y, at.y - 6.0f)},
                 {std::max(covered.max.x, at.x), std::max(covered.max.y, at.y + 6.0f)}};
    }
    paint.KeepClear(covered);
    const engine::Vector3 mid = path.GetPointAtDistance((w.from + w.to) * 0.5f, engine::EndOfPathInstruction::Stop);
    const Rect spot = paint.R({{mid.x - 0.2f, mid.y - 0.2f}, {mid.x + 0.2f, mid.y + 0.2f}});
    // "u" is the length along the path in world units, and the number after "n" matches the node
    // labels below.
    paint.Name("aim n" + std::to_string(w.node) + ": " + Number(w.to - w.from) + " u, " + Number(w.seconds) + " s",
               spot, kAimText);
  }

  // The paths over their aim windows, and where each starts and ends.
  for (std::size_t p = 0; p < paths_.size(); ++p) {
    std::vector<Vector2> points;
    for (const engine::Vector3& v : paths_[p].vertices()) points.emplace_back(v.x, v.y);
    paint.Stroke(points, 3.0f, kPath);
    const engine::Vector3 first = paths_[p].vertices().front();
    const engine::Vector3 last = paths_[p].vertices().back();
    paint.Dot({first.x, first.y}, 5.0f, kPath);
    paint.Dot({last.x, last.y}, 5.0f, kPath);
    const Rect end = paint.R({{last.x - 0.1f, last.y - 0.1f}, {last.x + 0.1f, last.y + 0.1f}});
    // Only the last path's end is marked as winning: with two paths the labels read "path 1 end"
    // and "path 2 end (level won)".
    paint.Name("path " + std::to_string(p + 1) + " end" + (p + 1 == paths_.size() ? " (level won)" : ""), end, kPath);
  }
  for (std::size_t i = 0; i < l.nodes.size(); ++i) {
    const Rect r = paint.Outline(NodeBox(l.nodes[i]), kNode, 1.5f, Color(kNode.r, kNode.g, kNode.b, 0.1f));
    paint.Name(NodeText(static_cast<int>(i), l.nodes[i]), r, kNode);
  }
  for (const LevelData::CheckPointPlace& c : l.checkPoints) {
    const Rect r =
        paint.Outline(CheckpointBox(c), kCheckpoint, 2.0f, Color(kCheckpoint.r, kCheckpoint.g, kCheckpoint.b, 0.12f));
    paint.Dot(c.revive, 5.0f, kCheckpoint);
    // The revive point has no label of its own; this line ties it to the checkpoint, whose label
    // gives its x.
    paint.Dashed(c.at, c.revive, kCheckpoint);
    paint.Name("checkpoint " + std::to_string(c.id) + " (revive x " + Number(c.revive.x) + ")", r, kCheckpoint);
  }

  for (const LevelData::Segment& m : l.mirrors) {
    const Vector2 line[] = {m.from, m.to};
    paint.Stroke(line, 5.0f, kMirror);
    // Stroke records no obstacle, so other labels may land across a mirror; its own label begins
    // its search beside the mirror's bounding box.
    paint.Name("mirror",
               paint.R({{std::min(m.from.x, m.to.x), std::min(m.from.y, m.to.y)},
                        {std::max(m.from.x, m.to.x), std::max(m.from.y, m.to.y)}}),
               kMirror);
  }
  for (const LevelData::TargetPlace& t : l.targets) {
    const Vector2 post[] = {t.at, t.at + Vector2(0.0f, t.post)};
    paint.Stroke(post, 3.0f, kTarget);
    const Rect r = paint.Outline(TargetBox(t), kTarget);
    paint.Name("target", r, kTarget);
  }
  for (std::size_t i = 0; i < l.enemies.size(); ++i) {
    const LevelData::EnemyPlace& e = l.enemies[i];
    if (e.kind == LevelData::EnemyKind::DuDay) {
      // Runs from the top of the enemy's box, 1.6 above its feet, to the height the constructor
      // allowed for.
      const Vector2 rope[] = {e.at + Vector2(0.0f, 1.6f), e.at + Vector2(0.0f, 4.0f)};
      paint.Stroke(rope, 2.0f, kEnemy);
    }
    const Rect r = paint.Outline(EnemyBox(e), kEnemy, 2.0f, Color(kEnemy.r, kEnemy.g, kEnemy.b, 0.12f));
    // The number is the enemy's index in the level, the same one a threat lists, so "E2" in a
    // barrel's label can be found here. The arrow shows the way it faces.
    paint.Name("E" + std::to_string(i) + " " + std::string(LevelData::EnemyKindName(e.kind)) +
                   (e.lightning ? " lightning" : "") + (e.flip ? " <" : " >"),
               r, kEnemy);
  }
  if (l.boss) {
    const LevelData::BossPlace& b = *l.boss;
    const Rect r = paint.Outline(BossBox(b), kBoss, 3.0f, Color(kBoss.r, kBoss.g, kBoss.b, 0.12f));
    // Settings the level leaves out are not written, so a value in the label is one the level sets
    // itself.
    paint.Name("BOSS " + std::string(LevelData::BossKindName(b.kind)) +
                   (b.health ? " hp " + std::to_string(*b.health) : std::string()) +
                   (b.delayFire ? " delayFire " + std::to_string(*b.delayFire) : std::string()),
               r, kBoss);
  }
  for (std::size_t i = 0; i < l.hostages.size(); ++i) {
    const Rect r =
        paint.Outline(HostageBox(l.hostages[i]), kHostage, 2.0f, Color(kHostage.r, kHostage.g, kHostage.b, 0.12f));
    paint.Name("H" + std::to_string(i) + " hostage", r, kHostage);
  }
  // Barrels and traps, with a dashed line to each body they list.
  const auto threatLines = [&](Vector2 from, const LevelData::Threat& t, Color color) {
    // The lists hold plain indices, so each is checked before use. One out of range draws no line,
    // though ThreatText still writes it. The target points lie about halfway up each body, and a
    // radius appears only in the text.
    for (int e : t.enemies)
      if (e >= 0 && e < static_cast<int>(l.enemies.size()))
        paint.Dashed(from, l.enemies[static_cast<std::size_t>(e)].at + Vector2(0.0f, 0.8f), color);
    for (int h : t.hostages)
      if (h >= 0 && h < static_cast<int>(l.hostages.size()))
        paint.Dashed(from, l.hostages[static_cast<std::size_t>(h)].at + Vector2(0.0f, 0.8f), color);
    if (t.boss && l.boss) paint.Dashed(from, l.boss->at + Vector2(0.0f, 1.8f), color);
  };
  for (std::size_t i = 0; i < l.barrels.size(); ++i) {
    const LevelData::BarrelPlace& b = l.barrels[i];
    const Rect r = paint.Outline(BarrelBox(b), kBarrel, 2.0f, Color(kBarrel.r, kBarrel.g, kBarrel.b, 0.25f));
    threatLines(b.at + Vector2(0.0f, 0.45f), b.threat, kBarrel);
    paint.Name("barrel " + std::to_string(i) + " ->" + ThreatText(b.threat), r, kBarrel);
  }
  for (std::size_t i = 0; i < l.spikeTraps.size(); ++i) {
    const LevelData::TrapPlace& t = l.spikeTraps[i];
    const Vector2 chain[] = {t.at, t.at - Vector2(0.0f, t.chain)};
    paint.Stroke(chain, 2.0f, kTrap);
    const Rect r = paint.Outline(TrapBlock(t), kTrap, 2.0f, Color(kTrap.r, kTrap.g, kTrap.b, 0.3f));
    // The lines start at the underside of the block: the chain's length plus the block's height of
    // 0.45.
    threatLines(t.at - Vector2(0.0f, t.chain + 0.45f), t.threat, kTrap);
    paint.Name("spike trap " + std::to_string(i) + " ->" + ThreatText(t.threat), r, kTrap);
  }

  // The title above, the scale bar and a ruler of world x along the foot.
  paint.Fixed(title_, {12.0f, kTitleBand * 0.5f}, {0.0f, 0.5f}, kTitlePixels, engine::FontStyle::Bold, kInk);
  const float footTop = static_cast<float>(size_.height) - kFootBand;
  // Keeps the ticks from crowding: at 40 pixels a unit or more there is one per unit, from 8 up
  // one every 5 units, still 40 pixels apart or more, and below that one every 25.
  const float rulerStep = scale_ >= 40.0f ? 1.0f : scale_ >= 8.0f ? 5.0f : 25.0f;
  // Starts at the first multiple of the step inside the picture: a left edge of -7.3 with a step
  // of 5 gives -5.
  for (float x = std::ceil(worldMin_.x / rulerStep) * rulerStep; x <= worldMax_.x; x += rulerStep) {
    const float px = ToPixels({x, 0.0f}).x;
    // Every fifth tick is longer and carries its number. fabs lets negative x follow the same
    // pattern, and the tolerance absorbs rounding.
    const bool major = std::fmod(std::fabs(x), rulerStep * 5.0f) < 0.001f;
    paint.PixelLine({px, footTop}, {px, footTop + (major ? 12.0f : 6.0f)}, 1.0f, kInk);
    if (major) paint.Fixed(Number(x, 6), {px, footTop + 14.0f}, {0.5f, 0.0f}, 12.0f, engine::FontStyle::Regular, kInk);
  }
  // The bar is as long as the distance between two numbered ticks, so it can be checked against
  // the ruler.
  const float barUnits = rulerStep * 5.0f;
  const Vector2 barStart{12.0f, footTop + 46.0f};
  const Vector2 barEnd = barStart + Vector2(barUnits * scale_, 0.0f);
  paint.PixelLine(barStart, barEnd, 4.0f, kInk);
  // Six ticks, both ends included, divide the bar into five ruler steps.
  for (int i = 0; i <= 5; ++i) {
    const float px = barStart.x + static_cast<float>(i) * rulerStep * scale_;
    paint.PixelLine({px, barStart.y - 6.0f}, {px, barStart.y + 2.0f}, 1.5f, kInk);
  }
  paint.Fixed(Number(barUnits, 6) + " world units" + " (ticks: world x)", barEnd + Vector2(10.0f, 0.0f), {0.0f, 0.5f},
              14.0f, engine::FontStyle::Regular, kInk);

  // Until here only the painter's lists were filled; all drawing calls of the frame come from
  // Send, between the begin and the end.
  out.BeginFrame(kSky);
  paint.Send(out);
  out.EndFrame();
}

}  // namespace game
