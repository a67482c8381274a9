/*
 * Feeds JSON text to SkeletonJson::read and checks the data it returns, or the null pointer and
 * single log line that a rejected file gives. A LogCapture has to exist before the read whose
 * lines it counts. The accepted files cover several generations of the format, which differ in
 * skins, curves and rotation keys. The rejected ones each break one rule, so a failure points at
 * that rule.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "SkeletonFixtures.h"
#include "skeleton/SkeletonJson.h"

using engine::SkeletonData;
using engine::SkeletonJson;
using engine::testing::LogCapture;

namespace {

// Reads without an atlas, so no region is looked up and no missing-region line is logged; tests
// that count log lines rely on this. The name test.json is what they search for in the message.
std::shared_ptr<const SkeletonData> read(const std::string& json, float scale = 1) {
  return SkeletonJson::read(json, nullptr, scale, "test.json");
}

// A one-bone skeleton with the given extra top-level members.
std::string minimal(const std::string& rest) {
  // The extra members go in without a leading comma, which is added here only when there are some.
  // Skins and animations in them can refer to slot "s" and bone "root".
  return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}])" +
         (rest.empty() ? "" : ", " + rest) + "}";
}

}  // namespace

// Parents, slot bones and setup attachments are stored as indices: head's parent 1 is body, and
// attachment 0 is the first entry in that slot's own list. The empty log shows that both pictures
// were found in the atlas. The four curves are head rotate, body translate, body scale and head
// color.
TEST(SkeletonJson, ReadsBonesSlotsSkinAndAnimations) {
  LogCapture log;
  const auto atlas = engine::Atlas::parse(kFigureAtlas, "figure.atlas");
  const auto data = SkeletonJson::read(kFigureJson, atlas, 1, "figure.json");
  ASSERT_TRUE(data);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(data->version, "3.8.99");
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[2].name, "head");
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_FLOAT_EQ(data->bones[2].x, 80);
  EXPECT_FLOAT_EQ(data->bones[2].rotation, -5);
  EXPECT_FLOAT_EQ(data->bones[1].length, 80);
  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_EQ(data->slots[1].bone, 2);
  EXPECT_EQ(data->slots[1].attachment, 0);
  const engine::RegionAttachment& face = data->attachments[1][0];
  EXPECT_EQ(face.name, "face");
  EXPECT_EQ(face.path, "face-happy");
  EXPECT_EQ(face.region, atlas->findRegion("face-happy"));
  EXPECT_FLOAT_EQ(face.width, 70);
  const engine::SpineAnimation* wiggle = data->findAnimation("wiggle");
  ASSERT_TRUE(wiggle);
  EXPECT_FLOAT_EQ(wiggle->duration, 1);
  EXPECT_EQ(wiggle->curves.size(), 4u);
}

// With scale 0.5, body's y goes from 20 to 10 and the torso's width from 100 to 50, while the 90°
// rotation and the scale factor 1 stay as written.
TEST(SkeletonJson, ScaleAppliesToLengthsNotToAngles) {
  const auto data = SkeletonJson::read(kFigureJson, nullptr, 0.5f, "figure.json");
  ASSERT_TRUE(data);
  EXPECT_FLOAT_EQ(data->bones[1].y, 10);
  EXPECT_FLOAT_EQ(data->bones[1].rotation, 90);
  EXPECT_FLOAT_EQ(data->attachments[0][0].width, 50);
  EXPECT_FLOAT_EQ(data->attachments[0][0].scaleX, 1);
  for (const engine::CurveTimeline& t : data->findAnimation("wiggle")->curves) {
    // Translate keys are lengths too: the key at 0.5 s has y 6, which becomes 3.
    if (t.kind() == engine::CurveTimeline::Kind::Translate) {
      EXPECT_FLOAT_EQ(t.keys()[1].value[1], 3);
    }
  }
}

// Here skins is an object keyed by skin name instead of an array. The attachment has no path, so
// its name stands in for it. Colour digits run red, green, blue, alpha, so the final 80 is 128 of
// 255. An animation without timelines is accepted and lasts 0 seconds.
TEST(SkeletonJson, ReadsTheOlderSkinObjectAndColours) {
  const auto data = read(minimal(R"("skins": {"default": {"s": {"pic": {"width": 4, "height": 2,
      "color": "ff000080"}}}}, "animations": {"a": {}})"));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->attachments[0].size(), 1u);
  const engine::RegionAttachment& pic = data->attachments[0][0];
  EXPECT_EQ(pic.path, "pic");
  EXPECT_FLOAT_EQ(pic.color.r, 1);
  EXPECT_FLOAT_EQ(pic.color.g, 0);
  EXPECT_NEAR(pic.color.a, 128 / 255.0, 1e-6);
  EXPECT_EQ(data->slots[0].attachment, -1);  // no setup attachment
  EXPECT_FLOAT_EQ(data->findAnimation("a")->duration, 0);
}

// The mesh and the bounding box are counted together in one line, and only the plain region "r" is
// kept. Attachment "x" of the skin "other" is neither added to the slot nor included in the count
// of 2.
TEST(SkeletonJson, SkipsOtherAttachmentTypesWithOneLogLine) {
  LogCapture log;
  const auto data = read(minimal(R"("skins": [{"name": "default", "attachments": {"s": {
      "m": {"type": "mesh", "uvs": [], "triangles": []},
      "b": {"type": "boundingbox", "vertexCount": 0},
      "r": {"width": 1, "height": 1}}}}, {"name": "other", "attachments": {"s": {"x": {}}}}])"));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->attachments[0].size(), 1u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("test.json"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("2 attachments"), std::string::npos);
}

// This atlas has a page but no regions, so both "a" and "b" are missing. Reading still succeeds
// with region -1, and the single line names the first one missing.
TEST(SkeletonJson, MissingAtlasRegionsAreLoggedOnceAndNotDrawn) {
  LogCapture log;
  const auto atlas = engine::Atlas::parse("p.png\nsize: 8, 8\n", "p.atlas");
  const auto data = SkeletonJson::read(
      minimal(R"("skins": [{"name": "default", "attachments": {"s": {"a": {}, "b": {}}}}])"), atlas,
      1, "test.json");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->attachments[0][0].region, -1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("\"a\""), std::string::npos);
}

// The size comes from the untrimmed picture and is then scaled: 70 × 64 at scale 2 gives 140 ×
// 128. The trimmed 66 × 60 would give 132 × 120.
TEST(SkeletonJson, UsesTheRegionSizeWhenTheAttachmentHasNone) {
  const auto atlas = engine::Atlas::parse(kFigureAtlas, "figure.atlas");
  const auto data = SkeletonJson::read(
      minimal(R"("skins": [{"name": "default", "attachments": {"s": {"face-happy": {}}}}])"), atlas,
      2, "test.json");
  ASSERT_TRUE(data);
  EXPECT_FLOAT_EQ(data->attachments[0][0].width, 140);
  EXPECT_FLOAT_EQ(data->attachments[0][0].height, 128);
}

// In this form a curve's handles are absolute times and values. The first rotate segment runs from
// 0 to 2 s, so a handle at 0.5 s is stored as 0.5 / 2 = 0.25, while 350 stays as it is. The
// draw-order key at 4 s sets the duration although it isn't among the six curves.
TEST(SkeletonJson, Reads4xTimelineKeys) {
  const auto data =
      read(R"({"skeleton": {"spine": "4.1.17"}, "bones": [{"name": "root", "inherit": "normal"}],
    "slots": [{"name": "s", "bone": "root"}],
    "animations": {"a": {
      "bones": {"root": {
        "rotate": [{"value": 10, "curve": [0.5, 10, 1.5, 350]}, {"time": 2, "value": 350}],
        "translatex": [{"value": 4}], "scaley": [{}], "sheary": [{"time": 1, "value": 3}]}},
      "slots": {"s": {"rgba": [{"color": "ff0000ff"}], "alpha": [{"time": 3, "value": 0.5}]}},
      "drawOrder": [{"time": 4}]}}})");
  ASSERT_TRUE(data);
  const engine::SpineAnimation& a = data->animations[0];
  EXPECT_FLOAT_EQ(a.duration, 4);
  ASSERT_EQ(a.curves.size(), 6u);
  const auto& rotate = a.curves[0].keys();
  EXPECT_FLOAT_EQ(rotate[1].value[0], 350);         // 4.x does not take the shorter way
  EXPECT_FLOAT_EQ(rotate[0].bezier[0].cx1, 0.25f);  // seconds turned into a fraction
  EXPECT_FLOAT_EQ(rotate[0].bezier[0].cy2, 350);
  EXPECT_EQ(a.curves[1].kind(), engine::CurveTimeline::Kind::TranslateX);
  EXPECT_FLOAT_EQ(a.curves[2].keys()[0].value[0], 1);  // scale defaults to 1
}

// Each rotation is taken relative to the key before it, and a step of exactly half a turn counts
// as forward. From 180 to 0 is -180, taken as +180, hence 360. Array handles are fractions of the
// segment here, so the last one, 1, becomes 0 + 1 × 180 = 180.
TEST(SkeletonJson, Reads37ArrayCurvesAndWrapsRotations) {
  const auto data = read(R"({"skeleton": {"spine": "3.7.94"}, "bones": [{"name": "root"}],
    "animations": {"a": {"bones": {"root": {"rotate": [
      {"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 180},
      {"time": 2, "angle": 0}, {"time": 3, "angle": 350}]}}}}})");
  ASSERT_TRUE(data);
  const auto& keys = data->animations[0].curves[0].keys();
  EXPECT_FLOAT_EQ(keys[1].value[0], 180);
  EXPECT_FLOAT_EQ(keys[2].value[0], 360);  // 0, 180, 0 turns all the way round
  EXPECT_FLOAT_EQ(keys[3].value[0], 350);  // then 10° back, not 350° on
  EXPECT_FLOAT_EQ(keys[0].bezier[0].cy2, 180);
}

// Every file in the table must give a null result and exactly one log line with the file name in
// it.
TEST(SkeletonJson, RejectsMalformedFilesWithOneLogLine) {
  struct Case {
    const char* what;
    std::string json;
  };
  const std::string full = kFigureJson;
  // The bad colour case cuts the last three characters, which close the slot, the list and the
  // file, then adds a five-digit colour to the slot and closes them again. The value 1e300 is
  // valid JSON but too large for a float. A parent has to stand before its child in the list, so
  // naming a later bone fails like naming an unknown one.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", full.substr(0, full.size() / 2)},
      {"not an object", "[1, 2]"},
      {"no bones", R"({"slots": []})"},
      {"bone without name", R"({"bones": [{}]})"},
      {"unknown parent", R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})"},
      {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
      {"number as text", R"({"bones": [{"name": "a", "x": "1"}]})"},
      {"number out of range", R"({"bones": [{"name": "a", "x": 1e300}]})"},
      {"slot with unknown bone",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})"},
      {"bad colour", minimal("").substr(0, minimal("").size() - 3) + R"(, "color": "12345"}]})"},
      {"skin for unknown slot",
       minimal(R"("skins": [{"name": "default", "attachments": {"t": {}}}])")},
      {"skins of the wrong type", minimal(R"("skins": 3)")},
      {"negative size", minimal(R"("skins": {"default": {"s": {"a": {"width": -1}}}})")},
      {"animation of unknown bone", minimal(R"("animations": {"a": {"bones": {"x": {}}}})")},
      {"animation of unknown slot", minimal(R"("animations": {"a": {"slots": {"x": {}}}})")},
      {"keys out of order",
       minimal(
           R"("animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})")},
      {"negative time",
       minimal(R"("animations": {"a": {"bones": {"root": {"rotate": [{"time": -1}]}}}})")},
      {"keys not an array", minimal(R"("animations": {"a": {"bones": {"root": {"rotate": {}}}}})")},
      {"short curve array",
       minimal(
           R"("animations": {"a": {"bones": {"root": {"rotate": [{"curve": [0.1]}, {"time": 1}]}}}})")},
      {"curve of the wrong type",
       minimal(R"("animations": {"a": {"bones": {"root": {"rotate": [{"curve": true}]}}}})")},
  };
  for (const Case& tc : cases) {
    // A new capture for each case keeps the line counts apart.
    LogCapture log;
    EXPECT_FALSE(read(tc.json)) << tc.what;
    // ASSERT leaves the test here when the count is wrong, so the next line can't index an empty
    // list.
    ASSERT_EQ(log.lines().size(), 1u) << tc.what;
    EXPECT_NE(log.lines()[0].find("test.json"), std::string::npos) << tc.what;
  }
}

TEST(SkeletonJson, RejectsTooManyBones) {
  std::string json = R"({"bones": [{"name": "b0"})";
  // Starting from b0 and counting up to and including kMaxBones gives one bone more than the
  // limit.
  for (std::size_t i = 1; i <= SkeletonJson::kMaxBones; ++i) {
    json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b0"})";
  }
  LogCapture log;
  EXPECT_FALSE(read(json + "]}"));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SkeletonJson, RejectsBadDrawOrderOffsets) {
  // The text stops where the offsets list belongs; each case supplies that list, and the read call
  // below closes the key, the array and the objects around it.
  const std::string head = R"({"bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}],
    "animations": {"x": {"drawOrder": [{"offsets": )";
  // With two slots the places are 0 and 1. In order, the cases move a to place 2, move b to place
  // -1, name an unknown slot, list b before a, send both slots to place 1, and use a fractional
  // offset. The fourth would be a valid swap if the slots were listed in setup order.
  for (const char* offsets : {R"([{"slot": "a", "offset": 2}])", R"([{"slot": "b", "offset": -2}])",
                              R"([{"slot": "zz", "offset": 1}])",
                              R"([{"slot": "b", "offset": -1}, {"slot": "a", "offset": 1}])",
                              R"([{"slot": "a", "offset": 1}, {"slot": "b", "offset": 0}])",
                              R"([{"slot": "a", "offset": 0.5}])"}) {
    LogCapture log;
    EXPECT_FALSE(SkeletonJson::read(head + offsets + "}]}}}", nullptr, 1, "order.json")) << offsets;
    EXPECT_EQ(log.lines().size(), 1u) << offsets;
  }
}

TEST(SkeletonJson, RejectsMoreDrawOrderEntriesThanKeys) {
  // 1024 slots × 2049 reordering keys would hold more slot places than a file may have keys.
  std::string slots, keys;
  for (int i = 0; i < 1024; ++i)
    slots += (i ? "," : "") + std::string(R"({"name": "s)") + std::to_string(i) +
             R"(", "bone": "root"})";
  // An empty offsets list still makes a reordering key, which keeps the text short while reaching
  // 1024 × 2049 = 2,098,176 slot places.
  for (int i = 0; i < 2049; ++i) keys += (i ? "," : "") + std::string(R"({"offsets": []})");
  LogCapture log;
  EXPECT_FALSE(SkeletonJson::read(R"({"bones": [{"name": "root"}], "slots": [)" + slots +
                                      R"(], "animations": {"x": {"drawOrder": [)" + keys + "]}}}",
                                  nullptr, 1, "orders.json"));
  ASSERT_EQ(log.lines().size(), 1u);
  // The message is checked too, because a mistake in the generated JSON would also give a null
  // result and one line.
  EXPECT_NE(log.lines()[0].find("too many draw-order keys"), std::string::npos);
}
