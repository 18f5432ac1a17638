#include "level/level_data.hpp"

#include <algorithm>

#include "actors/player_e_state.hpp"
#include "engine/platform/content_directory.hpp"

namespace game {

namespace {

using nlohmann::json;

// Reads fields of one file, collecting "file: field: what is wrong" for every fault.
struct Reader {
  const std::string& file;
  std::vector<std::string>& faults;

  void Fault(const std::string& field, const std::string& what) { faults.push_back(file + ": " + field + ": " + what); }

  bool Vec(const json& o, const char* key, const std::string& path, engine::Vector2& out, bool required = true) {
    const auto it = o.find(key);
    if (it == o.end()) {
      if (required) Fault(path + "." + key, "missing");
      return !required;
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      Fault(path + "." + key, "must be [x, y]");
      return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
  }
  template <class T>
  void Value(const json& o, const char* key, const std::string& path, T& out) {
    const auto it = o.find(key);
    if (it == o.end()) return;  // optional: the default stands
    if constexpr (std::is_same_v<T, bool>) {
      if (!it->is_boolean()) return Fault(path + "." + key, "must be true or false");
    } else {
      if (!it->is_number()) return Fault(path + "." + key, "must be a number");
    }
    out = it->get<T>();
  }
  const json* List(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end()) return nullptr;
    if (!it->is_array()) {
      Fault(key, "must be a list");
      return nullptr;
    }
    return &*it;
  }
};

void ReadState(Reader& r, const json& node, const std::string& path, PlayerStateParams& p) {
  r.Value(node, "complete", path, p.complete);
  r.Value(node, "changeState", path, p.changeState);
  r.Value(node, "trackState", path, p.trackState);
  r.Value(node, "loopState", path, p.loopState);
  r.Value(node, "flip", path, p.flip);
  r.Value(node, "slow", path, p.slow);
  r.Value(node, "enableGunLine", path, p.enableGunLine);
  r.Value(node, "skipEvent", path, p.skipEvent);
  const auto state = node.find("state");
  if (state == node.end()) return;
  if (state->is_number_integer()) {
    p.state = state->get<int>();
  } else if (state->is_string()) {
    if (auto named = PlayerEStateFromName(state->get<std::string>())) {
      p.state = static_cast<int>(*named);
    } else {
      r.Fault(path + ".state", "no hero state is called \"" + state->get<std::string>() + "\"");
    }
  } else {
    r.Fault(path + ".state", "must be a state name or number");
  }
}

void ReadPlacements(Reader& r, const json& doc, const char* key, std::vector<LevelData::Placement>& out) {
  const json* list = r.List(doc, key);
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
    const json& item = (*list)[i];
    if (!item.is_object()) {
      r.Fault(path, "must be an object");
      continue;
    }
    LevelData::Placement p;
    if (!r.Vec(item, "at", path, p.at)) continue;
    if (auto kind = item.find("kind"); kind != item.end() && kind->is_string()) p.kind = kind->get<std::string>();
    p.settings = item;
    out.push_back(std::move(p));
  }
}

}  // namespace

std::optional<LevelData> LevelData::Load(const std::string& file, std::vector<std::string>& faults) {
  std::string error;
  const auto doc = engine::ContentDirectory::ReadJson(file, error);
  if (!doc) {
    faults.push_back(error);
    return std::nullopt;
  }
  return Parse(*doc, file, faults);
}

