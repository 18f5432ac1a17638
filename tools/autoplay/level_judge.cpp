/*
 * Turns each frame of the bot's play into report lines. LateUpdate finds the running level, has
 * StartAttempt list its actors when a new level controller appears, and then passes the camera's
 * rectangle to Watch. Watch compares each actor with what was stored the frame before, so its
 * checks depend on their order: blasts and falls are judged before the stored life flags are
 * refreshed, and shots are credited before an aim window closes. The per-candidate vectors share
 * one index, which also appears in the report. Finish must be called at the end of a run to write
 * what is still waiting, since the destructor only closes the file.
 */
#include "tools/autoplay/level_judge.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "actors/bay_chong.hpp"
#include "actors/boss.hpp"
#include "actors/con_tin.hpp"
#include "actors/enemy.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/practice_target.hpp"
#include "actors/thung.hpp"
#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphic.hpp"
#include "level/camera_manager.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "tools/autoplay/auto_player.hpp"

namespace tools {

using game::GameManager;

namespace {

// Rounded to a hundredth, so the lines stay short and read well.
double Round(double value) { return static_cast<double>(static_cast<long long>(value * 100.0 + (value < 0 ? -0.5 : 0.5))) / 100.0; }

// A position as [x, y]; (1.234, -0.567) becomes [1.23, -0.57].
nlohmann::json Point(engine::Vector2 p) { return nlohmann::json::array({Round(p.x), Round(p.y)}); }

nlohmann::json Box(engine::Vector2 min, engine::Vector2 max) { return nlohmann::json::array({Point(min), Point(max)}); }

// Takes the transform's position as the place of the component, for all kinds of actor alike.
engine::Vector2 Feet(const engine::Component& c) { return c.transform().position().xy(); }

// What the level camera shows now; false before the camera exists.
bool ViewOf(const GameManager& level, LevelJudge::View& view) {
  // Both references can be empty while a scene loads, so each is tested before use.
  const game::CameraManager* rig = level.cameraManager.Get();
  const engine::Camera* camera = rig != nullptr ? rig->cam.Get() : nullptr;
  if (camera == nullptr || engine::Screen::height() <= 0) return false;
  const float halfHeight = camera->orthographicSize();
  // The orthographic size is half the view's height, and the width follows from the screen's
  // shape: size 5 on 1920 by 1080 gives 5 * 1920 / 1080 = 8.89 on each side of the centre. The
  // casts keep the division from being done in integers.
  const float halfWidth =
      halfHeight * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const engine::Vector2 centre = camera->transform().position().xy();
  view.min = {centre.x - halfWidth, centre.y - halfHeight};
  view.max = {centre.x + halfWidth, centre.y + halfHeight};
  return true;
}

// A component without bounds counts as not whole, so something that draws nothing never adds to
// the time in view.
bool WholeInView(const engine::Component& target, const LevelJudge::View& view) {
  engine::Vector2 min;
  engine::Vector2 max;
  return LevelJudge::BoundsOf(target, min, max) && LevelJudge::Whole(view, min, max);
}

// Position of `item` by pointer, or -1 when it is not listed. The result is used to index the
// vectors that run parallel to the list, so callers test its sign first.
template <class T, class U>
int IndexOf(const std::vector<engine::Ref<T>>& list, const U* item) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Get() == item) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Opens the file before adding the component, so a failure leaves the bot's object as it was. Mode
// "w" empties a report that already exists. The judge owns the handle from here on and closes it
// in its destructor.
LevelJudge* LevelJudge::Install(AutoPlayer& bot, const std::filesystem::path& report, std::string& error) {
  std::FILE* file = std::fopen(report.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write the autoplay report " + report.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  LevelJudge* judge = Install(bot);
  judge->file_ = file;
  return judge;
}

// Leaves `file_` null, which makes Write keep its lines in memory alone.
LevelJudge* LevelJudge::Install(AutoPlayer& bot) {
  auto* judge = bot.gameObject().AddComponent<LevelJudge>();
  judge->bot_ = &bot;
  return judge;
}

// Does not call Finish: an open window or a blast still counting has to be written before the
// judge goes away.
LevelJudge::~LevelJudge() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LevelJudge::Whole(const View& view, engine::Vector2 min, engine::Vector2 max) {
  return min.x >= view.min.x && min.y >= view.min.y && max.x <= view.max.x && max.y <= view.max.y;
}

// Prefers the one renderer a body, barrel or trap names, so other graphics below it do not widen
// its box. Without such a renderer it joins the boxes of the graphics it finds.
bool LevelJudge::BoundsOf(const engine::Component& target, engine::Vector2& min, engine::Vector2& max) {
  const engine::Graphic* drawn = nullptr;
  if (const auto* body = dynamic_cast<const game::Character*>(&target)) drawn = body->renderer.Get();
  if (const auto* barrel = dynamic_cast<const game::Thung*>(&target)) drawn = barrel->renderer.Get();
  if (const auto* trap = dynamic_cast<const game::BayChong*>(&target)) drawn = trap->renderer.Get();
  if (drawn != nullptr) return drawn->WorldBounds(min, max);
  bool any = false;
  for (const engine::Graphic* part : target.gameObject().GetComponentsInChildren<engine::Graphic>()) {
    engine::Vector2 lo;
    engine::Vector2 hi;
    if (!part->WorldBounds(lo, hi)) continue;
    // The first box replaces whatever the caller passed in, later ones stretch it: (0,0)-(1,2)
    // joined with (-1,1)-(0.5,3) gives (-1,0)-(1,3).
    min = any ? engine::Vector2{std::min(min.x, lo.x), std::min(min.y, lo.y)} : lo;
    max = any ? engine::Vector2{std::max(max.x, hi.x), std::max(max.y, hi.y)} : hi;
    any = true;
  }
  return any;
}

// Barrels have no test of their own here: they reach the last line, where an active object means
// standing. Watch uses the same test for a barrel's blast, so the two must stay in step.
bool LevelJudge::IsLive(const engine::Component& target) {
  if (const auto* body = dynamic_cast<const game::Character*>(&target)) return !body->isDie();
  if (const auto* trap = dynamic_cast<const game::BayChong*>(&target)) return !trap->isDone;
  if (const auto* board = dynamic_cast<const game::PracticeTarget*>(&target)) return !board->isDown();
  return target.gameObject().activeInHierarchy();
}

// An enemy whose id matches no case goes on through the later tests, and whatever matches none of
// them is reported by its object's name.
std::string LevelJudge::KindOf(const engine::Component& target) {
  if (const auto* enemy = dynamic_cast<const game::Enemy*>(&target)) {
    switch (enemy->enemyID) {
      case game::Enemy::EnemyID::Dung:
        return "Dung";
      case game::Enemy::EnemyID::Bay:
        return "Bay";
      case game::Enemy::EnemyID::DuDay:
        return "DuDay";
    }
  }
  if (dynamic_cast<const game::Boss*>(&target) != nullptr) return "boss";
  if (dynamic_cast<const game::Thung*>(&target) != nullptr) return "barrel";
  if (dynamic_cast<const game::BayChong*>(&target) != nullptr) return "trap";
  if (dynamic_cast<const game::PracticeTarget*>(&target) != nullptr) return "board";
  return target.gameObject().name();
}

// Stores the line first, so `lines_` is complete with or without a file.
void LevelJudge::Write(const nlohmann::json& line) {
  lines_.push_back(line);
  if (file_ == nullptr) return;
  std::fputs(line.dump().c_str(), file_);
  std::fputc('\n', file_);
  // A run cut short keeps every line written so far.
  std::fflush(file_);
}

// The keys all lines share. They are read from the current attempt, so lines about an old attempt
// must be written before StartAttempt changes the level and attempt numbers.
nlohmann::json LevelJudge::Head(const char* event) const {
  return {{"event", event}, {"level", levelId_}, {"attempt", attempt_}};
}

void LevelJudge::StartAttempt(GameManager& level) {
  // Must come first: the waiting lines still need the old level id, attempt number and candidate
  // list, all replaced below.
  Finish();
  level_ = &level;
  const game::MapManager* maps = level.mapManager.Get();
  const game::Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  const int id = map != nullptr ? map->id : 0;
  // Counts attempts in a row at one level: ids 3, 3, 4, 3 give attempts 1, 2, 1, 1. Without a map
  // the id is 0.
  attempt_ = id == levelId_ ? attempt_ + 1 : 1;
  levelId_ = id;
  // The bot's count runs on across attempts, so the present value is the baseline and earlier
  // shots are not credited to this attempt.
  seenShots_ = bot_ ? bot_->shots() : 0;
  lastState_ = -1;
  candidates_.clear();
  barrels_.clear();
  traps_.clear();
  bodies_.clear();
  boss_ = nullptr;
  bossFiring_ = bossDecoying_ = false;
  bossCoolDown_ = 0.0f;
  bossShots_ = bossVolleys_ = 0;
  // Also sets the window number back to 0, so the first window of each attempt is number 1 and 0
  // can mean none.
  window_ = Window{};
  heroOutSeconds_ = heroOutRun_ = heroOutLongest_ = runningSeconds_ = 0.0;
  // The lists are filled once per attempt; actors that appear later are not added. The hero is
  // passed over before the body test, so he is neither a target nor a counted victim.
  for (engine::Component* c : engine::World::Current().components()) {
    if (dynamic_cast<game::Player*>(c) != nullptr) continue;
    if (auto* body = dynamic_cast<game::Character*>(c)) {
      bodies_.emplace_back(body);
      // Hostages stay in `bodies_`, where their deaths are noticed, but are kept out of what may
      // be aimed at.
      if (dynamic_cast<game::ConTin*>(c) == nullptr) candidates_.emplace_back(body);
      if (auto* boss = dynamic_cast<game::Boss*>(c)) boss_ = boss;
    } else if (auto* barrel = dynamic_cast<game::Thung*>(c)) {
      barrels_.emplace_back(barrel);
      candidates_.emplace_back(barrel);
    } else if (auto* trap = dynamic_cast<game::BayChong*>(c)) {
      traps_.emplace_back(trap);
      candidates_.emplace_back(trap);
    } else if (auto* board = dynamic_cast<game::PracticeTarget*>(c)) {
      candidates_.emplace_back(board);
    }
  }
  candidateAt_.clear();
  // Stored now because the win or loss line reports starting places, when a candidate may have
  // moved or be gone.
  for (const engine::Ref<const engine::Component>& c : candidates_) candidateAt_.push_back(Feet(*c));
  bestWhole_.assign(candidates_.size(), 0.0);
  bestLive_.assign(candidates_.size(), 0.0);
  bestWindow_.assign(candidates_.size(), 0);
  // Everything is taken as standing at first, and Watch looks for the change from true to false.
  barrelStanding_.assign(barrels_.size(), true);
  trapHanging_.assign(traps_.size(), true);
  bodyAlive_.assign(bodies_.size(), true);
}

// A kill is a body that was alive when the blast or fall was seen and is dead now. With three
// bodies listed, one dead beforehand, one dying and one surviving, `below` is 3 and `killed` is 1.
// A body whose object is gone is not counted as killed. The entry stays in `pending_`; the caller
// removes it.
void LevelJudge::Flush(Pending& pending) {
  int killed = 0;
  nlohmann::json victims = nlohmann::json::array();
  for (std::size_t i = 0; i < pending.bodies.size(); ++i) {
    const game::Character* body = pending.bodies[i].Get();
    if (body == nullptr || !pending.aliveBefore[i] || !body->isDie()) continue;
    ++killed;
    victims.push_back(Point(Feet(*body)));
  }
  nlohmann::json line = Head(pending.event.c_str());
  line["at"] = Point(pending.at);
  line["below"] = pending.bodies.size();
  line["killed"] = killed;
  line["victims"] = victims;
  Write(line);
}

void LevelJudge::CloseWindow() {
  nlohmann::json line = Head("window");
  // A double, so the share below is not cut to a whole number: 45 whole frames of 60 give 0.75.
  // The floor of 1 rules out division by zero.
  const double frames = std::max(1, window_.frames);
  line["window"] = window_.number;
  line["start"] = Round(window_.start);
  // Real time, while `gameSeconds` adds up scaled time; the two differ when the world is slowed.
  line["seconds"] = Round(engine::Time::unscaledTime() - window_.start);
  line["gameSeconds"] = Round(window_.gameSeconds);
  line["frames"] = window_.frames;
  line["heroWhole"] = Round(window_.heroWholeFrames / frames);
  line["hero"] = nlohmann::json::array({Point(window_.heroStart), Point(window_.heroEnd)});
  line["view"] = nlohmann::json::array(
      {Box(window_.viewStart.min, window_.viewStart.max), Box(window_.viewEnd.min, window_.viewEnd.max)});
  nlohmann::json aimed = nlohmann::json::array();
  for (const Aimed& a : window_.aimed) {
    const int index = IndexOf(candidates_, a.target.Get());
    const std::size_t at = static_cast<std::size_t>(std::max(index, 0));
    // The share is taken over the frames the target was live, so killing it early does not lower
    // it: whole for 30 of 40 live frames gives 0.75, even in a window of 60. A target outside the
    // candidates has no counts and gets 0.
    const double live = index >= 0 ? std::max(1, window_.liveFrames[at]) : 1;
    const int whole = index >= 0 ? window_.wholeFrames[at] : 0;
    aimed.push_back({{"kind", a.kind},
                     {"at", Point(a.at)},
                     {"whole", Round(whole / live)},
                     {"wholeAtShot", a.wholeAtShot},
                     {"mirror", a.mirrored},
                     {"bounds", Box(a.min, a.max)}});
  }
  line["targets"] = aimed;
  // Every candidate that was whole in view for some of the window, and for how long (`target`
  // indexes the `targets` of the attempt's win or loss line).
  nlohmann::json inView = nlohmann::json::array();
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const double whole = window_.wholeSeconds[i];
    if (window_.wholeFrames[i] == 0) continue;
    inView.push_back({{"target", i}, {"seconds", Round(whole)}, {"liveSeconds", Round(window_.liveSeconds[i])}});
    // Strictly greater, so on a tie the earlier window stays. The live seconds come from that same
    // window, which keeps the pair comparable.
    if (whole > bestWhole_[i]) {
      bestWhole_[i] = whole;
      bestLive_[i] = window_.liveSeconds[i];
      bestWindow_[i] = window_.number;
    }
  }
  line["inView"] = inView;
  Write(line);
  // The rest of the window's data stays until Watch opens the next one, and the number carries on
  // from here.
  window_.open = false;
}

// Compares this frame with the stored one, then stores this one. Moving a block changes what it
// compares against.
void LevelJudge::Watch(GameManager& level, const View& view) {
  const game::Player* hero = level.player.Get();
  const auto state = level.State();
  const float dt = engine::Time::deltaTime();

  // Blasts and falls since the last frame, judged against who was alive then.
  const auto aliveBefore = [this](const std::vector<engine::Ref<game::Character>>& bodies) {
    std::vector<bool> alive;
    for (const engine::Ref<game::Character>& b : bodies) {
      const int index = IndexOf(bodies_, b.Get());
      // For a listed body this reads last frame's flag, so one killed by the blast in this very
      // frame still counts as alive before it. A body not in the list can only be judged by its
      // state now.
      alive.push_back(index >= 0 ? bodyAlive_[static_cast<std::size_t>(index)] : b.Get() != nullptr && !b->isDie());
    }
    return alive;
  };
  for (std::size_t i = 0; i < barrels_.size(); ++i) {
    // A barrel whose object no longer exists yields no line, since its place and its bodies cannot
    // be read any more.
    const game::Thung* barrel = barrels_[i].Get();
    const bool standing = barrel != nullptr && barrel->gameObject().activeInHierarchy();
    if (barrelStanding_[i] && !standing && barrel != nullptr)
      pending_.push_back({"barrel", Feet(*barrel), barrel->characters, aliveBefore(barrel->characters)});
    // Storing the new state makes each blast count once; a barrel that stands again could be
    // reported again.
    barrelStanding_[i] = standing;
  }
  for (std::size_t i = 0; i < traps_.size(); ++i) {
    const game::BayChong* trap = traps_[i].Get();
    const bool hanging = trap != nullptr && !trap->isDone;
    if (trapHanging_[i] && !hanging && trap != nullptr)
      pending_.push_back({"trap", Feet(*trap), trap->characters, aliveBefore(trap->characters)});
    trapHanging_[i] = hanging;
  }
  // Has to follow the barrel and trap loops, which need the flags as they were a frame ago.
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodyAlive_[i] = bodies_[i].Get() != nullptr && !bodies_[i]->isDie();
  // The wait runs in game time, so slowed time stretches it. An entry added in this frame already
  // loses this frame's step.
  for (Pending& p : pending_) p.wait -= dt;
  for (Pending& p : pending_)
    if (p.wait <= 0.0f) Flush(p);
  // The same test as the loop above, so an entry is removed exactly when its line has been
  // written.
  std::erase_if(pending_, [](const Pending& p) { return p.wait <= 0.0f; });

  if (const game::Boss* boss = boss_.Get()) {
    // An aimed shot starts his cool-down and marks him firing; the mark can be cleared again
    // within the frame, so either sign counts (once).
    if ((boss->isFire && !bossFiring_) || boss->coolDown > bossCoolDown_) ++bossShots_;
    // Kept for the next frame's comparison: a cool-down going from 0 to 2 counts a shot, and its
    // fall from 2 to 1.98 does not.
    bossFiring_ = boss->isFire;
    bossCoolDown_ = boss->coolDown;
    // A volley of harmless arrows that pass beside the hero, each time he slows down to aim.
    if (boss->isFireFalse && !bossDecoying_) ++bossVolleys_;
    bossDecoying_ = boss->isFireFalse;
  }

  // The aim window: the aim line is shown while the level runs.
  const bool aiming = hero != nullptr && state == GameManager::GameState::Running && hero->gunLine &&
                      hero->gunLine->Enable() && !hero->isDie();
  // Runs on the first aiming frame only. The counters are sized to the candidates here, and the
  // loops below and in CloseWindow index them without a check.
  if (aiming && !window_.open) {
    window_.open = true;
    ++window_.number;
    window_.start = engine::Time::unscaledTime();
    window_.frames = 0;
    window_.heroWholeFrames = 0;
    window_.liveFrames.assign(candidates_.size(), 0);
    window_.wholeFrames.assign(candidates_.size(), 0);
    window_.liveSeconds.assign(candidates_.size(), 0.0);
    window_.wholeSeconds.assign(candidates_.size(), 0.0);
    window_.gameSeconds = 0.0;
    window_.aimed.clear();
    window_.heroStart = Feet(*hero);
    window_.viewStart = view;
  }
  // Also runs on the opening frame, so a window has at least one frame by the time it closes.
  if (window_.open && aiming) {
    ++window_.frames;
    window_.gameSeconds += dt;
    window_.heroEnd = Feet(*hero);
    window_.viewEnd = view;
    if (WholeInView(*hero, view)) ++window_.heroWholeFrames;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      const engine::Component* c = candidates_[i].Get();
      // A target stops counting once it is dead, down or gone, which keeps its live time apart
      // from the window's length.
      if (c == nullptr || !IsLive(*c)) continue;
      ++window_.liveFrames[i];
      window_.liveSeconds[i] += dt;
      if (!WholeInView(*c, view)) continue;
      ++window_.wholeFrames[i];
      window_.wholeSeconds[i] += dt;
    }
  }
  // Comes before the window is closed, so a shot on the frame that ends the aiming is still
  // credited to it. Several shots within one frame are seen as one, with the targets of the last.
  if (bot_ && bot_->shots() > seenShots_) {
    // Moves on even when no window is open, so such a shot is not credited to a later window.
    seenShots_ = bot_->shots();
    for (const engine::Ref<const engine::Component>& shot : bot_->lastShot()) {
      const engine::Component* target = shot.Get();
      if (target == nullptr || !window_.open) continue;
      const bool known = std::any_of(window_.aimed.begin(), window_.aimed.end(),
                                     [target](const Aimed& a) { return a.target.Get() == target; });
      // Keeps the first shot at each target: place, bounds and view are those of that moment, and
      // later shots at it in this window add nothing.
      if (known) continue;
      Aimed aimed;
      aimed.target = target;
      aimed.kind = KindOf(*target);
      aimed.at = Feet(*target);
      aimed.wholeAtShot = WholeInView(*target, view);
      aimed.mirrored = bot_->lastShotMirrored();
      BoundsOf(*target, aimed.min, aimed.max);
      window_.aimed.push_back(aimed);
    }
  }
  // Comes before the win or loss line below: leaving the Running state ends the aiming, so the
  // last window's best times are already stored when that line is built.
  if (window_.open && !aiming) CloseWindow();

