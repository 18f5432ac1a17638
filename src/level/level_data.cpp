/*
 * Reads a level from JSON into a LevelData, then checks what single fields cannot tell. Load and
 * Parse both end in FromJson, whose small readers note a fault, fall back to a default and read
 * on, so one pass can list several faults. The fault count decides at the end whether the level is
 * handed out. Enemies and hostages are read before the traps and barrels, which refer to them by
 * index. Check works on a finished level, compares its parts with each other and returns a fault
 * list of its own.
 */
#include "level/level_data.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "actors/actor_rig.hpp"
#include "actors/player_e_state.hpp"
#include "config/enum_names.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

using engine::JsonValue;
using engine::Vector2;
using EnemyKind = LevelData::EnemyKind;
using BossKind = LevelData::BossKind;
using DecorationKind = LevelData::DecorationKind;

constexpr float kWorld = LevelData::kWorldLimit;
// Areas (trigger zones, checkpoints) are at most this wide or high.
constexpr float kLargestArea = 100.0f;
// Seconds a camera move or hold may take.
constexpr float kLongestShot = 60.0f;
// Upper limit for ids, for the hostage count and for indices into the lists.
constexpr std::int32_t kMostOfAKind = 10000;

// One table serves both directions: reading finds a kind by its name, and EnemyKindName gives the
// name back. A new kind needs a row here and a higher count in the type.
constexpr EnumNames<EnemyKind, 3> kEnemyKinds({{
    {EnemyKind::Dung, "Dung"},
    {EnemyKind::Bay, "Bay"},
    {EnemyKind::DuDay, "DuDay"},
}});
constexpr EnumNames<BossKind, 2> kBossKinds({{
    {BossKind::Normal, "Normal"},
    {BossKind::ThangDung, "ThangDung"},
}});
constexpr EnumNames<DecorationKind, 3> kDecorationKinds({{
    {DecorationKind::Tree, "tree"},
    {DecorationKind::Rock, "rock"},
    {DecorationKind::Grass, "grass"},
}});

// Without a usable point the result is (0, 0), so the rest of the object can still be read.
Vector2 Point(const JsonValue& o, std::string_view key) { return o.Point(key, -kWorld, kWorld).value_or(Vector2{}); }

Vector2 Size(const JsonValue& o, std::string_view key, Vector2 fallback) {
  const Vector2 size = o.PointOr(key, 0.0f, kLargestArea, fallback);
  // The range above lets 0 through, so it is ruled out here. Only a size written in the file is
  // tested, not the caller's fallback.
  if (o.Has(key) && (size.x <= 0.0f || size.y <= 0.0f)) o.FaultAt(key, "must be wider and higher than 0");
  return size;
}

LevelData::Box ReadBox(const JsonValue& o) {
  LevelData::Box box{Point(o, "min"), Point(o, "max")};
  // Compared only when both corners are written, since an absent one reads as (0, 0) and would
  // bring a misleading second fault. Equal coordinates pass, so a box may be flat.
  if (o.Has("min") && o.Has("max") && (box.max.x < box.min.x || box.max.y < box.min.y))
    o.FaultAt("max", "must lie above and right of min");
  return box;
}

// A hero state written by name ("Run") or by its number.
std::int32_t ReadState(const JsonValue& state) {
  if (state.IsString())
    return static_cast<std::int32_t>(
        state.AsNamed<PlayerEState>("a hero state", PlayerEStateFromName).value_or(PlayerEState::None));
  // -1 empties the hero's track.
  const std::optional<std::int32_t> number = state.AsInt(-1, std::numeric_limits<std::int32_t>::max());
  // The range lets every number from 0 up through, so the name table decides which of them are
  // states; -1 has no name and is exempt.
  if (number && *number >= 0 && PlayerEStateName(static_cast<PlayerEState>(*number)).empty())
    state.Fault("no hero state has the number " + std::to_string(*number));
  return number.value_or(0);
}