std::optional<LevelData> LevelData::Parse(const nlohmann::json& doc, const std::string& file,
                                          std::vector<std::string>& faults) {
  const std::size_t before = faults.size();
  Reader r{file, faults};
  LevelData level;
  level.file = file;
  if (!doc.is_object()) {
    r.Fault("(top)", "must be an object");
    return std::nullopt;
  }
  if (!doc.contains("id") || !doc["id"].is_number_integer()) r.Fault("id", "missing or not a whole number");
  else level.id = doc["id"].get<int>();
  r.Value(doc, "isBossMap", "(top)", level.isBossMap);
  r.Value(doc, "conTinNum", "(top)", level.conTinNum);

  const json* paths = r.List(doc, "paths");
  if (paths == nullptr || paths->empty()) r.Fault("paths", "a level needs at least one path");
  if (paths != nullptr) {
    for (std::size_t i = 0; i < paths->size(); ++i) {
      std::string error;
      const json& anchors = (*paths)[i];
      if (!engine::BezierPath::FromJson(anchors, error)) r.Fault("paths[" + std::to_string(i) + "]", error);
      else level.paths.push_back(anchors);
    }
  }
  if (const json* nodes = r.List(doc, "nodes")) {
    for (std::size_t i = 0; i < nodes->size(); ++i) {
      const std::string path = "nodes[" + std::to_string(i) + "]";
      const json& item = (*nodes)[i];
      Node n;
      if (!item.is_object() || !r.Vec(item, "at", path, n.at)) continue;
      r.Vec(item, "size", path, n.size, false);
      ReadState(r, item, path, n.stateParams);
      r.Value(item, "followNodeId", path, n.followNodeId);
      r.Value(item, "nodeId", path, n.nodeId);
      r.Value(item, "resetFollowNode", path, n.resetFollowNode);
      level.nodes.push_back(n);
    }
  }
  if (const json* points = r.List(doc, "checkpoints")) {
    for (std::size_t i = 0; i < points->size(); ++i) {
      const std::string path = "checkpoints[" + std::to_string(i) + "]";
      const json& item = (*points)[i];
      CheckPointPlace c;
      if (!item.is_object() || !r.Vec(item, "at", path, c.at)) continue;
      r.Vec(item, "size", path, c.size, false);
      c.revive = c.at;
      r.Vec(item, "revive", path, c.revive, false);
      r.Value(item, "id", path, c.id);
      level.checkPoints.push_back(c);
    }
  }
  if (const json* ground = r.List(doc, "ground")) {
    for (std::size_t i = 0; i < ground->size(); ++i) {
      const json& chain = (*ground)[i];
      std::vector<engine::Vector2> line;
      for (std::size_t k = 0; chain.is_array() && k < chain.size(); ++k) {
        const json& p = chain[k];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) break;
        line.push_back({p[0].get<float>(), p[1].get<float>()});
      }
      if (line.size() < 2 || line.size() != chain.size())
        r.Fault("ground[" + std::to_string(i) + "]", "must be a list of at least two [x, y] points");
      else level.ground.push_back(std::move(line));
    }
  }
  if (const json* platforms = r.List(doc, "platforms")) {
    for (std::size_t i = 0; i < platforms->size(); ++i) {
      const std::string path = "platforms[" + std::to_string(i) + "]";
      Box b;
      if (r.Vec((*platforms)[i], "min", path, b.min) && r.Vec((*platforms)[i], "max", path, b.max))
        level.platforms.push_back(b);
    }
  }
  if (const json* mirrors = r.List(doc, "mirrors")) {
    for (std::size_t i = 0; i < mirrors->size(); ++i) {
      const std::string path = "mirrors[" + std::to_string(i) + "]";
      Segment s;
      if (r.Vec((*mirrors)[i], "from", path, s.from) && r.Vec((*mirrors)[i], "to", path, s.to)) level.mirrors.push_back(s);
    }
  }
  if (const json* zones = r.List(doc, "cameraOffsetZones")) {
    for (std::size_t i = 0; i < zones->size(); ++i) {
      const std::string path = "cameraOffsetZones[" + std::to_string(i) + "]";
      const json& item = (*zones)[i];
      OffsetZone z;
      if (!r.Vec(item, "min", path, z.area.min) || !r.Vec(item, "max", path, z.area.max)) continue;
      r.Value(item, "offsetXTarget", path, z.offsetXTarget);
      r.Value(item, "offsetXBase", path, z.offsetXBase);
      r.Value(item, "duration", path, z.duration);
      r.Value(item, "boss", path, z.boss);
      level.offsetZones.push_back(z);
    }
  }
  if (const json* zones = r.List(doc, "cameraCinemas")) {
    for (std::size_t i = 0; i < zones->size(); ++i) {
      const std::string path = "cameraCinemas[" + std::to_string(i) + "]";
      const json& item = (*zones)[i];
      CinemaZone z;
      if (!r.Vec(item, "min", path, z.area.min) || !r.Vec(item, "max", path, z.area.max)) continue;
      r.Value(item, "hold", path, z.hold);
      const auto points = item.find("points");
      if (points == item.end() || !points->is_array() || points->empty()) {
        r.Fault(path + ".points", "a cinematic needs at least one point to show");
        continue;
      }
      for (std::size_t k = 0; k < points->size(); ++k) {
        engine::Vector2 p;
        if (r.Vec(json{{"p", (*points)[k]}}, "p", path + ".points[" + std::to_string(k) + "]", p)) z.points.push_back(p);
      }
      level.cinemaZones.push_back(std::move(z));
    }
  }
  ReadPlacements(r, doc, "decorations", level.decorations);
  ReadPlacements(r, doc, "enemies", level.enemies);
  ReadPlacements(r, doc, "hostages", level.hostages);
  ReadPlacements(r, doc, "spikeTraps", level.spikeTraps);
  ReadPlacements(r, doc, "barrels", level.barrels);
  if (auto boss = doc.find("boss"); boss != doc.end() && !boss->is_null()) {
    Placement p;
    if (boss->is_object() && r.Vec(*boss, "at", "boss", p.at)) {
      if (auto kind = boss->find("kind"); kind != boss->end() && kind->is_string()) p.kind = kind->get<std::string>();
      p.settings = *boss;
      level.boss = p;
    } else if (!boss->is_object()) {
      r.Fault("boss", "must be an object or null");
    }
  }
  if (faults.size() != before) return std::nullopt;
  return level;
}

