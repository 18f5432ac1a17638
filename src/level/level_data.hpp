#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/contact_params.hpp"
#include "engine/math/vector2.hpp"
#include "engine/path/bezier_path.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

// One level as its file describes it: the template a map is made from, every placement a typed
// record read and range-checked when the file is read. The format is documented in
// content/levels/README.md.
struct LevelData {
  // Every coordinate of a level lies within this distance of the origin (world units).
  static constexpr float kWorldLimit = 10000.0f;
  // The longest a path may be, measured along its control points (world units): the path
  // sampler keeps a vertex every few centimetres.
  static constexpr float kLongestPath = 2000.0f;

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

  enum class DecorationKind { Tree, Rock, Grass };
  struct Decoration {
    DecorationKind kind = DecorationKind::Grass;
    engine::Vector2 at;
  };
  enum class EnemyKind { Dung, Bay, DuDay };
  // An enemy; an absent setting keeps the enemy's own default.
  struct EnemyPlace {
    EnemyKind kind = EnemyKind::Dung;
    engine::Vector2 at;
    bool flip = false;
    bool skipAutoFlip = false;
    bool lightning = false;  // fires a bolt onto the hero instead of a led arrow
    std::optional<std::int32_t> delayFire;
    std::optional<float> smoothTime;
    std::optional<ItemID> weapon;
  };
  enum class BossKind { Normal, ThangDung };
  // The boss; an absent setting keeps the boss's own default.
  struct BossPlace {
    BossKind kind = BossKind::Normal;
    engine::Vector2 at;
    std::string rig;  // a rig table other than the kind's, relative to the content folder; empty for none
    bool flip = false;
    std::optional<std::int32_t> health;
    std::optional<std::int32_t> delayFire;
    std::optional<float> smoothTime;
    std::optional<float> playerSafeRadius;
    std::vector<ItemID> weapons;  // one is drawn when the level is built; none never shoots
  };
  struct HostagePlace {
    engine::Vector2 at;
    bool flip = false;
  };
  // The bodies a barrel's blast or a falling trap hits.
  struct Threat {
    std::vector<int> enemies;   // indices into `enemies`
    std::vector<int> hostages;  // indices into `hostages`
    bool boss = false;
    float radius = 0.0f;  // adds what stands this near; 0 adds nothing
  };
  struct TrapPlace {
    engine::Vector2 at;  // where the chain hangs from
    float chain = 1.5f;
    Threat threat;
  };
  struct BarrelPlace {
    engine::Vector2 at;
    Threat threat;
  };
  struct TargetPlace {
    engine::Vector2 at;  // the foot of the post
    float post = 1.5f;
  };

  std::string file;
  int id = 0;
  bool isBossMap = false;
  int conTinNum = 0;
  std::vector<engine::BezierPath> paths;
  std::vector<Node> nodes;
  std::vector<CheckPointPlace> checkPoints;
  std::vector<std::vector<engine::Vector2>> ground;
  std::vector<Box> platforms;
  std::vector<Segment> mirrors;
  std::vector<OffsetZone> offsetZones;
  std::vector<CinemaZone> cinemaZones;
  std::vector<Decoration> decorations;
  std::vector<EnemyPlace> enemies;
  std::vector<HostagePlace> hostages;
  std::vector<TrapPlace> spikeTraps;
  std::vector<BarrelPlace> barrels;
  std::vector<TargetPlace> targets;  // practice targets on posts
  std::optional<BossPlace> boss;

  // The written names of the kinds ("Dung", "ThangDung", "tree").
  static std::string_view EnemyKindName(EnemyKind kind);
  static std::string_view BossKindName(BossKind kind);
  static std::string_view DecorationKindName(DecorationKind kind);

  // Reads the level file `file` (relative to the content folder); absent with every fault as
  // "file: field: what is wrong" appended to `faults`.
  static std::optional<LevelData> Load(const std::string& file, std::vector<std::string>& faults);
  // The same from the text of a level file named `file` in faults.
  static std::optional<LevelData> Parse(std::string_view text, const std::string& file,
                                        std::vector<std::string>& faults);
  // The same from a document; absent after recording its faults with the document's reader.
  static std::optional<LevelData> FromJson(const engine::JsonValue& doc);
  // Faults of the level taken alone: ordered nodes, checkpoint numbering, hostage count, and the
  // boss's own rig table when it names one (read from the content folder in use).
  std::vector<std::string> Check() const;
};

}  // namespace game