// Each default of PlayerStateParams is passed as its own fallback, so an absent key keeps it. The
// keys lie directly in the node's object, so a key added here must also join the node's list of
// known keys.
PlayerStateParams ReadOrder(const JsonValue& node) {
  PlayerStateParams p;
  p.complete = node.BoolOr("complete", p.complete);
  p.changeState = node.BoolOr("changeState", p.changeState);
  p.trackState = node.IntOr("trackState", 0, 16, p.trackState);
  p.loopState = node.BoolOr("loopState", p.loopState);
  p.flip = node.BoolOr("flip", p.flip);
  p.slow = node.BoolOr("slow", p.slow);
  p.enableGunLine = node.BoolOr("enableGunLine", p.enableGunLine);
  p.skipEvent = node.BoolOr("skipEvent", p.skipEvent);
  if (const std::optional<JsonValue> state = node.OptionalField("state")) p.state = ReadState(*state);
  return p;
}

// The path's length along its control points, which no curve through them exceeds.
float ControlLength(const engine::BezierPath& path) {
  // Summed in double so that many short steps do not lose precision, and narrowed once at the end.
  double length = 0.0;
  for (int i = 0; i < path.segmentCount(); ++i) {
    const auto points = path.Segment(i);
    // Control points (0,0), (0,3), (4,3), (4,0) add 3 + 4 + 3 = 10, more than the curve they
    // shape.
    for (std::size_t k = 1; k < points.size(); ++k)
      length += std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
  }
  return static_cast<float>(length);
}

// Reads a list of indices into `count` placed bodies. With a count of 3, entries 0 to 2 are kept
// and 3 is a fault; with a count of 0 no index is valid. An absent key or a value that is not a
// list gives an empty result, and repeated entries stay.
std::vector<int> Indices(const JsonValue& o, std::string_view key, std::size_t count, const char* what) {
  std::vector<int> out;
  const std::optional<JsonValue> list = o.OptionalField(key);
  if (!list || !list->ExpectArray()) return out;
  for (const JsonValue& entry : list->Elements()) {
    const std::optional<std::int32_t> i = entry.AsInt(0, kMostOfAKind);
    if (i && static_cast<std::size_t>(*i) >= count)
      entry.Fault("the level has no " + std::string(what) + " " + std::to_string(*i) + " (it places " +
                  std::to_string(count) + ")");
    else if (i)
      out.push_back(*i);
  }
  return out;
}

// `level` must already hold its enemies and hostages, because the sizes of those lists bound the
// indices.
LevelData::Threat ReadThreat(const JsonValue& o, const LevelData& level) {
  LevelData::Threat t;
  t.enemies = Indices(o, "enemies", level.enemies.size(), "enemy");
  t.hostages = Indices(o, "hostages", level.hostages.size(), "hostage");
  t.boss = o.BoolOr("boss", t.boss);
  t.radius = o.FloatOr("radius", 0.0f, kLargestArea, t.radius);
  return t;
}

// An enemy's weapon: a bow of the enemies' or the boss's (items from 900 up).
std::optional<ItemID> ReadEnemyWeapon(const JsonValue& value) {
  const std::optional<ItemID> id = value.AsNamed<ItemID>("an item", ItemIDFromName);
  // Both conditions must hold: an item numbered 900 or more that is no weapon is refused, and so
  // is a weapon with a lower number.
  if (id && (!IsWeapon(*id) || ItemIDValue(*id) < 900)) {
    value.Fault(std::string(ItemIDName(*id)) + " is not an enemy's weapon");
    return std::nullopt;
  }
  return id;
}

