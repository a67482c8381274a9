#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "core/Canvas.h"
#include "core/CompositeOp.h"
#include "render/BilinearQuadRasterizer.h"
#include "render/ClipStack.h"
#include "render/FrameDamage.h"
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
  // Frame after frame (from clearLater to settle), the draws wait until settle, which compares
  // them with the last frame's and redraws only the pixels where they differ (the screen's
  // canvas: a moving tool, a painted picture, skeleton parts behind a table). The last frame's
  // pixels must stay as settle left them; a change behind the canvas's back must call the
  // target's pixelsChanged().
  void redrawOnlyChanges(bool on);
  // Checks every frame redrawn within its damage against drawing its steps afresh on a new
  // canvas; a frame that differs is logged (the plays' check, slow).
  void checkFrames(bool on) { checksFrames_ = on; }
  std::int64_t framesDiffering() const { return framesDiffering_; }
  // Surface pixels the last settle drew (all of them when it could not compare the frames).
  std::int64_t lastRedrawnPixels() const { return lastRedrawn_; }
  int clipDepth() const { return recording_ ? recordedDepth_ : clips_.depth(); }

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

  void drawImageNow(const Image& image, const Rect& source, const AffineTransform& transform,
                    Color4B color, BlendFunc blend);
  void fillRectNow(const Size& size, const AffineTransform& transform, Color4B color,
                   BlendFunc blend);
  // The frame's steps, kept until settle.
  void record(FrameDamage::Step step, const Image* image);
  void settleRecorded();
  // Whether every picture the frame drew still has the pixels it had when it was drawn.
  bool picturesUnchanged() const;
  // The frame's steps made within `damage` (null: everywhere).
  void drawRecorded(const pixman_region32_t* damage);
  void checkAgainstAfresh();
  void pushClipNow(const std::vector<Vec2>& polygon);
  void popClipNow();
  // Where a draw may change pixels: within the clips and the damage being redrawn.
  const pixman_region32_t* drawRegion() const { return damaged_ ? &within_ : clips_.region(); }
  // The surface → picture-pixel map and the pixel rectangle of a picture draw; false when the
  // draw shows nothing.
  bool placeOf(const Image& image, const Rect& source, const AffineTransform& transform,
               PixelTransform& m, PixelBox& src) const;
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
  // Whether no pixel of the box is redrawn (drawing within damage only).
  bool outsideDamage(const PixelBox& box) const;
  // A part of a kernel's box, within the damage being redrawn: the same bytes there as the
  // whole part drawn.
  template <class Rasterizer>
  void drawWithinDamage(Rasterizer& rasterizer, const PixelBox& part,
                        const typename Rasterizer::Quad& quad);
  void drawTurnedWithinDamage(BilinearQuadRasterizer& rasterizer, const PixelBox& part,
                              const BilinearQuadRasterizer::Quad& quad);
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
  bool redrawsChanges_ = false, recording_ = false;
  FrameDamage frames_;
  std::uint32_t frameClear_ = 0, lastClear_ = 0;
  Color4B clearColor_;
  bool checksFrames_ = false;
  std::int64_t framesDiffering_ = 0, framesChecked_ = 0;
  bool alphaAtStart_ = false, lastAlphaAtStart_ = false, unbounded_ = false;
  int recordedDepth_ = 0;
  std::uint64_t lastTargetStamp_ = 0;
  std::int64_t lastRedrawn_ = 0;
  bool damaged_ = false;      // drawing only within damage_
  pixman_region32_t damage_;  // what is redrawn
  pixman_region32_t within_;  // the clip region within damage_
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
  Image strips_;  // rows of turned pictures drawn whole within the damage
};

}  // namespace engine
