/*
 * Checks that the pool hands back a stored component when both class and id match, and builds a
 * new one through the prefab's factory otherwise. The tests count factory calls to tell reuse from
 * building, and read the pool's list to see which entries remain. The pool itself is a scene
 * object that its first use creates.
 */
#include "core/pool_manager.hpp"

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace {

class Spark : public engine::Component {
 public:
  int id = 0;
};

class Smoke : public engine::Component {
 public:
  int id = 0;
};

// The factory keeps a reference to the counter, so the counter must outlive the prefab and its
// copies.
game::Prefab<Spark> SparkPrefab(int id, int& built) {
  return {id, [&built](engine::Transform& parent) {
            ++built;
            return engine::GameObject::Create("spark", &parent)->AddComponent<Spark>();
          }};
}

}  // namespace

class CorePoolManager : public testing_support::EngineFixture {};

TEST_F(CorePoolManager, ReusesAStoredCopyOfTheSameClassAndId) {
  int built = 0;
  game::PoolManager* pool = game::PoolManager::Instance();
  const auto prefab = SparkPrefab(4, built);
  Spark* first = pool->New(prefab);
  EXPECT_EQ(built, 1);
  // The factory leaves the id at 0, so the 4 must have been written by the pool.
  EXPECT_EQ(first->id, 4);
  EXPECT_EQ(first->transform().parent(), &pool->transform());

  pool->Store(first);
  EXPECT_EQ(pool->New(prefab), first);
  EXPECT_TRUE(pool->pools.empty());
  EXPECT_EQ(built, 1);

  // Another id, or another class with the same id, is not a match.
  pool->Store(first);
  int otherBuilt = 0;
  Spark* other = pool->New(SparkPrefab(5, otherBuilt));
  EXPECT_NE(other, first);
  EXPECT_EQ(otherBuilt, 1);
  game::Prefab<Smoke> smoke{4, [](engine::Transform& parent) {
                              return engine::GameObject::Create("smoke", &parent)->AddComponent<Smoke>();
                            }};
  EXPECT_NE(static_cast<engine::Component*>(pool->New(smoke)), static_cast<engine::Component*>(first));
  // What remains is the first spark: neither the other id nor the other class took it out.
  EXPECT_EQ(pool->pools.size(), 1u);
}

TEST_F(CorePoolManager, ADestroyedEntryIsPassedOverAndStaysListed) {
  int built = 0;
  game::PoolManager* pool = game::PoolManager::Instance();
  const auto prefab = SparkPrefab(1, built);
  Spark* doomed = pool->New(prefab);
  Spark* kept = pool->New(prefab);
  pool->Store(doomed);
  pool->Store(kept);
  engine::GameObject::Destroy(&doomed->gameObject());
  Step();
  EXPECT_EQ(pool->New(prefab), kept) << "a dead entry in front must not hide a live one behind it";
  EXPECT_EQ(pool->pools.size(), 1u);
  Spark* fresh = pool->New(prefab);
  EXPECT_NE(fresh, nullptr);
  // Three builds: the doomed one, the kept one and the fresh one, as the list held only the dead
  // entry by then.
  EXPECT_EQ(built, 3);
}

TEST_F(CorePoolManager, ThePoolDiesWithItsScene) {
  engine.world().RegisterScene("Next", [] {});
  game::PoolManager* first = game::PoolManager::Instance();
  EXPECT_EQ(first->gameObject().name(), "game::PoolManager");
  engine.world().LoadScene("Next");
  Step();
  // This has to come before the next call to Instance, which would create a new pool and hide the
  // loss of the old one.
  EXPECT_FALSE(game::PoolManager::HasInstance());
  EXPECT_NE(game::PoolManager::Instance(), nullptr);
}
