#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/contact_params.hpp"
#include "engine/math/vector2.hpp"
#include "engine/path/bezier_path.hpp"

namespace game {

// One level as its file describes it: the template a map is made from. The format is
// documented in content/levels/README.md.
struct LevelData {
  struct Node {
    engine::Vector2 at;
    engine::Vector2 size{0.6f, 3.0f};
    PlayerStateParams stateParams;
    bool followNodeId = false;
    int nodeId = 0;
    bool resetFollowNode = false;
  };
  struct CheckPointPlace {
    int id = 1;
    engine::Vector2 at;
    engine::Vector2 size{0.6f, 3.0f};
    engine::Vector2 revive;
  };
  struct Segment {
    engine::Vector2 from;
    engine::Vector2 to;
  };
  struct Box {
    engine::Vector2 min;
    engine::Vector2 max;
  };
  struct OffsetZone {
    Box area;
    float offsetXTarget = 0.0f;
    float offsetXBase = 0.0f;
    float duration = 2.0f;
    bool boss = false;
  };
  struct CinemaZone {
    Box area;
    // The points the camera visits, each held for `hold` seconds.
    std::vector<engine::Vector2> points;
    float hold = 1.0f;
  };
  // Something a later part of the level brings to life: an enemy, the boss, a hostage, a trap,
  // a barrel, a decoration. Its settings stay as written for the code that makes it.
  struct Placement {
    std::string kind;
    engine::Vector2 at;
    nlohmann::json settings;
  };

  std::string file;
  int id = 0;
  bool isBossMap = false;
  int conTinNum = 0;
  std::vector<nlohmann::json> paths;  // each a list of anchors
  std::vector<Node> nodes;
  std::vector<CheckPointPlace> checkPoints;
  std::vector<std::vector<engine::Vector2>> ground;
  std::vector<Box> platforms;
  std::vector<Segment> mirrors;
  std::vector<OffsetZone> offsetZones;
  std::vector<CinemaZone> cinemaZones;
  std::vector<Placement> decorations;
  std::vector<Placement> enemies;
  std::vector<Placement> hostages;
  std::vector<Placement> spikeTraps;
  std::vector<Placement> barrels;
  std::vector<Placement> targets;  // practice targets on posts
  std::optional<Placement> boss;

  // Reads the level file `file` (relative to the content folder); absent with every fault as
  // "file: field: what is wrong" appended to `faults`.
  static std::optional<LevelData> Load(const std::string& file, std::vector<std::string>& faults);
  // The same from a parsed document (`file` names it in faults).
  static std::optional<LevelData> Parse(const nlohmann::json& doc, const std::string& file,
                                        std::vector<std::string>& faults);
  // Faults of the level taken alone: ordered nodes, checkpoint numbering, hostage count.
  std::vector<std::string> Check() const;
};

}  // namespace game
