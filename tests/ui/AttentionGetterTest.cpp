// AttentionGetterTest.cpp -- the attention burst: thirty smileys closing in on their target and going before they
// arrive.
#include "ui/AttentionGetter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;
using platform::GuiItem;
using testing::TexturesNamed;

TEST(AttentionGetter, ThirtySmileysCloseInOnTheTargetAndGoBeforeArriving) {
  Harness h({.fixedDt = 0.1f});
  platform::Random::InitState(7);
  const platform::Vector3 target{640, 500, 0};
  AttentionGetter::Create(target, 30);
  h.Step();
  auto distance = [&] {
    float sum = 0;
    for (const GuiItem& item : TexturesNamed("Textures/smiley")) {
      const float dx = item.rect.x + item.rect.width / 2 - target.x, dy = item.rect.y + item.rect.height / 2 - target.y;
      sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
  };
  ASSERT_EQ(TexturesNamed("Textures/smiley").size(), 30u);
  float last = distance();
  EXPECT_GT(last, 30 * 20.0f);  // spread over the panel at first
  int frames = 1;
  while (platform::FindObjectOfType<AttentionGetter>() && frames < 20) {
    h.Step();
    ++frames;
    if (TexturesNamed("Textures/smiley").empty()) break;
    const float now = distance();
    EXPECT_LT(now, last);
    EXPECT_GT(now, 0.5f);  // never quite on the target
    last = now;
  }
  h.Step();
  EXPECT_EQ(platform::FindObjectOfType<AttentionGetter>(), nullptr);
  EXPECT_LE(frames, 9);  // 0.6 s at 0.1 s a frame, plus the first frame
  AttentionGetter::Create(target, 0);
  h.Step();
  EXPECT_TRUE(TexturesNamed("Textures/smiley").empty());
}

}  // namespace
}  // namespace qb
