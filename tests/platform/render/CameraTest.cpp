// CameraTest.cpp -- world-to-screen projection and ray casts from the camera against quad colliders.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Physics.h"
#include "platform/render/Primitives.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

// 200 × 100 pixels, camera at (2, 1, -10) with half-height 5: 10 pixels per unit, centre (100, 50) = world (2, 1).
class CameraTest : public ::testing::Test {
 protected:
  // Leaves orthographicSize alone, so the pixel figures in the tests rest on the camera's default
  // half-height of 5.
  void SetUp() override {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->transform().localPosition = {2, 1, -10};
    camera = o->AddComponent<Camera>();
  }
  testing::Harness h{{.width = 200, .height = 100}};
  Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldPointsMapToPointerPixelsFromTheBottomLeft) {
  struct Case {
    Vector3 world, screen;
  };
  // Pixels are the offset from the camera times 10, plus the centre, and z is the depth from the
  // camera. World (12, 6, 3) gives 10 * 10 + 100 = 200, 5 * 10 + 50 = 100 and 3 + 10 = 13.
  for (const Case c : {Case{{2, 1, 0}, {100, 50, 10}}, Case{{12, 6, 3}, {200, 100, 13}}, Case{{-8, -4, 0}, {0, 0, 10}},
                       Case{{3, 0, 0}, {110, 40, 10}}}) {
    const Vector3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-4) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-4) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    // The depth in s.z goes back in with the pixels.
    const Vector3 back = camera->ScreenToWorldPoint({s.x, s.y, s.z});
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }
  // The view is now 20 units high over 100 pixels, 5 pixels per unit: (12 - 2) * 5 + 100 = 150.
  camera->orthographicSize = 10;  // zooming out halves the pixels per unit
  EXPECT_NEAR(camera->WorldToScreenPoint({12, 1, 0}).x, 150, 1e-4);
}

TEST_F(CameraTest, RayFromAScreenPointHitsAScaledOffsetQuadOnlyInsideIt) {
  // A parent scaled by 2 under a 2 × 1 local scale makes a 4 × 2 quad centred at (3, 0).
  SceneObject* parent = SceneObject::Create("parent");
  parent->transform().localPosition = {3, 0, 0};
  parent->transform().localScale = {2, 2, 1};
  SceneObject* quad = CreatePrimitiveQuad("target");
  // With false the local values are kept and the parent's position and scale apply on top of them.
  quad->transform().SetParent(&parent->transform(), false);
  quad->transform().localScale = {2, 1, 1};

  struct Case {
    Vector3 world;
    bool hits;
  };
  // The quad spans x from 1 to 5 and y from -1 to 1. The points lie 0.1 inside or outside its
  // edges, apart from the centre, so a collider that ignored either scale or the parent's offset
  // would fail.
  for (const Case c : {Case{{3, 0, 0}, true}, Case{{4.9f, 0.9f, 0}, true}, Case{{1.1f, -0.9f, 0}, true},
                       Case{{5.1f, 0, 0}, false}, Case{{3, 1.1f, 0}, false}, Case{{0.9f, 0, 0}, false}}) {
    const Vector3 screen = camera->WorldToScreenPoint(c.world);
    RaycastHit hit;
    const bool got = Physics::Raycast(camera->ScreenPointToRay(screen), &hit);
    EXPECT_EQ(got, c.hits) << c.world.x << "," << c.world.y;
    // A miss leaves no hit to look at, and a wrong hit has already been reported.
    if (!got || !c.hits) continue;
    EXPECT_EQ(hit.sceneObject(), quad);
    EXPECT_NEAR(hit.point.x, c.world.x, 1e-3);
    EXPECT_NEAR(hit.point.y, c.world.y, 1e-3);
    EXPECT_NEAR(hit.point.z, 0, 1e-4);
    // From the camera's plane at z = -10 to the quad at z = 0.
    EXPECT_NEAR(hit.distance, 10, 1e-3);
  }
}

TEST_F(CameraTest, RayCastReturnsTheNearestActiveCollider) {
  // Created first, so returning the first collider found would give the wrong answer.
  SceneObject* far = CreatePrimitiveQuad("far");
  far->transform().localPosition = {2, 1, 5};
  SceneObject* near = CreatePrimitiveQuad("near");
  near->transform().localPosition = {2, 1, 1};
  // The centre pixel looks straight along world (2, 1), where both quads are centred.
  const Ray ray = camera->ScreenPointToRay({100, 50, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, &hit));
  EXPECT_EQ(hit.sceneObject(), near);
  near->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(ray, &hit));
  EXPECT_EQ(hit.sceneObject(), far);
  // Here only the collider is switched off while its object stays active; above, the whole object
  // was.
  far->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray, &hit));
  EXPECT_FALSE(Physics::Raycast(ray, nullptr, 1));  // nothing within one unit either way
}

}  // namespace
}  // namespace qb::platform
