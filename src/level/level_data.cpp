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
  // Calls `read(item, path)` for each entry of the list `key` (absent: nothing), path as "key[i]".
  template <class Read>
  void Each(const json& o, const char* key, Read read) {
    const json* list = List(o, key);
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i)
      read((*list)[i], std::string(key) + "[" + std::to_string(i) + "]");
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
  r.Each(doc, key, [&](const json& item, const std::string& path) {
    if (!item.is_object()) return r.Fault(path, "must be an object");
    LevelData::Placement p;
    if (!r.Vec(item, "at", path, p.at)) return;
    if (auto kind = item.find("kind"); kind != item.end() && kind->is_string()) p.kind = kind->get<std::string>();
    p.settings = item;
    out.push_back(std::move(p));
  });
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
  r.Each(doc, "nodes", [&](const json& item, const std::string& path) {
    Node n;
    if (!item.is_object() || !r.Vec(item, "at", path, n.at)) return;
    r.Vec(item, "size", path, n.size, false);
    ReadState(r, item, path, n.stateParams);
    r.Value(item, "followNodeId", path, n.followNodeId);
    r.Value(item, "nodeId", path, n.nodeId);
    r.Value(item, "resetFollowNode", path, n.resetFollowNode);
    level.nodes.push_back(n);
  });
  r.Each(doc, "checkpoints", [&](const json& item, const std::string& path) {
    CheckPointPlace c;
    if (!item.is_object() || !r.Vec(item, "at", path, c.at)) return;
    r.Vec(item, "size", path, c.size, false);
    c.revive = c.at;
    r.Vec(item, "revive", path, c.revive, false);
    r.Value(item, "id", path, c.id);
    level.checkPoints.push_back(c);
  });
  r.Each(doc, "ground", [&](const json& chain, const std::string& path) {
    std::vector<engine::Vector2> line;
    for (std::size_t k = 0; chain.is_array() && k < chain.size(); ++k) {
      const json& p = chain[k];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) break;
      line.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    if (line.size() < 2 || line.size() != chain.size()) return r.Fault(path, "must be a list of at least two [x, y] points");
    level.ground.push_back(std::move(line));
  });
  r.Each(doc, "platforms", [&](const json& item, const std::string& path) {
    Box b;
    if (r.Vec(item, "min", path, b.min) && r.Vec(item, "max", path, b.max)) level.platforms.push_back(b);
  });
  r.Each(doc, "mirrors", [&](const json& item, const std::string& path) {
    Segment m;
    if (r.Vec(item, "from", path, m.from) && r.Vec(item, "to", path, m.to)) level.mirrors.push_back(m);
  });
  r.Each(doc, "cameraOffsetZones", [&](const json& item, const std::string& path) {
    OffsetZone z;
    if (!r.Vec(item, "min", path, z.area.min) || !r.Vec(item, "max", path, z.area.max)) return;
    r.Value(item, "offsetXTarget", path, z.offsetXTarget);
    r.Value(item, "offsetXBase", path, z.offsetXBase);
    r.Value(item, "duration", path, z.duration);
    r.Value(item, "boss", path, z.boss);
    level.offsetZones.push_back(z);
  });
  r.Each(doc, "cameraCinemas", [&](const json& item, const std::string& path) {
    CinemaZone z;
    if (!r.Vec(item, "min", path, z.area.min) || !r.Vec(item, "max", path, z.area.max)) return;
    r.Value(item, "hold", path, z.hold);
    const auto points = item.find("points");
    if (points == item.end() || !points->is_array() || points->empty())
      return r.Fault(path + ".points", "a cinematic needs at least one point to show");
    for (std::size_t k = 0; k < points->size(); ++k) {
      engine::Vector2 p;
      if (r.Vec(json{{"p", (*points)[k]}}, "p", path + ".points[" + std::to_string(k) + "]", p)) z.points.push_back(p);
    }
    level.cinemaZones.push_back(std::move(z));
  });
  ReadPlacements(r, doc, "decorations", level.decorations);
  ReadPlacements(r, doc, "enemies", level.enemies);
  ReadPlacements(r, doc, "hostages", level.hostages);
  ReadPlacements(r, doc, "spikeTraps", level.spikeTraps);
  ReadPlacements(r, doc, "barrels", level.barrels);
  ReadPlacements(r, doc, "targets", level.targets);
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
  // A practice target's post is between knee and roof height.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const auto post = targets[i].settings.find("post");
    if (post == targets[i].settings.end()) continue;
    if (!post->is_number() || post->get<float>() < 0.3f || post->get<float>() > 4.0f)
      fault("targets[" + std::to_string(i) + "].post", "must be a height between 0.3 and 4");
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