// Gives back a place even when some of its fields are at fault; the faults themselves make
// FromJson refuse the level.
std::optional<LevelData::EnemyPlace> ReadEnemy(const JsonValue& e) {
  e.OnlyKnown({"kind", "at", "flip", "skipAutoFlip", "delayFire", "fireType", "weapon", "smoothTime"});
  LevelData::EnemyPlace p;
  p.kind = e.Named<EnemyKind>("kind", "an enemy kind (Dung, Bay, DuDay)", [](std::string_view n) {
              return kEnemyKinds.FromName(n);
            }).value_or(p.kind);
  p.at = Point(e, "at");
  p.flip = e.BoolOr("flip", p.flip);
  p.skipAutoFlip = e.BoolOr("skipAutoFlip", p.skipAutoFlip);
  // Set only when the key is present, so that a delay left out stays distinct from a delay of 0.
  // The smooth time below works the same way.
  if (e.Has("delayFire")) p.delayFire = e.Int("delayFire", 0, 100);
  if (e.Has("smoothTime")) p.smoothTime = e.Float("smoothTime", 0.0f, 10.0f);
  if (const std::optional<JsonValue> fire = e.OptionalField("fireType")) {
    const std::optional<std::string> type = fire->AsText();
    if (type && *type != "Normal" && *type != "Lightning")
      fire->Fault("\"" + *type + "\" is neither Normal nor Lightning");
    // An empty optional equals no text, so a type that could not be read leaves this false.
    p.lightning = type == "Lightning";
  }
  if (const std::optional<JsonValue> weapon = e.OptionalField("weapon")) p.weapon = ReadEnemyWeapon(*weapon);
  return p;
}

std::optional<LevelData::BossPlace> ReadBoss(const JsonValue& b) {
  b.OnlyKnown(
      {"kind", "at", "rig", "flip", "health", "weapon", "weapons", "delayFire", "smoothTime", "playerSafeRadius"});
  LevelData::BossPlace p;
  p.kind = b.NamedOr<BossKind>(
      "kind", "a boss kind (Normal, ThangDung)", [](std::string_view n) { return kBossKinds.FromName(n); }, p.kind);
  p.at = Point(b, "at");
  p.rig = b.TextOr("rig", "");
  p.flip = b.BoolOr("flip", p.flip);
  if (b.Has("health")) p.health = b.Int("health", 1, 1000000);
  if (b.Has("delayFire")) p.delayFire = b.Int("delayFire", 0, 100);
  if (b.Has("smoothTime")) p.smoothTime = b.Float("smoothTime", 0.0f, 10.0f);
  if (b.Has("playerSafeRadius")) p.playerSafeRadius = b.Float("playerSafeRadius", 0.0f, kLargestArea);
  // Both keys feed one list: the single weapon comes first, then those of the list in the order
  // written. Repeated names stay, and names that are not an enemy's weapon are left out.
  if (const std::optional<JsonValue> one = b.OptionalField("weapon"))
    if (std::optional<ItemID> id = ReadEnemyWeapon(*one)) p.weapons.push_back(*id);
  if (const std::optional<JsonValue> many = b.OptionalField("weapons"); many && many->ExpectArray())
    for (const JsonValue& name : many->Elements())
      if (std::optional<ItemID> id = ReadEnemyWeapon(name)) p.weapons.push_back(*id);
  return p;
}

std::vector<Vector2> ReadLine(const JsonValue& chain) {
  std::vector<Vector2> line;
  // The count is that of the entries written; an entry that gives no point is left out below, so
  // the result can be shorter than the list.
  if (!chain.IsArray() || chain.size() < 2) {
    chain.Fault("must be a list of at least two [x, y] points");
    return line;
  }
  for (const JsonValue& p : chain.Elements())
    if (std::optional<Vector2> point = p.AsPoint(-kWorld, kWorld)) line.push_back(*point);
  return line;
}

}  // namespace

std::string_view LevelData::EnemyKindName(EnemyKind kind) { return kEnemyKinds.Name(kind); }

std::string_view LevelData::BossKindName(BossKind kind) { return kBossKinds.Name(kind); }

std::string_view LevelData::DecorationKindName(DecorationKind kind) { return kDecorationKinds.Name(kind); }

std::optional<LevelData> LevelData::Load(const std::string& file, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Load(engine::ContentDirectory::Resolve(file));
  return doc ? FromJson(*doc) : std::nullopt;
}

// The same reading as Load, from text already in memory; `file` is the name the reader gets for
// it.
std::optional<LevelData> LevelData::Parse(std::string_view text, const std::string& file,
                                          std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Parse(text, file);
  return doc ? FromJson(*doc) : std::nullopt;
}

