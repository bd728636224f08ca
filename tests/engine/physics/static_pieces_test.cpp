// Many static pieces share one Bullet object; each still answers for itself: a ray or a contact names the
// piece it met, and a piece that code moves goes alone while the rest stay where they are.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

class StaticPiecesTest : public PhysicsTest {
 protected:
  StaticPiecesTest() {
    // A row of posts 3 m apart under a shared parent, as a circuit's barriers are.
    cr::GameObject& row = Object("Row", {0, 0, 0});
    for (int i = 0; i < 200; ++i) {
      cr::GameObject& post = Object("Post" + std::to_string(i), {3.f * i, 0.5f, 0}, &row.transform());
      AddBox(post, {1, 1, 1});
      post.AddComponent<ContactLog>();
    }
  }
  std::string Below(float x) {
    auto hit = physics().Raycast({x, 10, 0}, {0, -1, 0}, 20);
    return hit ? hit->collider->gameObject().name : "nothing";
  }
};

TEST_F(StaticPiecesTest, RaysAndContactsNameTheirOwnPiece) {
  EXPECT_EQ(Below(0), "Post0");
  EXPECT_EQ(Below(3 * 137), "Post137");
  EXPECT_EQ(Below(1.5f), "nothing");  // between two posts
  cr::GameObject& ball = Object("Ball", {3 * 42, 3, 0});
  ball.AddComponent<cr::SphereCollider>().SetRadius(0.4f);
  ball.AddComponent<cr::Rigidbody>().SetMass(1);
  auto& ballLog = ball.AddComponent<ContactLog>();
  Steps(60);
  EXPECT_EQ(ballLog.collisions, std::vector<std::string>{"Post42"});
  auto* post = scene().FindPath("Row/Post42")->GetComponent<ContactLog>();
  EXPECT_EQ(post->collisions, std::vector<std::string>{"Ball"});
}

TEST_F(StaticPiecesTest, APieceThatCodeMovesGoesAloneAndTheOthersStay) {
  Steps(1);
  scene().FindPath("Row/Post7")->transform().SetLocalPosition({21, 5.5f, 0});
  Steps(1);
  auto hit = physics().Raycast({21, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "Post7");
  EXPECT_NEAR(hit->point.y, 6, 1e-3);  // its top, where it went
  EXPECT_EQ(Below(18), "Post6");
  EXPECT_EQ(Below(24), "Post8");
  // Moving the parent moves every piece under it.
  scene().FindPath("Row")->transform().SetLocalPosition({0, 0, 10});
  Steps(1);
  EXPECT_EQ(Below(24), "nothing");
  auto moved = physics().Raycast({24, 10, 10}, {0, -1, 0}, 20);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->gameObject().name, "Post8");
}

// Growing a piece or giving it another parent reshapes its group: the piece is found where it now is.
TEST_F(StaticPiecesTest, APieceScaledOrGivenAnotherParentIsFoundWhereItNowIs) {
  Steps(1);
  scene().FindPath("Row/Post9")->transform().SetLocalScale({1, 3, 1});
  cr::GameObject& shelf = Object("Shelf", {0, 0, 20});
  scene().FindPath("Row/Post11")->transform().SetParent(&shelf.transform(), false);
  Steps(1);
  auto grown = physics().Raycast({27, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->collider->gameObject().name, "Post9");
  EXPECT_NEAR(grown->point.y, 2, 1e-3);  // 0.5 + half of 3
  EXPECT_EQ(Below(33), "nothing");
  auto moved = physics().Raycast({33, 10, 20}, {0, -1, 0}, 20);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->gameObject().name, "Post11");
  EXPECT_EQ(Below(36), "Post12");
}

}  // namespace
}  // namespace crtest
