#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "core/Canvas.h"
#include "core/CompositeOp.h"
#include "render/BilinearQuadRasterizer.h"
#include "render/ClipStack.h"
#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"
#include "render/PolygonRasterizer.h"
#include "render/ScaledPictureCache.h"
#include "render/ScaledQuadRasterizer.h"

namespace engine {

// Software canvas over a premultiplied ARGB picture (the screen frame or a render target).
// Design units map onto the picture's pixels with y flipped: design (0, 0) is the bottom-left
// pixel corner, design `designSize` the top-right. Integer translations copy pixels exactly,
// quarter turns and flips sample nearest pixels, everything else is filtered bilinearly.
//
// The picture is borrowed: it must outlive the canvas. Its pixels may be reallocated between
// draws (the canvas notices), but not while a clip is pushed.
class PixmanCanvas : public Canvas {
 public:
  PixmanCanvas(Image& target, Size designSize);
  ~PixmanCanvas() override;
  PixmanCanvas(const PixmanCanvas&) = delete;
  PixmanCanvas& operator=(const PixmanCanvas&) = delete;

  Size size() const override { return designSize_; }
  void drawImage(const Image& image, const Rect& source, const AffineTransform& transform,
                 Color4B color, BlendFunc blend) override;
  void fillRect(const Size& size, const AffineTransform& transform, Color4B color,
                BlendFunc blend) override;
  void pushClip(const std::vector<Vec2>& polygon) override;
  void popClip() override;
  void setAlphaOnly(bool on) override;
  bool isAlphaOnly() const { return alphaOnly_; }

  // Sets every pixel to a straight-alpha colour, ignoring clips.
  void clear(Color4B color);
  // The same, left until something draws, and then done only under what it draws: skipped
  // where an opaque picture later covers the whole surface. `settle` does what is still pending.
  void clearLater(Color4B color);
  void settle();
  Image& target() const { return target_; }
  // Frame after frame (from clearLater to settle), the draws a frame starts with that the last
  // frame started with too (the same pictures and pixels, places, colours and blends, no clip
  // or mode change among them) are not made again: the frame as they left it is kept and copied
  // (the screen's canvas: a squeezed background and face under a moving tool).
  void keepFramePrefix(bool on) { keepsPrefix_ = on; }
  int clipDepth() const { return clips_.depth(); }

 private:
  // How a source picture lands on the surface.
  enum class Placement { Copy, Exact, Scaled, Turned };
  struct Job {
    CompositeOp op = CompositeOp::Over;
    pixman_image_t* source = nullptr;
    int sourceDx = 0, sourceDy = 0;     // source origin = box origin + these
    pixman_image_t* opacity = nullptr;  // vertex colour as a mask, when not baked
    PixelBox box;
    PixelPoint quad[4];
    bool aligned = true;        // box is exactly the quad's pixels
    bool sourceBounded = true;  // source is transparent outside the quad
  };

  struct DrawCall {
    const Image* image = nullptr;  // null: a fill
    std::uint64_t stamp = 0;
    Rect source;
    Size size;
    AffineTransform transform;
    Color4B color;
    BlendFunc blend;
    bool operator==(const DrawCall&) const = default;
  };

  void drawImageNow(const Image& image, const Rect& source, const AffineTransform& transform,
                    Color4B color, BlendFunc blend);
  void fillRectNow(const Size& size, const AffineTransform& transform, Color4B color,
                   BlendFunc blend);
  // The kept prefix: whether the draw waits (true) or is made now; the draws deferred so far
  // made; the frame leaving the last frame's draws (keeps the frame as they left it).
  bool deferDraw(const DrawCall& call);
  void makeDeferred();
  void leavePrefix();
  void startFrame();
  void startAfterCover();
  void settlePending();
  void syncFrame();
  // A pending clear is done only where draws go (or everywhere for a draw of the target
  // itself), so that what an opaque cover later replaces is never cleared; settle() does the
  // rest.
  void settleFor(const Image* source, const PixelBox& box);
  void fillPending(pixman_region32_t* region);
  void dropPendingClear();
  void applyClipRegion();
  CompositeOp resolve(BlendFunc blend) const;
  PixelTransform designToPixels() const;
  void composite(const Job& job);
  void compositeWithCoverage(const Job& job, pixman_image_t* coverage, int cx, int cy);
  // Surface pixels of `box` × (255 − the a8 coverage in coverage_) / 255, within the clip region.
  void cutByCoverage(const PixelBox& box);
  pixman_image_t* coverageFor(const Job& job, int& cx, int& cy);
  pixman_image_t* bakeColor(const Image& image, const PixelBox& src, Color4B color);
  pixman_image_t* colorMask(Color4B color, bool perChannel);
  // Whether an untinted "over" of the opaque picture onto `box` replaces every frame pixel.
  bool coversFrameOpaquely(const Image& image, CompositeOp op, Color4B color,
                           const PixelBox& box) const;
  // A scaled quad, copied from what an earlier frame filtered where the same picture is drawn
  // the same way again.
  bool drawScaled(const Image& image, const PixelBox& src, const PixelTransform& m, Color4B color,
                  CompositeOp op, const PixelBox& box);
  // Filters the surface pixels `part` of a kept picture of `box` again.
  void refilter(Image& kept, const PixelBox& box, const PixelBox& part, const TexturedQuad& quad);
  // The target's pixels are about to change within the box.
  void changedWithin(const PixelBox& box);
  // An untransformed picture over the whole pixels of `box`, within the clip region; source pixel
  // = surface pixel + (dx, dy) within `src`. Copied when `opaque`.
  void blitOver(const Image& image, const PixelBox& src, const PixelBox& box, int dx, int dy,
                bool opaque);
  // Turned and scaled quads with bounded operators and no clip mask skip pixman's slow generic
  // paths (a squeezed frame is mostly scaled quads): false when `rasterizer` cannot draw them.
  template <class Rasterizer>
  bool drawOwn(Rasterizer& rasterizer, const Image& image, const PixelBox& src,
               const PixelTransform& m, Color4B color, CompositeOp op, const PixelBox& box);

  Image& target_;
  Size designSize_;
  double scaleX_ = 1, scaleY_ = 1;
  pixman_image_t* frame_ = nullptr;
  const std::uint32_t* framePixels_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool alphaOnly_ = false;
  bool clearPending_ = false;
  std::uint32_t pendingColor_ = 0;
  pixman_region32_t cleared_;  // what of a pending clear is done
  bool keepsPrefix_ = false, replaying_ = false, prefixLeft_ = false, restored_ = false;
  std::vector<DrawCall> lastDraws_, draws_, keptDraws_;
  std::size_t deferred_ = 0, base_ = 0;  // deferred draws follow the first `base_` of draws_
  bool covered_ = false;                 // the draw being made replaced every pixel
  bool fromCover_ = false,
       keptFromCover_ = false;  // this frame's, the kept draws start with a cover
  std::vector<std::uint32_t> keptPixels_;
  pixman_image_t* colorMask_ = nullptr;
  std::uint32_t colorPixel_ = 0;

  PixmanImageCache cache_;
  ClipStack clips_;
  PolygonRasterizer rasterizer_;
  BilinearQuadRasterizer turned_;
  ScaledQuadRasterizer scaled_;
  ScaledPictureCache scaledPictures_;
  std::vector<std::uint32_t> baked_, temp_, coverage_;
  ScaledPictureCache::Key bakedKey_;  // what baked_ holds
  Image refreshed_;
};

}  // namespace engine