std::optional<LevelData> LevelData::FromJson(const JsonValue& doc) {
  // The fault list belongs to the caller and may already hold entries, so only those added from
  // here on count against this level.
  const std::size_t before = doc.faultCount();
  LevelData level;
  level.file = doc.reader().file();
  if (!doc.ExpectObject()) return std::nullopt;
  // A new field must be named here as well as read below, or a level that uses it is reported for
  // an unknown key. The lists of the nested objects work the same way.
  doc.OnlyKnown({"id", "isBossMap", "conTinNum", "paths", "nodes", "checkpoints", "ground", "platforms", "mirrors",
                 "cameraOffsetZones", "cameraCinemas", "decorations", "enemies", "hostages", "spikeTraps", "barrels",
                 "targets", "boss"});
  // 0 lies outside the allowed 1 to 10000, so no level that is handed out carries it.
  level.id = doc.Int("id", 1, kMostOfAKind).value_or(0);
  level.isBossMap = doc.BoolOr("isBossMap", level.isBossMap);
  level.conTinNum = doc.IntOr("conTinNum", 0, kMostOfAKind, level.conTinNum);

  if (const std::optional<JsonValue> paths = doc.Array("paths")) {
    if (paths->size() == 0) paths->Fault("a level needs at least one path");
    for (const JsonValue& anchors : paths->Elements()) {
      std::optional<engine::BezierPath> path = engine::BezierPath::FromJson(anchors, kWorld);
      // Measured along the control points, the length is an upper bound: a path that passes is
      // never longer than the limit, while one refused here may have a somewhat shorter curve.
      if (path && ControlLength(*path) > kLongestPath)
        anchors.Fault("is " + std::to_string(static_cast<long>(ControlLength(*path))) +
                      " units long along its control points; a path may be " +
                      std::to_string(static_cast<long>(kLongestPath)) + " at most");
      else if (path)
        level.paths.push_back(std::move(*path));
    }
  }
  level.nodes = doc.ObjectList<Node>(
      "nodes",
      [](const JsonValue& n) -> std::optional<Node> {
        n.OnlyKnown({"at", "size", "state", "complete", "changeState", "trackState", "loopState", "flip", "slow",
                     "enableGunLine", "skipEvent", "followNodeId", "nodeId", "resetFollowNode"});
        Node node;
        node.at = Point(n, "at");
        node.size = Size(n, "size", node.size);
        node.stateParams = ReadOrder(n);
        node.followNodeId = n.BoolOr("followNodeId", node.followNodeId);
        node.nodeId = n.IntOr("nodeId", 0, kMostOfAKind, node.nodeId);
        node.resetFollowNode = n.BoolOr("resetFollowNode", node.resetFollowNode);
        return node;
      },
      false);
  level.checkPoints = doc.ObjectList<CheckPointPlace>(
      "checkpoints",
      [](const JsonValue& c) -> std::optional<CheckPointPlace> {
        c.OnlyKnown({"id", "at", "size", "revive"});
        CheckPointPlace point;
        point.at = Point(c, "at");
        point.size = Size(c, "size", point.size);
        // Read after `at`, because a checkpoint without a revive point of its own uses the flag's
        // position.
        point.revive = c.PointOr("revive", -kWorld, kWorld, point.at);
        point.id = c.IntOr("id", 1, kMostOfAKind, point.id);
        return point;
      },
      false);
  // ReadLine gives back a line for each entry, an empty one on a fault, so positions in this list
  // match those in the file.
  if (const std::optional<JsonValue> ground = doc.OptionalField("ground"); ground && ground->ExpectArray())
    for (const JsonValue& chain : ground->Elements()) level.ground.push_back(ReadLine(chain));
  level.platforms = doc.ObjectList<Box>(
      "platforms",
      [](const JsonValue& b) -> std::optional<Box> {
        b.OnlyKnown({"min", "max"});
        return ReadBox(b);
      },
      false);
  level.mirrors = doc.ObjectList<Segment>(
      "mirrors",
      [](const JsonValue& m) -> std::optional<Segment> {
        m.OnlyKnown({"from", "to"});
        return Segment{Point(m, "from"), Point(m, "to")};
      },
      false);
  level.offsetZones = doc.ObjectList<OffsetZone>(
      "cameraOffsetZones",
      [](const JsonValue& z) -> std::optional<OffsetZone> {
        z.OnlyKnown({"min", "max", "offsetXTarget", "offsetXBase", "duration", "boss"});
        OffsetZone zone;
        zone.area = ReadBox(z);
        zone.offsetXTarget = z.FloatOr("offsetXTarget", -kLargestArea, kLargestArea, zone.offsetXTarget);
        zone.offsetXBase = z.FloatOr("offsetXBase", -kLargestArea, kLargestArea, zone.offsetXBase);
        zone.duration = z.FloatOr("duration", 0.0f, kLongestShot, zone.duration);
        zone.boss = z.BoolOr("boss", zone.boss);
        return zone;
      },
      false);
  level.cinemaZones = doc.ObjectList<CinemaZone>(
      "cameraCinemas",
      [](const JsonValue& z) -> std::optional<CinemaZone> {
        z.OnlyKnown({"min", "max", "points", "hold"});
        CinemaZone zone;
        zone.area = ReadBox(z);
        zone.hold = z.FloatOr("hold", 0.0f, kLongestShot, zone.hold);
        const std::optional<JsonValue> points = z.Array("points");
        if (points && points->size() == 0) points->Fault("a cinematic needs at least one point to show");
        // When the list is absent, the empty vector gives the loop nothing to walk. Whichever
        // vector is chosen lives until the loop ends.
        for (const JsonValue& p : points ? points->Elements() : std::vector<JsonValue>{})
          if (std::optional<Vector2> point = p.AsPoint(-kWorld, kWorld)) zone.points.push_back(*point);
        return zone;
      },
      false);
  level.decorations = doc.ObjectList<Decoration>(
      "decorations",
      [](const JsonValue& d) -> std::optional<Decoration> {
        d.OnlyKnown({"kind", "at"});
        Decoration decoration;
        decoration.kind = d.NamedOr<DecorationKind>(
            "kind", "a decoration (tree, rock, grass)", [](std::string_view n) { return kDecorationKinds.FromName(n); },
            decoration.kind);
        decoration.at = Point(d, "at");
        return decoration;
      },
      false);
  level.enemies = doc.ObjectList<EnemyPlace>("enemies", ReadEnemy, false);
  level.hostages = doc.ObjectList<HostagePlace>(
      "hostages",
      [](const JsonValue& h) -> std::optional<HostagePlace> {
        h.OnlyKnown({"at", "flip"});
        return HostagePlace{Point(h, "at"), h.BoolOr("flip", false)};
      },
      false);
  // Traps and barrels name bodies by their place in the lists above.
  level.spikeTraps = doc.ObjectList<TrapPlace>(
      "spikeTraps",
      [&level](const JsonValue& t) -> std::optional<TrapPlace> {
        t.OnlyKnown({"at", "chain", "enemies", "hostages", "boss", "radius"});
        TrapPlace trap;
        trap.at = Point(t, "at");
        trap.chain = t.FloatOr("chain", 0.2f, 6.0f, trap.chain);
        // The level is captured by reference, so the trap sees the enemies and hostages read a
        // moment ago; moving this list above theirs would make every index a fault.
        trap.threat = ReadThreat(t, level);
        return trap;
      },
      false);
  level.barrels = doc.ObjectList<BarrelPlace>(
      "barrels",
      [&level](const JsonValue& b) -> std::optional<BarrelPlace> {
        b.OnlyKnown({"at", "enemies", "hostages", "boss", "radius"});
        return BarrelPlace{Point(b, "at"), ReadThreat(b, level)};
      },
      false);
  level.targets = doc.ObjectList<TargetPlace>(
      "targets",
      [](const JsonValue& t) -> std::optional<TargetPlace> {
        t.OnlyKnown({"at", "post"});
        TargetPlace target;
        target.at = Point(t, "at");
        // Between knee and roof height.
        target.post = t.FloatOr("post", 0.3f, 4.0f, target.post);
        return target;
      },
      false);
  // An explicit null means no boss, just as leaving the key out does; any other value that is not
  // an object is a fault.
  if (const std::optional<JsonValue> boss = doc.OptionalField("boss"); boss && !boss->IsNull()) {
    if (boss->IsObject()) {
      level.boss = ReadBoss(*boss);
    } else {
      boss->Fault("must be an object or null");
    }
  }
  // One fault is enough to refuse the whole level, so callers do not get one where defaults have
  // taken the place of bad values.
  if (doc.faultCount() != before) return std::nullopt;
  return level;
}