std::vector<std::string> LevelData::Check() const {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& field, const std::string& what) { faults.push_back(file + ": " + field + ": " + what); };
  // Ordered nodes, in running order (left to right), must start with a reset and count up by one.
  std::vector<const Node*> ordered;
  for (const Node& n : nodes)
    if (n.followNodeId) ordered.push_back(&n);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Node* a, const Node* b) { return a->at.x < b->at.x; });
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const Node& n = *ordered[i];
    const std::string where = "nodes (ordered node " + std::to_string(n.nodeId) + ")";
    if (i == 0 && !n.resetFollowNode) fault(where, "the first ordered node must restart the sequence (resetFollowNode)");
    if (i > 0 && !n.resetFollowNode && n.nodeId != ordered[i - 1]->nodeId + 1)
      fault(where, "follows ordered node " + std::to_string(ordered[i - 1]->nodeId) + "; it can never fire");
  }
  // Checkpoints are numbered 1, 2, ... in running order.
  std::vector<const CheckPointPlace*> points;
  for (const CheckPointPlace& c : checkPoints) points.push_back(&c);
  std::stable_sort(points.begin(), points.end(), [](auto* a, auto* b) { return a->at.x < b->at.x; });
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i]->id != static_cast<int>(i) + 1) {
      fault("checkpoints", "checkpoint number " + std::to_string(i + 1) + " along the level has id " +
                               std::to_string(points[i]->id) + "; they must be 1, 2, ... in running order");
      break;
    }
  }
  if (conTinNum != static_cast<int>(hostages.size()))
    fault("conTinNum", std::to_string(conTinNum) + " but " + std::to_string(hostages.size()) + " hostages are placed");
  if (isBossMap != boss.has_value()) fault("boss", isBossMap ? "a boss map needs a boss" : "only a boss map has a boss");
  return faults;
}

}  // namespace game
