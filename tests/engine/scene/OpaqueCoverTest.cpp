#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "EngineTest.h"
#include "RecordingCanvas.h"
#include "scene/OpaqueCover.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::RecordingCanvas;
using Area = OpaqueCover::Area;

// `width` × `height` pixels, opaque except where `clear` says.
Image picture(int width, int height, const std::function<bool(int, int)>& clear) {
  Image image{width, height, std::vector<std::uint32_t>(std::size_t(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.at(x, y) = clear(x, y) ? 0x80404040u : 0xff204060u;
  }
  return image;
}

bool sameBox(const Image::Box& a, const Image::Box& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

TEST(OpaqueCover, FindsTheLargestOpaqueRectangleOnce) {
  struct Case {
    const char* name;
    std::function<bool(int, int)> clear;
    Image::Box box;
  };
  const Case cases[] = {
      {"all opaque", [](int, int) { return false; }, {0, 0, 20, 10}},
      {"none opaque", [](int, int) { return true; }, {0, 0, 0, 0}},
      // A table top: the first two rows clear, rounded corners below them; the rows under the
      // corners hold 16 × 8, more than the full rows below them (20 × 6).
      {"clear top and corners",
       [](int x, int y) { return y < 2 || (y < 4 && (x < 2 || x > 17)); },
       {2, 2, 18, 10}},
      // A hole splits the picture: the wider side wins.
      {"hole", [](int x, int y) { return x == 6 && y == 5; }, {7, 0, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = picture(20, 10, c.clear);
    EXPECT_TRUE(sameBox(OpaqueCover::opaqueBox(image), c.box));
  }
  // Kept with the picture until its pixels change.
  Image image = picture(20, 10, [](int, int) { return false; });
  OpaqueCover::opaqueBox(image);
  image.at(0, 0) = 0;
  EXPECT_TRUE(sameBox(OpaqueCover::opaqueBox(image), {0, 0, 20, 10}));
  image.pixelsChanged();
  EXPECT_TRUE(sameBox(OpaqueCover::opaqueBox(image), {1, 0, 20, 10}));
}

TEST(OpaqueCover, HidesOnlyWhatLiesAPixelInsideAndClipsAWholeSide) {
  const Area area{{100, 0, 500, 300}, 1};  // a table: x 100–600, up to y 300
  struct Case {
    const char* name;
    Rect bounds;
    bool hidden;
    std::optional<Rect> clip;
  };
  const Case cases[] = {
      {"inside", {200, 100, 50, 50}, true, std::nullopt},
      {"touching the top within a pixel", {200, 100, 50, 199.5f}, false, Rect(198, 300, 54, 1.5f)},
      // Only the part above the table stays; the clip reaches two pixels past the other sides.
      {"standing behind", {200, 250, 50, 100}, false, Rect(198, 300, 54, 52)},
      {"too little hidden to clip", {200, 300.5f, 50, 100}, false, std::nullopt},
      // Wider than the table: the covered part is not one side.
      {"wider", {50, 250, 600, 100}, false, std::nullopt},
      {"beside", {560, 100, 100, 100}, false, Rect(600, 98, 62, 104)},
      {"apart", {700, 400, 10, 10}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(area.hides(c.bounds), c.hidden);
    EXPECT_EQ(area.clipFor(c.bounds), c.clip);
  }
}

// Asks the cover while drawing, as a skeleton does.
class Probe : public Node {
 public:
  static RefPtr<Probe> create(const OpaqueCover& cover) {
    RefPtr<Probe> probe(new Probe);
    probe->cover = cover;
    return probe;
  }
  void draw(Canvas& canvas, const AffineTransform&) override { seen = cover.after(*this, canvas); }

  OpaqueCover cover;
  std::optional<Area> seen;
};

class OpaqueCoverTest : public EngineTest {
 protected:
  OpaqueCoverTest() {
    // 100 × 50, fully opaque, centred on (200, 100): drawn over x 150–250, y 75–125.
    texture = makeRef<Texture2D>("table", picture(100, 50, [](int, int) { return false; }));
    table = Sprite::createWithTexture(texture.get());
    table->setPosition(200, 100);
    probe = Probe::create(OpaqueCover(table.get()));
    holder = Node::create();
    holder->addChild(probe);
    parent->addChild(holder);
    parent->addChild(table);
  }

  std::optional<Area> seenWhileDrawing() {
    RecordingCanvas canvas;
    parent->visit(canvas, AffineTransform::identity());
    return probe->seen;
  }

  RefPtr<Texture2D> texture;
  RefPtr<Sprite> table;
  RefPtr<Probe> probe;
  RefPtr<Node> holder;
  RefPtr<Node> parent = Node::create();
};

TEST_F(OpaqueCoverTest, CoversWhereItsOpaquePictureCertainlyLands) {
  const std::optional<Area> seen = seenWhileDrawing();
  ASSERT_TRUE(seen);
  // Three texels of filter reach and a pixel of rounding in from every edge.
  EXPECT_EQ(seen->certain, Rect(154, 79, 92, 42));
  EXPECT_EQ(seen->pixel, 1.0f);

  // A half-size window: twice the rounding, and the filter reaches further.
  director().setFrameSize({512, 384});
  const std::optional<Area> small = seenWhileDrawing();
  ASSERT_TRUE(small);
  EXPECT_EQ(small->certain, Rect(156, 81, 88, 38));
  EXPECT_EQ(small->pixel, 2.0f);
}

TEST_F(OpaqueCoverTest, CoversNothingUnlessSure) {
  struct Case {
    const char* name;
    std::function<void(Sprite&, Texture2D&)> change;
  };
  const Case cases[] = {
      {"drawn before the node", [](Sprite& table, Texture2D&) { table.setZOrder(-1); }},
      {"hidden", [](Sprite& table, Texture2D&) { table.setVisible(false); }},
      {"faded", [](Sprite& table, Texture2D&) { table.setOpacity(254); }},
      {"turned", [](Sprite& table, Texture2D&) { table.setRotation(10); }},
      {"added", [](Sprite& table, Texture2D&) { table.setBlendFunc(BlendFunc::additive()); }},
      {"elsewhere in the tree", [](Sprite& table, Texture2D&) { table.removeFromParent(); }},
      {"no picture",
       [](Sprite&, Texture2D& texture) {
         texture.mutableImage() = picture(100, 50, [](int, int) { return true; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(*table, *texture);
    EXPECT_FALSE(seenWhileDrawing());
    // Back to the sure case for the next change.
    table->removeFromParent();
    table = Sprite::createWithTexture(texture.get());
    table->setPosition(200, 100);
    texture->mutableImage() = picture(100, 50, [](int, int) { return false; });
    probe->cover = OpaqueCover(table.get());
    parent->addChild(table);
    ASSERT_TRUE(seenWhileDrawing());
  }
  // Outside a visit nothing follows the node.
  RecordingCanvas canvas;
  EXPECT_FALSE(probe->cover.after(*probe, canvas));
}

}  // namespace
}  // namespace engine
