/*
 * Applies animations at chosen times and checks the bone, slot and draw-order values they leave in
 * the skeleton. Rotation and translation keys add to the setup pose, and properties without a
 * timeline keep what they had. That is why most checks reset to the setup pose before apply:
 * without it, values from the previous time could remain.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SpineAnimation.h"

using engine::Skeleton;
using engine::SkeletonJson;

namespace {

class AnimationTest : public ::testing::Test {
 protected:
  // The figure posed by "wiggle" at `time` seconds.
  const Skeleton& at(float time) {
    // Returns the fixture's own skeleton, not a copy, so references taken from one call show the
    // new pose after the next.
    skeleton.setToSetupPose();
    data->findAnimation("wiggle")->apply(skeleton, time);
    return skeleton;
  }

  // Must stay declared before skeleton, which is built from it; members are initialised in order
  // of declaration.
  std::shared_ptr<const engine::SkeletonData> data =
      SkeletonJson::read(kFigureJson, nullptr, 1, "figure.json");
  Skeleton skeleton{data};
};

}  // namespace

// Both times lie midway between two keys. The rotation's curve handles are symmetric, so it too is
// halfway, at 6 of 12 degrees.
TEST_F(AnimationTest, WiggleAtAQuarterAndThreeQuarters) {
  const auto& body = at(0.25f).bones()[1];
  EXPECT_FLOAT_EQ(body.y, 20);  // stepped: still the first key
  EXPECT_NEAR(body.scaleX, 1.025, 1e-6);
  EXPECT_NEAR(body.scaleY, 0.975, 1e-6);
  EXPECT_NEAR(skeleton.bones()[2].rotation, 1, 1e-3);  // −5 + half of 12
  EXPECT_FLOAT_EQ(skeleton.slots()[1].color.r, 1);
  EXPECT_NEAR(skeleton.slots()[1].color.g, (255 + 0xd8) / 2.0 / 255.0, 1e-3);

  EXPECT_NEAR(at(0.75f).bones()[1].y, 23, 1e-5);  // 20 + 3 on the way back from 6
  EXPECT_NEAR(skeleton.bones()[2].rotation, 1, 1e-3);
}

TEST_F(AnimationTest, HoldsTheLastKeyAndLeavesUnkeyedPropertiesAlone) {
  // There is no reset in this test, so the 5 would be lost only if apply touched the root. At 3 s,
  // past the last key at 1 s, the final keys count: no added rotation and scale 1.
  skeleton.bones()[0].x = 5;  // root has no timeline
  data->findAnimation("wiggle")->apply(skeleton, 3);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].x, 5);
  EXPECT_NEAR(skeleton.bones()[2].rotation, -5, 1e-5);
  EXPECT_FLOAT_EQ(skeleton.bones()[1].scaleX, 1);
}

TEST(AttachmentTimeline, SwitchesAttachmentsAtKeyTimes) {
  const auto data = SkeletonJson::read(R"({"bones": [{"name": "root"}],
    "slots": [{"name": "eye", "bone": "root", "attachment": "open"}],
    "skins": [{"name": "default", "attachments": {"eye": {"open": {}, "shut": {}}}}],
    "animations": {"blink": {"slots": {"eye": {"attachment": [
      {"time": 0.5, "name": "shut"}, {"time": 0.6, "name": "open"}, {"time": 0.9, "name": null}]}}}}})",
                                       nullptr, 1, "eye.json");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const engine::SpineAnimation& blink = *data->findAnimation("blink");
  struct Case {
    float time;
    int attachment;
  };
  // Open is attachment 0 and shut is 1. At 0.2 s no key has been reached, so the setup attachment
  // stays; a key takes effect exactly at its time; after 0.9 s the null name clears the slot to
  // -1.
  for (const Case c : {Case{0.2f, 0}, Case{0.5f, 1}, Case{0.59f, 1}, Case{0.7f, 0}, Case{1, -1}}) {
    skeleton.setToSetupPose();
    blink.apply(skeleton, c.time);
    EXPECT_EQ(skeleton.slots()[0].attachment, c.attachment) << c.time;
  }
}

namespace {

// Four slots a, b, c, d; "reach" brings a to the front at 0.5 s and restores the setup order
// at 1 s; "swap" exchanges the two middle slots from the start.
const char* const kLayersJson = R"({"bones": [{"name": "root"}],
  "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"},
            {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
  "animations": {
    "reach": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "a", "offset": 3}]}, {"time": 1}]},
    "swap": {"draworder": [{"offsets": [{"slot": "b", "offset": 1}, {"slot": "c", "offset": -1}]}]}
  }})";

}  // namespace

TEST(DrawOrderTimeline, MovesListedSlotsAndRestoresTheSetupOrder) {
  const auto data = SkeletonJson::read(kLayersJson, nullptr, 1, "layers.json");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  struct Case {
    const char* animation;
    float time;
    std::vector<int> order;
  };
  // The order lists slot indices from back to front. An offset counts from the slot's setup place:
  // a moves from 0 to 3, and the unlisted b, c and d fill the free places in their old order,
  // giving 1, 2, 3, 0. For swap, b goes from 1 to 2 and c from 2 to 1.
  const Case cases[] = {
      {"reach", 0.2f, {0, 1, 2, 3}}, {"reach", 0.5f, {1, 2, 3, 0}}, {"reach", 0.9f, {1, 2, 3, 0}},
      {"reach", 1.0f, {0, 1, 2, 3}}, {"swap", 0.0f, {0, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    skeleton.setToSetupPose();
    data->findAnimation(c.animation)->apply(skeleton, c.time);
    EXPECT_EQ(skeleton.drawOrder(), c.order) << c.animation << " at " << c.time;
  }
  // Draw-order keys alone give an animation its duration.
  EXPECT_FLOAT_EQ(data->findAnimation("reach")->duration, 1);
  data->findAnimation("swap")->apply(skeleton, 0);
  // Resetting only the slots is enough to restore the draw order.
  skeleton.setSlotsToSetupPose();
  EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
}
