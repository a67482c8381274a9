/*
 * Checks the cached opacity answer of a picture and the drawing shortcuts that must not alter a
 * single pixel: copying opaque pictures in place of blending them, and leaving a clear for later.
 * The opacity tests change pixels directly or through a canvas and ask isOpaque again. The drawing
 * tests produce the same picture by two routes, either pixman's own compositing or a second canvas
 * that clears at once, and compare the bytes. Comparisons start from a partly transparent ground,
 * so a pixel that was wrongly blended or left uncleared tends to show.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include "PixelFixtures.h"
#include "render/ImageOpacity.h"
#include "render/PixmanCanvas.h"

namespace engine {
namespace {

using test::filledImage;

// Opaque colours that differ from pixel to pixel, with one pixel's alpha replaced if asked.
Image pattern(int w, int h, int seeThrough = -1) {
  Image img = filledImage(w, h, 0);
  for (int i = 0; i < w * h; ++i) {
    img.pixels[i] = Image::argb(255, std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(i));
  }
  // The index counts row by row from the top-left. The colour channels stay at or below the alpha
  // of 200, so the pixel is valid premultiplied colour.
  if (seeThrough >= 0) img.pixels[seeThrough] = Image::argb(200, 100, 50, 25);
  return img;
}

Image halfTransparentGround(int side) {
  Image img = filledImage(side, side, 0);
  for (int i = 0; i < side * side; ++i) {
    // The cast wraps at 256: pixel 36 gets alpha 252 and pixel 37 gets 3. Dividing the channels
    // from a keeps each one within its alpha, as premultiplied pixels need.
    const auto a = std::uint8_t(i * 7);
    img.pixels[i] = Image::argb(a, std::uint8_t(a / 2), std::uint8_t(a / 3), std::uint8_t(a / 5));
  }
  return img;
}

// The picture at `x`, `y` (pixels from the top-left) over `ground`, through pixman's own "over".
Image referenceOver(Image ground, const Image& picture, int x, int y, const PixelBox& clip) {
  // Ground is a by-value copy, so the caller's picture stays as it was. Pixman draws straight into
  // its pixel storage and takes the row stride in bytes, hence width * 4.
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, ground.width, ground.height,
                                                 ground.pixels.data(), ground.width * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, picture.width, picture.height,
                                                 const_cast<std::uint32_t*>(picture.pixels.data()),
                                                 picture.width * 4);
  pixman_region32_t region;
  pixman_region32_init_rect(&region, clip.x, clip.y, clip.width, clip.height);
  pixman_image_set_clip_region32(dst, &region);
  pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x, y, picture.width,
                           picture.height);
  // The destination keeps its own copy of the clip region, so this one is released separately.
  // Unreferencing the images frees only pixman's wrappers, not the pixels.
  pixman_region32_fini(&region);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  return ground;
}

TEST(ImageOpacity, FindsSeeThroughPixelsAnywhere) {
  EXPECT_TRUE(isOpaque(pattern(40, 40)));
  // First and last of the 1600 pixels, and the two on either side of index 1024, so a scan working
  // in blocks can't miss one at a seam.
  for (int at : {0, 1023, 1024, 1599}) EXPECT_FALSE(isOpaque(pattern(40, 40, at))) << at;
  // A picture without pixels counts as not opaque.
  EXPECT_FALSE(isOpaque(Image{}));
}

TEST(ImageOpacity, AnswerIsKeptUntilForgotten) {
  Image img = pattern(4, 4);
  EXPECT_TRUE(isOpaque(img));
  // A direct write doesn't drop the kept answer; whoever writes pixels this way must call
  // pixelsChanged afterwards.
  img.pixels[5] = 0;
  EXPECT_TRUE(isOpaque(img));
  img.pixelsChanged();
  EXPECT_FALSE(isOpaque(img));
}

TEST(ImageOpacity, DrawingIntoAPictureForgetsItsOpacity) {
  Image target = pattern(8, 8);
  ASSERT_TRUE(isOpaque(target));
  PixmanCanvas canvas(target, {8, 8});
  // Each isOpaque call here also stores an answer, which the next drawing call has to drop. The
  // answer therefore goes from true to false, back to true after the full 8 × 8 fill, and to false
  // again.
  canvas.clear({0, 0, 0, 0});
  EXPECT_FALSE(isOpaque(target));
  canvas.fillRect({8, 8}, AffineTransform::identity(), {255, 0, 0, 255},
                  BlendFunc::alphaPremultiplied());
  EXPECT_TRUE(isOpaque(target));
  // With both factors ZERO the fill writes zeros instead of blending, which makes a 2 × 2 corner
  // transparent.
  canvas.fillRect({2, 2}, AffineTransform::identity(), {0, 0, 0, 0}, {gl::ZERO, gl::ZERO});
  EXPECT_FALSE(isOpaque(target));
}

// Whole-pixel placements of opaque pictures are copied; the bytes must match blending them.
TEST(ImageOpacity, OpaqueCopyMatchesBlendingOver) {
  const int side = 24;
  struct Case {
    int seeThrough;
    PixelBox clip;
  };
  // Index 37 in a 15-wide picture is column 7, row 2, which lands on target pixel (11, 8). That
  // lies inside both clips, so the see-through pixel is really blended in each case.
  for (const Case& c : {Case{-1, {0, 0, side, side}}, Case{-1, {3, 5, 10, 12}},
                        Case{37, {0, 0, side, side}}, Case{37, {3, 5, 10, 12}}}) {
    const Image picture = pattern(15, 9, c.seeThrough);
    Image target = halfTransparentGround(side);
    // Must be worked out before the canvas draws, while target still holds the bare ground.
    const Image expected = referenceOver(target, picture, 4, 6, c.clip);
    PixmanCanvas canvas(target, {float(side), float(side)});
    // Clip boxes count y down from the top, design units count it up. Box {3, 5, 10, 12} ends at
    // row 17, so on a side of 24 it becomes x 3 to 13 and y 7 to 19.
    canvas.pushClip({{float(c.clip.x), float(side - c.clip.bottom())},
                     {float(c.clip.right()), float(side - c.clip.bottom())},
                     {float(c.clip.right()), float(side - c.clip.y)},
                     {float(c.clip.x), float(side - c.clip.y)}});
    // Bottom-left corner in design units (y up) for top-left pixel (4, 6).
    canvas.drawImage(picture, {0, 0, 15, 9},
                     AffineTransform::translation(4, float(side - 6 - picture.height)),
                     {255, 255, 255, 255}, BlendFunc::alphaPremultiplied());
    canvas.popClip();
    EXPECT_EQ(target.pixels, expected.pixels) << c.seeThrough << " clip " << c.clip.x;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A clear left for later gives the same pixels as clearing first, whatever is drawn next.
TEST(ImageOpacity, PendingClearMatchesClearingFirst) {
  const int side = 6;
  const Color4B black{0, 0, 0, 255};
  struct Case {
    const char* name;
    Image picture;
    AffineTransform place;
  };
  // A width of 4 becomes exactly 6, the whole surface, while a width of 3 becomes 4.5 and leaves
  // the right edge to the clear.
  const AffineTransform squeezed{1.5f, 0, 0, 1, 0, 0};
  const Case cases[] = {
      {"OpaqueWholeSurface", pattern(side, side), AffineTransform::translation(0, 0)},
      {"OpaquePart", pattern(4, 3), AffineTransform::translation(1, 2)},
      {"SeeThroughWholeSurface", pattern(side, side, 7), AffineTransform::translation(0, 0)},
      {"OpaqueOffTheEdge", pattern(side, side), AffineTransform::translation(1, 0)},
      // Squeezed layers draw backgrounds through the scaled kernel.
      {"ScaledOpaqueWholeSurface", pattern(4, side), squeezed},
      {"ScaledSeeThroughWholeSurface", pattern(4, side, 7), squeezed},
      {"ScaledOpaquePart", pattern(3, side), squeezed},
  };
  for (const Case& c : cases) {
    // Both start from the same non-black pixels, so any spot the later clear misses differs from
    // the eager one.
    Image eager = halfTransparentGround(side), lazy = eager;
    PixmanCanvas first(eager, {float(side), float(side)}), later(lazy, {float(side), float(side)});
    first.clear(black);
    later.clearLater(black);
    for (PixmanCanvas* canvas : {&first, &later}) {
      canvas->drawImage(c.picture, {0, 0, float(c.picture.width), float(c.picture.height)}, c.place,
                        {255, 255, 255, 255}, BlendFunc::alphaPremultiplied());
      // The pending clear may still be unfinished until settle, so the pixels are compared only
      // after it.
      canvas->settle();
    }
    EXPECT_EQ(lazy.pixels, eager.pixels) << c.name;
  }
}

// Draws before a cover (a hit box behind the background) have the clear done only under them;
// the frame still matches clearing first, with a cover or without one.
TEST(ImageOpacity, PendingClearIsDoneUnderEachDrawBeforeACover) {
  const int side = 12;
  const Color4B black{0, 0, 0, 255};
  // The small picture has one see-through pixel, so what was cleared beneath it affects the
  // result; the cover hides everything below.
  const Image small = pattern(3, 4, 5), cover = pattern(side, side);
  // Holds only a pointer, so the pictures have to outlive the draws.
  struct Draw {
    const Image* picture;
    AffineTransform place;
  };
  // A turned picture leaves the corners of its bounding box empty, and the cleared colour has to
  // show there.
  const AffineTransform turned =
      AffineTransform::translation(6, 5) * AffineTransform::rotationClockwise(30);
  const Draw before[] = {{&small, AffineTransform::translation(1, 2)}, {&small, turned}};
  const Draw after[] = {{&small, {1.5f, 0, 0, 1, 2, 7}},
                        {&small, AffineTransform::translation(8, 1)}};
  // Without the cover, the area no draw touches still has to end up black by the time of settle.
  for (bool covered : {true, false}) {
    Image eager = halfTransparentGround(side), lazy = eager;
    PixmanCanvas first(eager, {float(side), float(side)}), later(lazy, {float(side), float(side)});
    first.clear(black);
    later.clearLater(black);
    for (PixmanCanvas* canvas : {&first, &later}) {
      auto draw = [&](const Draw& d) {
        canvas->drawImage(*d.picture, {0, 0, float(d.picture->width), float(d.picture->height)},
                          d.place, {255, 255, 255, 255}, BlendFunc::alphaPremultiplied());
      };
      for (const Draw& d : before) draw(d);
      if (covered) draw({&cover, AffineTransform::translation(0, 0)});
      canvas->fillRect({2, 2}, AffineTransform::translation(9, 9), {0, 200, 0, 255},
                       BlendFunc::alphaPremultiplied());
      for (const Draw& d : after) draw(d);
      canvas->settle();
    }
    EXPECT_EQ(lazy.pixels, eager.pixels) << (covered ? "covered" : "not covered");
  }
}

TEST(ImageOpacity, PendingClearIsDoneBeforeFillsAndWhenSettled) {
  Image target = halfTransparentGround(4);
  PixmanCanvas canvas(target, {4, 4});
  canvas.clearLater({0, 0, 255, 255});
  // No draw follows the clear, so settle alone has to carry it out.
  canvas.settle();
  EXPECT_EQ(target.pixels, filledImage(4, 4, 0xff0000ffu).pixels);
  canvas.clearLater({0, 0, 0, 255});
  // Fills the left two columns. Pixel (0, 0) would be black if the clear ran after the fill, and
  // (3, 0) shows that the clear also reaches beyond it.
  canvas.fillRect({2, 4}, AffineTransform::identity(), {255, 0, 0, 255},
                  BlendFunc::alphaPremultiplied());
  canvas.settle();
  EXPECT_EQ(target.at(0, 0), 0xffff0000u);
  EXPECT_EQ(target.at(3, 0), 0xff000000u);
}

}  // namespace
}  // namespace engine