// Gathers faults instead of stopping at the first, and changes nothing in the level. An empty
// result means that none was found.
std::vector<std::string> LevelData::Check() const {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& field, const std::string& what) {
    faults.push_back(file + ": " + field + ": " + what);
  };
  // Ordered nodes, in running order (left to right), must start with a reset and count up by one.
  std::vector<const Node*> ordered;
  for (const Node& n : nodes)
    if (n.followNodeId) ordered.push_back(&n);
  // Sorts pointers, so the nodes themselves keep the file's order. The sort is stable: nodes at
  // the same x stay in the order they were written.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Node* a, const Node* b) { return a->at.x < b->at.x; });
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const Node& n = *ordered[i];
    const std::string where = "nodes (ordered node " + std::to_string(n.nodeId) + ")";
    if (i == 0 && !n.resetFollowNode)
      fault(where, "the first ordered node must restart the sequence (resetFollowNode)");
    // Numbers 1, 2, 4 give a fault at the third node, since 2 + 1 is 3. A node that restarts the
    // sequence may carry any number, and the count goes on from it: after a restart at 5 the next
    // must be 6.
    if (i > 0 && !n.resetFollowNode && n.nodeId != ordered[i - 1]->nodeId + 1)
      fault(where, "follows ordered node " + std::to_string(ordered[i - 1]->nodeId) + "; it can never fire");
  }
  // Checkpoints are numbered 1, 2, ... in running order.
  std::vector<const CheckPointPlace*> points;
  for (const CheckPointPlace& c : checkPoints) points.push_back(&c);
  std::stable_sort(points.begin(), points.end(), [](auto* a, auto* b) { return a->at.x < b->at.x; });
  for (std::size_t i = 0; i < points.size(); ++i) {
    // With ids 1, 3, 2 along the level, the second place holds 3 instead of 2. Only this first
    // mismatch is reported, since one wrong number usually puts those after it out of step too.
    if (points[i]->id != static_cast<int>(i) + 1) {
      fault("checkpoints", "checkpoint number " + std::to_string(i + 1) + " along the level has id " +
                               std::to_string(points[i]->id) + "; they must be 1, 2, ... in running order");
      break;
    }
  }
  // The file states the number of hostages apart from the list that places them, and the two must
  // agree.
  if (conTinNum != static_cast<int>(hostages.size()))
    fault("conTinNum", std::to_string(conTinNum) + " but " + std::to_string(hostages.size()) + " hostages are placed");
  // The flag and the boss must come together or not at all; the message tells which of the two is
  // lacking.
  if (isBossMap != boss.has_value())
    fault("boss", isBossMap ? "a boss map needs a boss" : "only a boss map has a boss");
  // A rig of the level's own choosing is read as the boss's builder will read it; one of the
  // bodies' shipped tables is read, and its faults listed, by the content check itself.
  if (boss && !boss->rig.empty()) {
    // Given to the file test below so that a file system error counts as a missing file instead of
    // throwing.
    std::error_code missing;
    // Compared as string views, so the text of the names decides and not their addresses.
    const bool shipped = std::ranges::find(ActorRig::kShippedFiles, std::string_view(boss->rig)) !=
                         std::ranges::end(ActorRig::kShippedFiles);
    // Existence is tested first, so a shipped table that is gone is reported here too; only the
    // reading of its contents is left out for shipped ones.
    if (!std::filesystem::exists(engine::ContentDirectory::Resolve(boss->rig), missing))
      fault("boss.rig", "no rig table \"" + boss->rig + "\" in the content folder");
    else if (!shipped)
      ActorRig::Read(engine::ContentDirectory::path(), boss->rig, faults);
  }
  return faults;
}

}  // namespace game
