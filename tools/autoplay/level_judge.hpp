#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace game {
class BayChong;
class Boss;
class Character;
class GameManager;
class Thung;
}  // namespace game

namespace tools {

class AutoPlayer;

// Watches the bot play and writes what a person would judge the level by, one JSON object a
// line: for every aim window (the hero's aim line shown, the world slowed) what the bot fired
// at and which share of the window each of those stayed whole inside the camera's view, and how
// much of it the hero did; each barrel's blast and the bodies it killed; each spike trap's fall
// and the bodies it killed; each win or loss, with the seconds the hero spent partly off screen
// and the boss's aimed shots and volleys of decoys, the arrows fired and the head shots, and
// for every target the longest it stayed whole in view during one window. It keeps every line
// it wrote; LevelRules holds them against the level's file.
class LevelJudge : public engine::Component {
 public:
  // Seconds a blast or a fall is given to kill before its line is written.
  static constexpr float kKillWait = 1.5f;

  // The view rectangle in world units.
  struct View {
    engine::Vector2 min;
    engine::Vector2 max;
  };

  // Puts a judge beside `bot` (on its object) writing to `report`; null with `error` set when
  // the file cannot be opened.
  static LevelJudge* Install(AutoPlayer& bot, const std::filesystem::path& report, std::string& error);
  // Puts a judge beside `bot` that only keeps its lines.
  static LevelJudge* Install(AutoPlayer& bot);
  ~LevelJudge() override;

  // True when the box from `min` to `max` lies whole inside `view` (edges included).
  static bool Whole(const View& view, engine::Vector2 min, engine::Vector2 max);
  // The world bounds of what `target` draws (a body's or a trap's drawing, else every graphic
  // below it); false when it draws nothing.
  static bool BoundsOf(const engine::Component& target, engine::Vector2& min, engine::Vector2& max);
  // True while `target` is still worth a shot: a live body, a standing barrel or board, a
  // hanging trap.
  static bool IsLive(const engine::Component& target);
  // A short name of what `target` is: an enemy's kind, "boss", "barrel", "trap" or "board".
  static std::string KindOf(const engine::Component& target);

  // Runs after the bot and the camera have moved for this frame.
  void LateUpdate() override;
  // Writes the lines still waiting: an open window, blasts and falls still counting their kills.
  void Finish();
  // Every line written so far, in order.
  const std::vector<nlohmann::json>& lines() const { return lines_; }

 private:
  // One thing the bot fired at in the current window.
  struct Aimed {
    engine::Ref<const engine::Component> target;
    std::string kind;
    engine::Vector2 at;
    bool wholeAtShot = false;
    bool mirrored = false;
    // Its drawing's bounds when fired at.
    engine::Vector2 min;
    engine::Vector2 max;
  };
  struct Window {
    bool open = false;
    int number = 0;
    double start = 0.0;
    // Game seconds (slowed) the window lasted.
    double gameSeconds = 0.0;
    int frames = 0;
    int heroWholeFrames = 0;
    // Where the hero's feet and the view were when it opened, and at its last frame.
    engine::Vector2 heroStart;
    engine::Vector2 heroEnd;
    View viewStart;
    View viewEnd;
    // Frames of the window each candidate was still a target (alive, standing, hanging), and
    // of those the frames it was whole in view (indexed like the candidates).
    std::vector<int> liveFrames;
    std::vector<int> wholeFrames;
    // Game seconds each candidate was a target, and of those the seconds it was whole in view.
    std::vector<double> liveSeconds;
    std::vector<double> wholeSeconds;
    std::vector<Aimed> aimed;
  };
  // A blast or a fall whose kills are still being counted.
  struct Pending {
    std::string event;
    engine::Vector2 at;
    std::vector<engine::Ref<game::Character>> bodies;
    std::vector<bool> aliveBefore;
    float wait = kKillWait;
  };

  void StartAttempt(game::GameManager& level);
  void Watch(game::GameManager& level, const View& view);
  void CloseWindow();
  void Flush(Pending& pending);
  void Write(const nlohmann::json& line);
  nlohmann::json Head(const char* event) const;

  engine::Ref<AutoPlayer> bot_;
  std::FILE* file_ = nullptr;
  // The level controller of the attempt being watched.
  engine::Ref<game::GameManager> level_;
  int levelId_ = 0;
  int attempt_ = 0;
  int seenShots_ = 0;
  int lastState_ = -1;
  // What may be aimed at in this attempt (enemies, boss, barrels, traps, boards).
  std::vector<engine::Ref<const engine::Component>> candidates_;
  // Where each candidate stood when the attempt began, and the longest it was whole in view
  // in one window (game seconds) with the seconds it was a target in that window and the
  // window's number (0 for none).
  std::vector<engine::Vector2> candidateAt_;
  std::vector<double> bestWhole_;
  std::vector<double> bestLive_;
  std::vector<int> bestWindow_;
  std::vector<engine::Ref<game::Thung>> barrels_;
  std::vector<bool> barrelStanding_;
  std::vector<engine::Ref<game::BayChong>> traps_;
  std::vector<bool> trapHanging_;
  std::vector<engine::Ref<game::Character>> bodies_;
  std::vector<bool> bodyAlive_;
  engine::Ref<game::Boss> boss_;
  bool bossFiring_ = false;
  float bossCoolDown_ = 0.0f;
  bool bossDecoying_ = false;
  int bossShots_ = 0;
  int bossVolleys_ = 0;
  std::vector<Pending> pending_;
  Window window_;
  double heroOutSeconds_ = 0.0;
  double heroOutRun_ = 0.0;
  double heroOutLongest_ = 0.0;
  double runningSeconds_ = 0.0;
  std::vector<nlohmann::json> lines_;
};

}  // namespace tools