  if (state == GameManager::GameState::Running && hero != nullptr && !hero->isDie()) {
    const double real = engine::Time::unscaledDeltaTime();
    runningSeconds_ += real;
    if (WholeInView(*hero, view)) {
      // Only the current stretch restarts. Off screen for 0.4 s, back, then off for 0.9 s gives
      // 1.3 s in all and 0.9 s as the longest.
      heroOutRun_ = 0.0;
    } else {
      heroOutSeconds_ += real;
      heroOutRun_ += real;
      heroOutLongest_ = std::max(heroOutLongest_, heroOutRun_);
    }
  }

  const int now = static_cast<int>(state);
  // Writes one line on entering Win or Lose, not one per frame spent there. A blast still counting
  // its kills can be written after it.
  if (now != lastState_ && (state == GameManager::GameState::Win || state == GameManager::GameState::Lose)) {
    nlohmann::json line = Head(state == GameManager::GameState::Win ? "win" : "lose");
    line["runningSeconds"] = Round(runningSeconds_);
    line["heroOutSeconds"] = Round(heroOutSeconds_);
    line["heroOutLongest"] = Round(heroOutLongest_);
    line["windows"] = window_.number;
    line["arrows"] = level.arrowsFired;
    line["headShots"] = level.headShots;
    // What could be shot, where it stood at the start, and the longest it was whole in view
    // during one window, with the seconds it was still a target in that window.
    nlohmann::json targets = nlohmann::json::array();
    // Includes candidates that are gone, so that positions here match the `target` numbers in the
    // window lines.
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      const engine::Component* c = candidates_[i].Get();
      targets.push_back({{"kind", c != nullptr ? KindOf(*c) : std::string("gone")},
                         {"at", Point(candidateAt_[i])},
                         {"wholeSeconds", Round(bestWhole_[i])},
                         {"liveSeconds", Round(bestLive_[i])},
                         {"window", bestWindow_[i]}});
    }
    line["targets"] = targets;
    // Enemies and the boss still standing: at a win, ones the hero never had to deal with.
    nlohmann::json alive = nlohmann::json::array();
    for (const engine::Ref<const engine::Component>& c : candidates_) {
      const auto* body = dynamic_cast<const game::Character*>(c.Get());
      // Hostages cannot appear here, as they were never made candidates.
      if (body != nullptr && !body->isDie()) alive.push_back({{"kind", KindOf(*body)}, {"at", Point(Feet(*body))}});
    }
    line["alive"] = alive;
    // Hostages down: any hit on one loses the level.
    nlohmann::json hostagesHit = nlohmann::json::array();
    for (const engine::Ref<game::Character>& body : bodies_)
      if (dynamic_cast<const game::ConTin*>(body.Get()) != nullptr && body->isDie())
        hostagesHit.push_back(Point(Feet(*body)));
    line["hostagesHit"] = hostagesHit;
    // The boss fields are present only while a boss exists, so a reader of the report must allow
    // for their absence.
    if (const game::Boss* boss = boss_.Get()) {
      line["bossShots"] = bossShots_;
      line["bossVolleys"] = bossVolleys_;
      line["bossHealth"] = boss->currentHealth;
    }
    Write(line);
  }
  lastState_ = now;
}

// Writes waiting blasts and falls without their full wait, so they count just the kills made by
// now. Clearing the list and closing the window make a second call write nothing. The file stays
// open for further lines.
void LevelJudge::Finish() {
  for (Pending& p : pending_) Flush(p);
  pending_.clear();
  if (window_.open) CloseWindow();
}

// A level controller other than the stored one means a new attempt. Between scenes there is none:
// an open window is closed at once, while blasts still counting wait for the Finish in
// StartAttempt.
void LevelJudge::LateUpdate() {
  GameManager* level = GameManager::Existing();
  if (level == nullptr) {
    if (window_.open) CloseWindow();
    return;
  }
  // Waits for the level to report itself ready, since StartAttempt scans the actors just once.
  if (!level->isInit()) return;
  if (level_.Get() != level) StartAttempt(*level);
  View view;
  // Without a camera the whole frame is skipped, so no time is counted and state changes are
  // noticed on the next frame that has a view.
  if (!ViewOf(*level, view)) return;
  Watch(*level, view);
}

}  // namespace tools
