// A hull over a static mesh moves to the last bit as it does under Bullet's own compound algorithm, whether
// the shortcut returns at once (falling, flying, resting on its wheels' height) or hands the step on (landing,
// tumbling, sliding, leaving the mesh's box): races must not change.
#include "engine/physics/hull_over_mesh.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/engine/physics/land_and_road.h"

namespace crtest {
namespace {

struct Launch {
  const char* what;
  btVector3 at;        // in the mesh's frame
  btVector3 euler;     // yaw (about y), pitch (x), roll (z), radians
  btVector3 velocity;  // in the mesh's frame
  bool glides = false;  // no gravity: held at its height as a car is on its wheels
};

const Launch kLaunches[] = {
    {"dropped flat onto the land", {100, 6, 100}, {0.3f, 0, 0}, {0, 0, 0}},
    {"thrown high, landing on its nose", {420, 8, 160}, {0.5f, 0.9f, 0}, {2, 15, 3}},
    {"dropped nearly on its roof", {160, 4, 220}, {1.2f, 0.1f, 2.6f}, {0, 0, 1}},
    {"thrown along the road", {500, 6, 300}, {0, 0, 0}, {0, 3, 18}},
    {"thrown across the road's edge, tumbling", {300, 7, 100}, {1.5f, 0, 0.4f}, {6, 2, -4}},
    {"driven off the mesh's edge", {585, 5, 400}, {1.57f, 0, 0}, {16, 1, 0}},
    {"gliding just over the land", {50, 4.3f, 50}, {0.7f, 0, 0}, {6, 0, 5}, true},
    {"gliding into the road's side", {300, 4.4f, 60}, {0, 0, 0}, {0, 0, 10}, true},
    {"skimming a hilltop", {230, 4.0f, 310}, {1.57f, 0, 0}, {12, 0, 0}, true},
    {"grazing another hilltop", {440, 3.96f, 310}, {1.57f, 0, 0}, {12, 0, 0}, true},
};

// A car's hull: its body and its cabin, as the opponents' prefabs have them.
struct Hull {
  Hull() {
    shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0.07f)), &body);
    shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.68f, -0.25f)), &cabin);
  }
  btBoxShape body{btVector3(0.9f, 0.25f, 2.0f)};
  btBoxShape cabin{btVector3(0.68f, 0.2f, 0.95f)};
  btCompoundShape shape;
};

struct World {
  World(bool shortcut, const btTransform& meshPose) {
    btDefaultCollisionConstructionInfo info;
    info.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(cr::HullOverMeshAlgorithm));
    config = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    if (shortcut) {
      dispatcher->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &over);
      dispatcher->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &under);
    }
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, config.get());
    ground.setCollisionShape(land.grid.get());
    ground.setWorldTransform(meshPose);
    world->addCollisionObject(&ground);
    for (const Launch& l : kLaunches) {
      hulls.push_back(std::make_unique<Hull>());
      btVector3 inertia;
      hulls.back()->shape.calculateLocalInertia(1100, inertia);
      const btQuaternion turn(l.euler.x(), l.euler.y(), l.euler.z());
      auto motion = std::make_unique<btDefaultMotionState>(meshPose * btTransform(turn, l.at));
      bodies.push_back(std::make_unique<btRigidBody>(1100, motion.get(), &hulls.back()->shape, inertia));
      bodies.back()->setLinearVelocity(meshPose.getBasis() * l.velocity);
      bodies.back()->setActivationState(DISABLE_DEACTIVATION);
      world->addRigidBody(bodies.back().get());
      if (l.glides) bodies.back()->setGravity(btVector3(0, 0, 0));
      motions.push_back(std::move(motion));
    }
  }
  ~World() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
    world->removeCollisionObject(&ground);
  }

  LandAndRoad land;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  cr::HullOverMeshAlgorithm::CreateFunc over{false}, under{true};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btCollisionObject ground;
  std::vector<std::unique_ptr<Hull>> hulls;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

bool SameBits(const btRigidBody& a, const btRigidBody& b) {
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  for (int r = 0; r < 3; ++r)
    if (std::memcmp(&ta.getBasis()[r], &tb.getBasis()[r], 3 * sizeof(btScalar)) != 0) return false;
  return std::memcmp(&ta.getOrigin(), &tb.getOrigin(), 3 * sizeof(btScalar)) == 0 &&
         std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), 3 * sizeof(btScalar)) == 0 &&
         std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), 3 * sizeof(btScalar)) == 0;
}

// Each manifold's number of contact points, in the dispatcher's order.
std::vector<int> Contacts(btCollisionDispatcher& dispatcher) {
  std::vector<int> points;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
    points.push_back(dispatcher.getManifoldByIndexInternal(m)->getNumContacts());
  return points;
}

TEST(HullOverMeshTest, MovesAsBulletsOwnAlgorithmDoesToTheBit) {
  btTransform moved(btQuaternion(btVector3(0, 1, 0), 0.17f), btVector3(-50, 3, 20));
  for (const btTransform& pose : {btTransform::getIdentity(), moved}) {
    World bullet(false, pose), ours(true, pose);
    int touching = 0;
    for (int step = 0; step < 360; ++step) {
      bullet.world->stepSimulation(1.f / 60, 0);
      ours.world->stepSimulation(1.f / 60, 0);
      for (size_t i = 0; i < bullet.bodies.size(); ++i)
        ASSERT_TRUE(SameBits(*bullet.bodies[i], *ours.bodies[i]))
            << kLaunches[i].what << ", step " << step << (pose == moved ? ", mesh moved" : "");
      // The contacts too (they are what the game's collision events read), not only the motion.
      const std::vector<int> points = Contacts(*bullet.dispatcher);
      ASSERT_EQ(Contacts(*ours.dispatcher), points) << "step " << step << (pose == moved ? ", mesh moved" : "");
      for (int n : points) touching += n > 0;
    }
    // Both ways were taken, often: the hulls flew and touched.
    EXPECT_GT(ours.over.skipped + ours.under.skipped, 300);
    EXPECT_GT(ours.over.passed + ours.under.passed, 300);
    EXPECT_GT(touching, 300);
    EXPECT_EQ(bullet.over.skipped + bullet.over.passed, 0);
  }
}

}  // namespace
}  // namespace crtest
