/*
 * Tests levels from their JSON text up to a map being played: parsing and checks, the run along
 * paths, checkpoints and level records, ordered nodes, and the camera's view and offset zones. The
 * map tests make a level with StraightLevel, hand it to the map manager through Play and move the
 * runner on with Run in fixed time steps. They read the results from the map, the game manager's
 * state and the main profile's sessions. That profile and NodeMap::oldNodeId are static, so the
 * fixture sets both before each test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "actors/character_trigger.hpp"
#include "actors/player.hpp"
#include "core/game_manager.hpp"
#include "core/input_manager.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "fx/fx_manager.hpp"
#include "level/camera_manager.hpp"
#include "level/camera_offset_custom.hpp"
#include "level/check_point.hpp"
#include "level/level_data.hpp"
#include "level/map.hpp"
#include "level/map_builder.hpp"
#include "level/map_manager.hpp"
#include "level/node_map.hpp"
#include "level/path_follow.hpp"
#include "profile/profile_assistant.hpp"
#include "src/profile/profile_fixture.hpp"

using game::LevelData;
using State = game::GameManager::GameState;

namespace {

// A level of `paths` straight paths, each 10 units long, one after another along y = 0.
LevelData StraightLevel(int id, int paths, int checkpoints) {
  // Both arrays are made up front, so a level without checkpoints still carries an empty list.
  nlohmann::json doc = {{"id", id}, {"paths", nlohmann::json::array()}, {"checkpoints", nlohmann::json::array()}};
  // Path i runs from x = 10i to 10i + 10, so path 1 starts at 10, where path 0 ends.
  for (int i = 0; i < paths; ++i) doc["paths"].push_back({{10.0 * i, 0.0}, {10.0 * i + 10.0, 0.0}});
  // Ids count from 1 while i counts from 0. Checkpoint 2 (i = 1) stands at (5, 1) with its revive
  // point at (4.5, 0), which is where the 4.5 in the tests below comes from.
  for (int i = 0; i < checkpoints; ++i)
    doc["checkpoints"].push_back({{"id", i + 1}, {"at", {3.0 + 2.0 * i, 1.0}}, {"revive", {2.5 + 2.0 * i, 0.0}}});
  std::vector<std::string> faults;
  auto level = LevelData::Parse(doc.dump(), "test_level.json", faults);
  EXPECT_TRUE(level.has_value()) << (faults.empty() ? "" : faults.front());
  // The EXPECT above marks the test as failed but does not stop it, so a value has to be returned
  // even when the parse gave none.
  return level.value_or(LevelData{});
}

}  // namespace

// A body that counts the path nodes' orders its hit shape hands on.
class OrderCounter : public game::Character {
 public:
  int orders = 0;
  void Contact(game::ContactParams& contactParams) override {
    // The pointer cast gives null for contacts of another kind, so those are not counted.
    if (dynamic_cast<game::PlayerStateParams*>(&contactParams) != nullptr) ++orders;
  }
};

// The level controller with a map manager holding a small catalogue, on the test profile.
class LevelMap : public game::test::ProfileFixture {
 protected:
  LevelMap() {
    // Record reads the level records through the main profile, so a fresh one has to be in place
    // before a map is played.
    game::CurrentUser::SetMain(std::make_unique<game::CurrentUser>());
    level = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    input = level->gameObject().AddComponent<game::InputManager>();
    // Run writes its frame time into this same input object.
    level->inputManager = input;
    maps = engine::GameObject::Create("MapManager")->AddComponent<game::MapManager>();
    // At speed 5 a frame of 1/16 s covers 0.3125 units, so a path of 10 units takes exactly 32
    // frames. The frame counts in the tests rest on this.
    maps->speed = 5.0f;
    level->mapManager = maps;
    // Being static, this would otherwise keep the last node fired in an earlier test and change
    // which ordered node may fire next.
    game::NodeMap::oldNodeId = 0;
  }

  // Loads `data` as the only level.
  game::Map* Play(const LevelData& data) {
    // Replaces the whole catalogue, so a test may call Play again and again with different levels.
    maps->chapters = {{"one", "", {data}, std::nullopt}};
    maps->Init();
    // The win test expects to find this state again in lastState.
    level->ChangeState(State::Running);
    return maps->currentMap();
  }
  // Runs the map for `frames` frames of 1/16 s (exact in binary, so path ends fall on a frame).
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Written before each update, so that the distance covered does not depend on the real
      // clock.
      input->deltaTime = 1.0f / 16.0f;
      maps->OnUpdate();
    }
  }
  // Unlike operator[], at() throws when the level has no record, so a missing record fails the
  // test instead of being created by the lookup.
  const game::LevelStatistic& Record(int id) { return game::CurrentUser::main()->sessions.at(id); }

  // These point to components on engine game objects; the fixture does not delete them itself.
  game::GameManager* level = nullptr;
  game::InputManager* input = nullptr;
  game::MapManager* maps = nullptr;
};

TEST_F(LevelMap, TheCatalogueCountsEveryChapterAndALevelBeyondItPlaysTheLast) {
  std::vector<LevelData> first;
  std::vector<LevelData> second;
  for (int id = 1; id <= 10; ++id) first.push_back(StraightLevel(id, 1, 0));
  for (int id = 11; id <= 15; ++id) second.push_back(StraightLevel(id, 1, 0));
  maps->chapters = {{"a", "", first, std::nullopt}, {"b", "", second, std::nullopt}};
  EXPECT_EQ(maps->levelCount(), 15);
  game::ProfileAssistant* assistant = game::ProfileAssistant::Ensure();
  // Level 16 is one past the 15 in the catalogue, so LoadMap falls back on the last map.
  assistant->UnlockToLevel(16);
  maps->LoadMap();
  const game::Map* map = maps->currentMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->id, 15);
  // Level 12 lies in the second chapter, which holds 11 to 15. Looking up 99 gives null: GetMap
  // does not fall back on the last level as LoadMap does.
  EXPECT_EQ(maps->GetChapter(12)->name, "b");
  EXPECT_EQ(maps->GetMap(99), nullptr);
}

TEST_F(LevelMap, CheckpointTotalIsTheCheckpointsPlusOne) {
  struct Case {
    int checkpoints;
    int total;
  };
  for (const Case& c : {Case{3, 4}, Case{0, 1}, Case{1, 2}}) {
    // Each Play starts over with a new level, so the total must be worked out afresh: after 4 for
    // the first case it has to drop to 1 for the second.
    Play(StraightLevel(1, 1, c.checkpoints));
    EXPECT_EQ(maps->total_checkpoint, c.total) << c.checkpoints << " checkpoints";
  }
}

// Called without a number, UpdateLevelStatistic counts a failure and keeps the checkpoint already
// saved; called with one, it saves that checkpoint and leaves failedCount alone.
TEST_F(LevelMap, TheLevelRecordAtACheckpointALossAndASkip) {
  Play(StraightLevel(1, 1, 3));
  maps->UpdateLevelStatistic();  // lost before the first checkpoint
  EXPECT_EQ(Record(1).current_checkpoint, 0);
  EXPECT_EQ(Record(1).failedCount, 1);
  maps->UpdateLevelStatistic(2);  // a checkpoint: no failure counted
  EXPECT_EQ(Record(1).current_checkpoint, 2);
  EXPECT_EQ(Record(1).total_checkpoint, 4);
  EXPECT_EQ(Record(1).failedCount, 1);
  maps->UpdateLevelStatistic();  // lost after checkpoint 2
  EXPECT_EQ(Record(1).current_checkpoint, 2);
  EXPECT_EQ(Record(1).failedCount, 2);
  // Puts the count at 3 by hand, so the 4 below is this number plus the one failure that the skip
  // adds.
  game::CurrentUser::main()->UpdateLevelStatistic(1, [](game::LevelStatistic& r) { r.failedCount = 3; });
  maps->SkipLevel();
  EXPECT_EQ(Record(1).failedCount, 4);
  // The skip overwrites checkpoint 2 of 4 with 1 of 1, and with that record in place the profile's
  // level moves on to 2.
  EXPECT_EQ(Record(1).current_checkpoint, 1);
  EXPECT_EQ(Record(1).total_checkpoint, 1);
  EXPECT_EQ(game::CurrentUser::main()->level(), 2);
  // Every write reached the device store.
  EXPECT_NE(Store().GetString("currentUser").find("failed=\"4\""), std::string::npos);
}

TEST_F(LevelMap, PassingAPathsEndSwitchesPathsAndTheLastEndWinsOnce) {
  game::Map* map = Play(StraightLevel(1, 2, 0));
  Run(31);  // 31 frames x 1/16 s x 5 = 9.69 units: still on path 0
  EXPECT_EQ(map->currentPath(), 0);
  Run(1);  // exactly the end of path 0
  EXPECT_EQ(map->currentPath(), 1);
  Run(1);
  // One frame into path 1 the runner has covered 5/16 = 0.3125 units, counted from x = 10.
  EXPECT_NEAR(map->currentPos().x, 10.0f + 5.0f / 16.0f, 1e-3f) << "path 1 runs from its own start";
  // Path 1 needs 32 frames and has had one, so 40 more carry the runner 9 frames past its end.
  Run(40);
  EXPECT_EQ(level->State(), State::Win);
  // lastState is what gives away a repeated win: State() reads Win whether the change was made
  // once or many times.
  EXPECT_EQ(level->lastState, State::Running);
  Run(5);  // the follower stays past the end: completion keeps being reported
  EXPECT_EQ(level->State(), State::Win);
  EXPECT_EQ(level->lastState, State::Running) << "a later completion changed the state again";
}

TEST_F(LevelMap, OnlyTheRunnerCompletesAPathNeverALookAheadOrAStartQuery) {
  game::Map* map = Play(StraightLevel(1, 2, 0));
  Run(16);  // 5 units along path 0
  // The argument is in seconds: 2 s at speed 5 is 10 units, which from 5 would reach 15 on a path
  // of 10.
  map->NextPos(2.0f);  // 10 units further: past the end
  EXPECT_EQ(map->currentPath(), 0) << "an aim ahead of the hero skipped the rest of his path";
  Run(16);  // the hero himself reaches the end
  EXPECT_EQ(map->currentPath(), 1);
  // The first path's follower stands at its end now: asking for the map's start must not count
  // as finishing it again (that would win the level from path 1).
  map->startPos();
  map->GetStartPointOfPath(0);
  // The same look-ahead on the last path, where finishing it by mistake would win the level.
  map->NextPos(100.0f);
  EXPECT_EQ(map->currentPath(), 1);
  EXPECT_EQ(level->State(), State::Running) << "a query won the level";
  // The runner has not moved along path 1 yet, so it takes the full 32 frames to reach its end.
  Run(32);
  EXPECT_EQ(level->State(), State::Win);
}

TEST_F(LevelMap, TheRevivePointIsOnThePathNearTheSavedCheckpoint) {
  game::Map* map = Play(StraightLevel(1, 1, 2));
  EXPECT_NEAR(map->GetCheckPointPos(true).x, 0.0f, 1e-3f) << "no checkpoint saved: the start";
  maps->UpdateLevelStatistic(2);
  // Takes the runner 27 x 0.3125 = 8.44 units along, well past the revive point at 4.5. The call
  // below therefore has to bring the follower back, which MoveTime shows: 4.5 units at speed 5 are
  // 0.9 s, not the 27/16 = 1.69 s run so far.
  Run(27);
  const engine::Vector3 p = map->GetCheckPointPos(true);
  EXPECT_NEAR(p.x, 4.5f, 0.05f);
  EXPECT_NEAR(p.y, 0.0f, 0.05f);
  EXPECT_NEAR(map->pathFollows[0]->MoveTime, 4.5f / 5.0f, 0.01f);
}

TEST_F(LevelMap, ReachingACheckpointRecordsItAndShowsItsEffectAtTheRevivePoint) {
  game::Map* map = Play(StraightLevel(1, 1, 2));
  // Stops the test here if a checkpoint is missing, since the next line indexes the second one.
  ASSERT_EQ(map->checkPoints.size(), 2u);
  game::CheckPoint* second = map->checkPoints[1].Get();
  auto* runner = engine::GameObject::Create("Runner")->AddComponent<engine::BoxCollider2D>();
  // The effect manager is reached through a shared instance, so the test counts from whatever
  // requests it already holds.
  const std::size_t before = game::FxManager::Instance()->requests().size();
  second->OnTriggerEnter2D(*runner);
  EXPECT_EQ(Record(1).current_checkpoint, 2);
  const auto& requests = game::FxManager::Instance()->requests();
  ASSERT_EQ(requests.size(), before + 1);
  EXPECT_EQ(requests.back().name, "checkpoint");
  // This is the revive point (4.5, 0), not the checkpoint's own place at (5, 1).
  EXPECT_NEAR(requests.back().pos.x, 4.5f, 1e-4f);
  EXPECT_NEAR(requests.back().pos.y, 0.0f, 1e-4f);
}

TEST_F(LevelMap, OrderedNodesFireOnlyInSuccession) {
  game::Map* map = Play(StraightLevel(1, 1, 0));
  auto* hero = engine::GameObject::Create("Hero")->AddComponent<OrderCounter>();
  auto* shape = hero->gameObject().AddComponent<engine::BoxCollider2D>();
  // Links the shape that touches a node to the character that is to receive its order.
  hero->gameObject().AddComponent<game::CharacterTrigger>()->character = hero;
  auto node = [&](int id, bool reset) {
    auto* n = engine::GameObject::Create("node", &map->transform())->AddComponent<game::NodeMap>();
    n->followNodeId = true;
    n->nodeId = id;
    n->resetFollowNode = reset;
    return n;
  };
  game::NodeMap* n1 = node(1, true);
  game::NodeMap* n2 = node(2, false);
  game::NodeMap* n3 = node(3, false);
  auto* loose = engine::GameObject::Create("loose", &map->transform())->AddComponent<game::NodeMap>();
  struct Step {
    game::NodeMap* node;
    int ordersAfter;
  };
  // With oldNodeId at 0, node 3 is not next and does nothing. Node 1 restarts the sequence and
  // fires. Node 3 is still too early, then 2 and 3 fire in turn, and going back to 2 does nothing.
  // The loose node has no place in the sequence and fires at both touches.
  const Step steps[] = {{n3, 0}, {n1, 1}, {n3, 1}, {n2, 2}, {n3, 3}, {n2, 3}, {loose, 4}, {loose, 5}};
  for (const Step& s : steps) {
    s.node->OnTriggerEnter2D(*shape);
    EXPECT_EQ(hero->orders, s.ordersAfter);
  }
  // Still 3 after the loose node has fired twice: a node outside the sequence does not move it on
  // or reset it.
  EXPECT_EQ(game::NodeMap::oldNodeId, 3);
}

TEST(LevelFile, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // An index in a fault is that of the bad entry: barrels[0] lists enemies 0 and 7, and as enemy 0
  // exists the fault names enemies[1]. The path of 3000 units goes 1500 out and 1500 back, so its
  // length is summed from point to point; start to end it would be 0.
  const Case cases[] = {
      {R"({"paths": [[[0,0],[1,0]]]})", "bad.json: id: missing"},
      {R"({"id": 1, "paths": []})", "bad.json: paths: a level needs at least one path"},
      {R"({"id": 1, "paths": [[[0,0],[1,0]]], "nodes": [{"at": [1, 0], "state": "Fly"}]})",
       "bad.json: nodes[0].state: \"Fly\" is not a hero state"},
      {R"({"id": 1, "paths": [[[0,0],[1,0]]], "nodes": [{"at": [1, 0], "state": 5000}]})",
       "bad.json: nodes[0].state: no hero state has the number 5000"},
      {R"({"id": 1, "paths": [[[0,0],[1,0]]], "checkpoints": [{"id": 1}]})", "bad.json: checkpoints[0].at: missing"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "targets": [{"at": [3,0]}, {"at": [5,0], "post": 9}]})",
       "bad.json: targets[1].post: must be between 0.3 and 4, not 9"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "enemies": [{"kind": "Dung", "at": [1, 0]}],
          "barrels": [{"at": [3, 0], "enemies": [0, 7]}]})",
       "bad.json: barrels[0].enemies[1]: the level has no enemy 7 (it places 1)"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "decorations": [{"kind": "bush", "at": [1, 0]}]})",
       "bad.json: decorations[0].kind: \"bush\" is not a decoration (tree, rock, grass)"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "enemies": [{"kind": "Dung", "at": [1, 0], "weapon": "WEAPON_SINGLE_IRON_BOW"}]})",
       "bad.json: enemies[0].weapon: WEAPON_SINGLE_IRON_BOW is not an enemy's weapon"},
      {R"({"id": 1, "paths": [[[0,0],[1500,0],[0,0]]]})",
       "bad.json: paths[0]: is 3000 units long along its control points; a path may be 2000 at most"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "mirors": []})", "bad.json: mirors: unknown field"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    EXPECT_FALSE(LevelData::Parse(c.json, "bad.json", faults).has_value()) << c.json;
    // Compares the whole list, so one mistake must give exactly one message, with no others
    // following from it.
    EXPECT_EQ(faults, std::vector<std::string>{c.fault});
  }
}

TEST(LevelFile, TheLevelChecksCatchWhatWouldNeverWork) {
  struct Case {
    const char* json;
    const char* fault;  // empty: no fault
  };
  // These documents all parse; what is wrong lies in how their parts fit together, which Check
  // looks at. In the node cases, 1 with a reset followed by 2 passes, 1 without a reset has no way
  // to restart, and 3 after 1 waits for a 2 that the level does not have.
  const Case cases[] = {
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "nodes": [{"at": [1,0], "followNodeId": true, "nodeId": 1, "resetFollowNode": true},
          {"at": [2,0], "followNodeId": true, "nodeId": 2}]})",
       ""},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "nodes": [{"at": [1,0], "followNodeId": true, "nodeId": 1}]})",
       "must restart the sequence"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "nodes": [{"at": [1,0], "followNodeId": true, "nodeId": 1, "resetFollowNode": true},
          {"at": [2,0], "followNodeId": true, "nodeId": 3}]})",
       "can never fire"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "checkpoints": [{"id": 2, "at": [1,0]}, {"id": 1, "at": [5,0]}]})",
       "in running order"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "conTinNum": 1})", "0 hostages are placed"},
      {R"({"id": 5, "isBossMap": true, "paths": [[[0,0],[9,0]]]})", "a boss map needs a boss"},
      {R"({"id": 1, "paths": [[[0,0],[9,0]]], "targets": [{"at": [3,0], "post": 0.6}, {"at": [5,0]}]})", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    auto level = LevelData::Parse(c.json, "l.json", faults);
    ASSERT_TRUE(level.has_value()) << c.json;
    const auto checks = level->Check();
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(checks.empty()) << checks.front();
    } else {
      ASSERT_EQ(checks.size(), 1u) << c.json << "\n" << checks.front() << "\n" << checks.back();
      // Looks for a fragment of the message, so the rest of its wording may change freely.
      EXPECT_NE(checks.front().find(c.fault), std::string::npos) << checks.front();
    }
  }
}

// Needs the engine but no profile or map, hence the plainer base class.
class LevelCamera : public testing_support::EngineFixture {};

TEST_F(LevelCamera, TheViewRectangleAndWhatLiesInIt) {
  engine::Screen::SetSize(1080, 1920);
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5.0f);
  go->transform().SetPosition({10.0f, 2.0f, -10.0f});
  auto* rig = go->AddComponent<game::CameraManager>();
  rig->cam = camera;
  EXPECT_FALSE(rig->IsInView(engine::Vector2{10.0f, 2.0f})) << "nothing is in view before the first update";
  rig->OnUpdate();
  // spaceView holds top, bottom, left and right, in that order. Half the height is 5, so around y
  // = 2 the view spans -3 to 7. Half the width is 5 x 1080 / 1920 = 2.8125, so around x = 10 it
  // spans 7.1875 to 12.8125.
  EXPECT_FLOAT_EQ(rig->spaceView.x, 7.0f);
  EXPECT_FLOAT_EQ(rig->spaceView.y, -3.0f);
  EXPECT_FLOAT_EQ(rig->spaceView.z, 7.1875f);
  EXPECT_FLOAT_EQ(rig->spaceView.w, 12.8125f);
  struct Case {
    engine::Vector2 min, max;
    bool inView;
  };
  // Edges belong to the view. The last box has no corner inside it, so a test of corners alone
  // would miss it.
  const Case boxes[] = {
      {{12.8125f, 0.0f}, {14.0f, 1.0f}, true},  // touches the right edge
      {{12.9f, 0.0f}, {14.0f, 1.0f}, false},    // just beyond it
      {{8.0f, 7.0f}, {9.0f, 8.0f}, true},       // touches the top
      {{8.0f, -5.0f}, {9.0f, -3.01f}, false},   // below the bottom
      {{0.0f, -10.0f}, {20.0f, 10.0f}, true},   // holds the whole view
  };
  for (const Case& c : boxes) EXPECT_EQ(rig->IsInView(c.min, c.max), c.inView) << c.min.x << "," << c.min.y;
  EXPECT_TRUE(rig->IsInView(engine::Vector2{7.1875f, -3.0f}));
  EXPECT_FALSE(rig->IsInView(engine::Vector2{7.18f, 0.0f}));
  // The screen size is static; set back so that later tests do not inherit 1080 x 1920.
  engine::Screen::SetSize(540, 960);
}

TEST_F(LevelCamera, AnOffsetZoneShiftsTheCameraOncePerAttemptUntilReset) {
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  go->AddComponent<engine::Camera>();
  auto* follow = go->AddComponent<engine::CameraController2D>();
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  follow->AddCameraTarget(hero->transform());
  engine::GameObject* area = engine::GameObject::Create("Zone");
  area->transform().SetPosition({10.0f, 0.0f, 0.0f});
  auto* zone = area->AddComponent<game::CameraOffsetCustom>();
  zone->SetRect({4.0f, 10.0f});
  zone->OffsetXTarget = 3.0f;
  zone->OffsetXBase = 1.0f;
  // With no time to blend over, the offsets can be compared exactly.
  zone->duration = 0.0f;
  // Takes the hero into the zone for ten frames, then out of it for ten, and returns the camera
  // offset seen at each stop.
  auto visit = [&] {
    hero->transform().SetPosition({10.0f, 0.0f, 0.0f});
    Steps(10);
    const float inside = follow->offsetX();
    hero->transform().SetPosition({20.0f, 0.0f, 0.0f});
    Steps(10);
    return std::pair{inside, follow->offsetX()};
  };
  EXPECT_EQ(visit(), (std::pair{3.0f, 1.0f}));
  // Clears the 1 left by the first visit. Otherwise a zone that stayed quiet and one that set its
  // base offset again would look the same on leaving.
  follow->SetOffsetX(0.0f);
  EXPECT_EQ(visit(), (std::pair{0.0f, 0.0f})) << "a second visit shifted the camera again";
  zone->OnReset();
  EXPECT_EQ(visit(), (std::pair{3.0f, 1.0f}));
}
