/*
 * Draws pictures, filled rectangles and clips into a surface in memory. A call either draws at
 * once or, between clearLater and settle with redrawing of changes on, is recorded as a step;
 * settle compares the steps with the last frame's and replays them, within the damaged region if
 * the two frames are comparable. A draw made at once finds its pixel box, lays the pending clear
 * under it, then goes to a blit, a kept scaled picture, an own kernel or pixman. The region
 * cleared_ tells which pixels already have the clear colour, so a frame begun with clearLater
 * needs settle at its end.
 */
#include "render/PixmanCanvas.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/Assert.h"
#include "core/Log.h"
#include "render/ImageOpacity.h"
#include "render/PixelBlit.h"
#include "render/PixelMath.h"

namespace engine {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xffffffffu;
// Beyond this a pixman 16.16 transform entry would overflow.
constexpr double kMaxFixed = 30000.0;

// Rounds to the nearest value: 101 at alpha 128 gives (12928 + 127) / 255 = 51, where plain
// division would give 50. Alpha 0 gives an all-zero pixel whatever the colour.
std::uint32_t premultiply(Color4B c) {
  auto mul = [](unsigned v, unsigned a) { return std::uint8_t((v * a + 127) / 255); };
  return Image::argb(c.a, mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a));
}

struct Bounds {
  double minX, minY, maxX, maxY;
};

// Taking the least and greatest of all four corners makes the result independent of their order,
// which flips and turns change.
Bounds boundsOf(const PixelPoint (&quad)[4]) {
  Bounds b{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
  for (const PixelPoint& p : quad) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

// Converting a double outside the range of int is undefined, so values are limited first. At ±1e8
// the difference of two results still fits an int.
int clampToInt(double v) { return int(std::clamp(v, -1e8, 1e8)); }

// Pixels whose centres lie inside the bounds, as GL rasterises an axis-aligned quad.
PixelBox centreBox(const Bounds& b) {
  // A quad from 0.5 to 2.5 gives x0 = 0 and x1 = 2, so pixels 0 and 1. The centre at 2.5 belongs
  // to the next quad, and two quads sharing an edge neither overlap nor leave a gap.
  const int x0 = clampToInt(std::ceil(b.minX - 0.5));
  const int y0 = clampToInt(std::ceil(b.minY - 0.5));
  const int x1 = clampToInt(std::ceil(b.maxX - 0.5));
  const int y1 = clampToInt(std::ceil(b.maxY - 0.5));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Every pixel the bounds touch.
PixelBox outerBox(const Bounds& b) {
  // The same 0.5 to 2.5 gives pixels 0, 1 and 2 here, since turned quads also colour the pixels
  // they partly cover.
  const int x0 = clampToInt(std::floor(b.minX));
  const int y0 = clampToInt(std::floor(b.minY));
  const int x1 = clampToInt(std::ceil(b.maxX));
  const int y1 = clampToInt(std::ceil(b.maxY));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

bool toPixmanTransform(const PixelTransform& t, pixman_transform_t& out) {
  for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
    // The negated comparison also refuses NaN, for which a plain "greater or equal" test would be
    // false.
    if (!(std::fabs(v) < kMaxFixed)) return false;
  }
  out = {{{pixman_double_to_fixed(t.a), pixman_double_to_fixed(t.c), pixman_double_to_fixed(t.tx)},
          {pixman_double_to_fixed(t.b), pixman_double_to_fixed(t.d), pixman_double_to_fixed(t.ty)},
          {0, 0, pixman_fixed_1}}};
  return true;
}

pixman_op_t pixmanOp(CompositeOp op) {
  switch (op) {
    case CompositeOp::Over:
      return PIXMAN_OP_OVER;
    // Keeps surface × (1 − source alpha); the source's colour plays no part.
    case CompositeOp::DestinationOut:
      return PIXMAN_OP_OUT_REVERSE;
    case CompositeOp::Add:
      return PIXMAN_OP_ADD;
    case CompositeOp::Clear:
      return PIXMAN_OP_CLEAR;
    case CompositeOp::Source:
      return PIXMAN_OP_SRC;
    case CompositeOp::SourceIn:
      return PIXMAN_OP_IN;
  }
  return PIXMAN_OP_OVER;
}

// A pixman box excludes x2 and y2, so the plain differences are the width and height.
PixelBox pixelBoxOf(const pixman_box32_t& r) { return {r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1}; }

// Drops an image created for one draw.
struct ImageRef {
  pixman_image_t* image = nullptr;
  // Each holder owns one reference. A copy of the struct would drop the same reference twice, so
  // it is built in place and not passed on.
  ~ImageRef() {
    if (image) pixman_image_unref(image);
  }
};

}  // namespace

PixmanCanvas::PixmanCanvas(Image& target, Size designSize)
    : target_(target), designSize_(designSize) {
  pixman_region32_init(&cleared_);
  pixman_region32_init(&damage_);
  pixman_region32_init(&within_);
  // The regions have to be initialised before this call, because syncFrame clears cleared_.
  syncFrame();
}

PixmanCanvas::~PixmanCanvas() {
  pixman_region32_fini(&cleared_);
  pixman_region32_fini(&damage_);
  pixman_region32_fini(&within_);
  if (frame_) pixman_image_unref(frame_);
  if (colorMask_) pixman_image_unref(colorMask_);
}

// Returns an image the canvas owns, so callers must not unref it. The next call rewrites its
// pixel, so a mask has to be used before another one is asked for. With perChannel each source
// channel is multiplied by its own colour channel, otherwise the whole pixel by the alpha alone.
pixman_image_t* PixmanCanvas::colorMask(Color4B color, bool perChannel) {
  // One repeating pixel rewritten per draw: pixman reads it as a solid colour, and no image is
  // created per quad.
  if (!colorMask_) {
    colorMask_ = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, 1, 1, &colorPixel_, 4);
    if (!colorMask_) return nullptr;
    pixman_image_set_repeat(colorMask_, PIXMAN_REPEAT_NORMAL);
  }
  colorPixel_ = perChannel ? premultiply(color) : Image::argb(color.a, 0, 0, 0);
  pixman_image_set_component_alpha(colorMask_, perChannel);
  return colorMask_;
}

// Keeps frame_, the pixman view of the target's pixels, in step with the target's storage. The
// view holds a bare pointer, so a resized or replaced pixel buffer would leave it dangling; that
// is why the drawing calls start here. The check costs a few comparisons when nothing has moved.
void PixmanCanvas::syncFrame() {
  if (frame_ && framePixels_ == target_.pixels.data() && frameWidth_ == target_.width &&
      frameHeight_ == target_.height) {
    return;
  }
  // Pixels swapped behind the canvas's back: nothing kept from the old ones holds.
  target_.pixelsChanged();
  pixman_region32_clear(&cleared_);
  ENGINE_ASSERT(clips_.depth() == 0, "target pixels changed while a clip is pushed");
  if (frame_) pixman_image_unref(frame_);
  frame_ = nullptr;
  framePixels_ = target_.pixels.data();
  frameWidth_ = target_.width;
  frameHeight_ = target_.height;
  // An empty target, or one with fewer pixels than its size claims, gets no frame_. Draws then
  // return early, and the clip stack starts from an empty box.
  const bool valid = !target_.empty() &&
                     target_.pixels.size() >= std::size_t(frameWidth_) * std::size_t(frameHeight_);
  if (valid) {
    frame_ = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, frameWidth_, frameHeight_,
                                               target_.pixels.data(), frameWidth_ * 4);
  }
  // A surface 1920 wide for a design 960 wide gives a scale of 2. A design size of zero would
  // divide by zero and falls back to 1.
  scaleX_ = designSize_.width > 0 ? frameWidth_ / double(designSize_.width) : 1.0;
  scaleY_ = designSize_.height > 0 ? frameHeight_ / double(designSize_.height) : 1.0;
  clips_.reset({0, 0, frame_ ? frameWidth_ : 0, frame_ ? frameHeight_ : 0});
}

// Hands the current clip to pixman, which keeps its own copy of the region. It therefore has to
// run again after each push or pop and whenever damaged_ changes, or pixman would go on drawing
// with the earlier clip.
void PixmanCanvas::applyClipRegion() {
  if (damaged_) {
    pixman_region32_intersect(&within_, const_cast<pixman_region32_t*>(clips_.region()), &damage_);
  }
  if (!frame_) return;
  if (clips_.depth() == 0 && !damaged_) {
    // With no clip and no damage a null region removes the earlier one, leaving the image's own
    // bounds as the limit.
    pixman_image_set_clip_region32(frame_, nullptr);
  } else {
    pixman_image_set_clip_region32(frame_, const_cast<pixman_region32_t*>(drawRegion()));
  }
}

// Design space has y up and the surface has y down, hence the negative scale and the offset by the
// height. For a surface 600 high at scale 2, design y 0 lands on 600 and design y 300 on 0.
PixelTransform PixmanCanvas::designToPixels() const {
  return {scaleX_, 0, 0, -scaleY_, 0, frameHeight_ * 1.0};
}

// A blend pair without an alpha-only operator falls back to its ordinary one, and a pair without
// either to Over.
CompositeOp PixmanCanvas::resolve(BlendFunc blend) const {
  const auto op = alphaOnly_ ? alphaOnlyCompositeOpFor(blend) : compositeOpFor(blend);
  if (op) return *op;
  ENGINE_ASSERT(false, "blend factor pair without a compositing operator");
  return compositeOpFor(blend).value_or(CompositeOp::Over);
}

void PixmanCanvas::clear(Color4B color) {
  if (recording_) {
    // What the frame drew so far is made now; the frame is not compared with the next.
    recording_ = false;
    // recording_ is off by now, so replaying the steps draws them and cannot record them a second
    // time.
    drawRecorded(nullptr);
    frames_.dropSteps();
    frames_.forget();
  }
  scaledPictures_.nextFrame();
  dropPendingClear();
  target_.pixelsChanged();
  syncFrame();
  if (frame_) {
    PixelBlit::fill(target_, {0, 0, frameWidth_, frameHeight_}, premultiply(color));
  } else {
    // Without a usable frame there are no reliable rows, so whatever pixels exist are filled as
    // one run.
    std::fill(target_.pixels.begin(), target_.pixels.end(), premultiply(color));
  }
}

// Starts a frame without writing a pixel. With redrawing of changes on and no clip pushed it
// begins a recording; otherwise it notes a pending clear, which draws lay down box by box and
// settle completes.
void PixmanCanvas::clearLater(Color4B color) {
  scaledPictures_.nextFrame();
  if (redrawsChanges_ && clips_.depth() == 0) {
    // Draws of a frame that was never settled are dropped: this frame clears them.
    if (!recording_) alphaAtStart_ = alphaOnly_;
    alphaOnly_ = alphaAtStart_;
    recording_ = true;
    frames_.dropSteps();
    recordedDepth_ = 0;
    unbounded_ = false;
    frameClear_ = premultiply(color);
    // The premultiplied colour is compared with the last frame's and used for filling; the plain
    // one is kept for checkAgainstAfresh, which passes it to a canvas that premultiplies it
    // itself.
    clearColor_ = color;
    return;
  }
  dropPendingClear();
  clearPending_ = true;
  pendingColor_ = premultiply(color);
  // The contents count as changed from here on, although the pixels are written later.
  target_.pixelsChanged();
}

void PixmanCanvas::dropPendingClear() {
  clearPending_ = false;
  pixman_region32_clear(&cleared_);
}

// Writes the rectangles directly and leaves cleared_ alone, so the caller has to record them there
// or drop the clear. The region must lie within the surface, as PixelBlit::fill checks no bounds.
void PixmanCanvas::fillPending(pixman_region32_t* region) {
  int count = 0;
  const pixman_box32_t* rects = pixman_region32_rectangles(region, &count);
  for (int i = 0; i < count; ++i) {
    PixelBlit::fill(target_, pixelBoxOf(rects[i]), pendingColor_);
  }
}

// Ends the frame: a recording is compared and replayed, a pending clear is completed. Without a
// recording the whole surface counts as redrawn.
void PixmanCanvas::settle() {
  if (recording_) return settleRecorded();
  settlePending();
  lastRedrawn_ = std::int64_t(frameWidth_) * frameHeight_;
}

void PixmanCanvas::settlePending() {
  if (!clearPending_) return;
  syncFrame();
  target_.pixelsChanged();
  if (!frame_) {
    std::fill(target_.pixels.begin(), target_.pixels.end(), pendingColor_);
  } else {
    pixman_region32_t rest;
    pixman_region32_init_rect(&rest, 0, 0, unsigned(frameWidth_), unsigned(frameHeight_));
    // Pixels in cleared_ have their clear colour and perhaps draws on top, so filling them again
    // would wipe those draws out.
    pixman_region32_subtract(&rest, &rest, &cleared_);
    fillPending(&rest);
    pixman_region32_fini(&rest);
  }
  dropPendingClear();
}

// Lays the clear colour under a draw, in the part of its box that has not had it. It has to run
// before the surface is read or written there: otherwise the draw would blend with the last
// frame's pixels, and settlePending would later paint over it. If columns 0 to 99 are cleared and
// the box spans 50 to 149, just 100 to 149 are filled.
void PixmanCanvas::settleFor(const Image* source, const PixelBox& box) {
  if (!clearPending_) return;
  // A draw of the target itself reads it anywhere.
  if (source == &target_) return settlePending();
  pixman_region32_t part;
  pixman_region32_init_rect(&part, box.x, box.y, unsigned(box.width), unsigned(box.height));
  pixman_region32_subtract(&part, &part, &cleared_);
  fillPending(&part);
  pixman_region32_union(&cleared_, &cleared_, &part);
  pixman_region32_fini(&part);
}

// While recording, the step holds the picture's address and not its pixels, so the picture has to
// stay alive until the frame is settled.
void PixmanCanvas::drawImage(const Image& image, const Rect& source,
                             const AffineTransform& transform, Color4B color, BlendFunc blend) {
  if (!recording_) return drawImageNow(image, source, transform, color, blend);
  FrameDamage::Step step;
  step.source = source;
  step.transform = transform;
  step.color = color;
  step.blend = blend;
  record(std::move(step), &image);
}

void PixmanCanvas::drawImageNow(const Image& image, const Rect& source,
                                const AffineTransform& transform, Color4B color, BlendFunc blend) {
  syncFrame();
  if (!frame_ || image.empty()) return;
  const CompositeOp op = resolve(blend);
  // A transparent colour leaves the surface alone under operators such as Over and Add, but those
  // that act on the whole quad, such as Clear, still change it.
  if (color.a == 0 && !isWithinQuad(op)) return;

  PixelTransform m;
  PixelBox src;
  if (!placeOf(image, source, transform, m, src)) return;

  Job job;
  job.op = op;
  const double w = src.width, h = src.height;
  job.quad[0] = m.apply(0, 0);
  job.quad[1] = m.apply(w, 0);
  job.quad[2] = m.apply(w, h);
  job.quad[3] = m.apply(0, h);
  const Bounds bounds = boundsOf(job.quad);

  // The tests run from the narrowest case to the widest, because a whole-pixel shift would also
  // pass the later ones. A shift by (10, 5) is a Copy, a quarter turn with a whole offset is
  // Exact, a doubling is Scaled and a turn by 30 degrees is Turned.
  Placement placement = Placement::Turned;
  if (m.isIntegerTranslation()) {
    placement = Placement::Copy;
  } else if (m.isPixelExact()) {
    placement = Placement::Exact;
  } else if (m.isAxisAligned()) {
    placement = Placement::Scaled;
  }
  job.aligned = placement != Placement::Turned;
  job.box = (job.aligned ? centreBox(bounds) : outerBox(bounds)).intersected(clips_.bounds());
  if (job.box.empty()) return;
  if (outsideDamage(job.box)) {
    // None of its pixels is redrawn; what the scaled-picture cache keeps of it stays.
    if (placement == Placement::Scaled && op == CompositeOp::Over && !clips_.mask()) {
      // This key has to be built from the same values as the one in drawScaled, or a later frame
      // would not find the kept picture.
      scaledPictures_.keep(ScaledPictureCache::keyFor(
          image, src, m.inverted(), color == Color4B{255, 255, 255, 255} ? ~0u : premultiply(color),
          job.box));
    }
    return;
  }
  changedWithin(job.box);

  pixman_transform_t inverse;
  // The copy path needs no inverse. For the others, an entry too large for pixman's fixed point
  // ends the draw before any pixel is written.
  if (placement != Placement::Copy && !toPixmanTransform(m.inverted(), inverse)) return;
  if (placement == Placement::Scaled && coversFrameOpaquely(image, op, color, job.box)) {
    // The scaled kernel writes every pixel of its box from the picture alone where the picture
    // is opaque (its edges repeat): a pending clear would be overwritten.
    dropPendingClear();
  }
  // A copy waits with this until its opacity is known, since an opaque one over the whole surface
  // makes the clear needless. The other placements are about to blend and need the background now.
  if (placement != Placement::Copy) settleFor(&image, job.box);
  // The own kernels return false for a clip mask or an operator they lack, and the draw then goes
  // on to pixman below.
  if (placement == Placement::Turned && drawOwn(turned_, image, src, m, color, op, job.box)) return;
  if (placement == Placement::Scaled && drawScaled(image, src, m, color, op, job.box)) return;

  const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
  if (placement == Placement::Copy && op == CompositeOp::Over && !tinted && color.a == 255 &&
      clips_.mask() == nullptr) {
    // An opaque picture replaces the pixels it covers: a copy gives the same bytes. Over the
    // whole surface it also makes a pending clear pointless.
    const bool opaque = isOpaque(image);
    if (opaque && clips_.depth() == 0 && job.box == PixelBox{0, 0, frameWidth_, frameHeight_}) {
      dropPendingClear();
    }
    settleFor(&image, job.box);
    // The offsets lead from surface back to source: with m.tx = 10 the offset is -10, and surface
    // column 10 reads source column 0.
    blitOver(image, src, job.box, -int(std::lround(m.tx)), -int(std::lround(m.ty)), opaque);
    return;
  }
  // For placements other than Copy the box is already in cleared_, so this second call fills
  // nothing.
  settleFor(&image, job.box);
  const bool needsCoverage = !job.aligned && isWithinQuad(op);
  // pixman takes one mask per composite. Once a clip mask or the quad's coverage needs that place,
  // the colour can no longer travel as a mask.
  const bool maskFree = !needsCoverage && clips_.mask() == nullptr;
  // A per-channel mask multiplies the source exactly as a vertex colour does only where the
  // operator's destination factor does not depend on the source alpha.
  const bool channelMaskWorks =
      op == CompositeOp::Add || op == CompositeOp::Source || op == CompositeOp::SourceIn;
  // White at alpha 128 without a clip mask goes through the one-pixel mask, while a red tint with
  // Over is multiplied into a copy of the picture.
  const bool bake = tinted ? !(maskFree && channelMaskWorks) : (color.a < 255 && !maskFree);

  ImageRef baked;
  if (bake) {
    baked.image = bakeColor(image, src, color);
    if (!baked.image) return;
    job.source = baked.image;
  } else {
    job.source =
        placement == Placement::Copy ? cache_.plain(image, src) : cache_.transformed(image, src);
    if (!job.source) return;
    if (tinted || color.a < 255) job.opacity = colorMask(color, tinted);
  }

  if (placement == Placement::Copy) {
    job.sourceDx = -int(std::lround(m.tx));
    job.sourceDy = -int(std::lround(m.ty));
  } else {
    // Transform, filter and repeat stay with a pixman image between draws, so all three are set
    // each time.
    pixman_image_set_transform(job.source, &inverse);
    pixman_image_set_filter(
        job.source, placement == Placement::Exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
        nullptr, 0);
    // Scaled quads cover whole pixels, so edge pixels repeat the picture's edge as GL clamping
    // does; turned quads fade out past the picture's edge, which smooths their outline.
    pixman_image_set_repeat(
        job.source, placement == Placement::Scaled ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
  }
  // A padded source goes on for ever past its edges, so it does not limit the drawing itself; with
  // no repeat it is transparent outside the picture.
  job.sourceBounded = placement != Placement::Scaled;
  composite(job);
}

// Finds the source pixels and the map from them to the surface. The source rectangle is rounded to
// whole pixels and cut to the picture. False means nothing can be drawn: no source pixel is left,
// or the quad is flattened to a line or point, for which inverted() would divide by zero.
bool PixmanCanvas::placeOf(const Image& image, const Rect& source, const AffineTransform& transform,
                           PixelTransform& m, PixelBox& src) const {
  const PixelBox imageBox{0, 0, image.width, image.height};
  src = PixelBox{int(std::lround(source.origin.x)), int(std::lround(source.origin.y)),
                 int(std::lround(source.size.width)), int(std::lround(source.size.height))}
            .intersected(imageBox);
  if (src.empty()) return false;
  // Source pixels (y down within the rectangle) → quad space (y up) → design → surface pixels.
  const PixelTransform flip{1, 0, 0, -1, 0, double(src.height)};
  // The rightmost map acts first. For a source 20 high, flip sends row 0 to y 20 and the bottom
  // edge to y 0.
  m = designToPixels() * PixelTransform::from(transform) * flip;
  return std::fabs(m.determinant()) >= 1e-12;
}

// isOpaque comes last because it may have to scan the whole picture, which the cheap tests before
// it often spare.
bool PixmanCanvas::coversFrameOpaquely(const Image& image, CompositeOp op, Color4B color,
                                       const PixelBox& box) const {
  return op == CompositeOp::Over && color == Color4B{255, 255, 255, 255} && clips_.depth() == 0 &&
         clips_.mask() == nullptr && box == PixelBox{0, 0, frameWidth_, frameHeight_} &&
         isOpaque(image);
}

// Adding (dx, dy) to a surface pixel gives its place within src. With src.x 8, dx -10 and a part
// starting at column 12, reading starts at picture column 8 + 12 - 10 = 10.
void PixmanCanvas::blitOver(const Image& image, const PixelBox& src, const PixelBox& box, int dx,
                            int dy, bool opaque) {
  int count = 0;
  const pixman_box32_t* rects =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(drawRegion()), &count);
  for (int i = 0; i < count; ++i) {
    // These writes bypass pixman and its clip, so the box is cut by hand to each rectangle of the
    // region being drawn.
    const PixelBox r = box.intersected(pixelBoxOf(rects[i]));
    if (r.empty()) continue;
    const std::size_t first =
        std::size_t(src.y + r.y + dy) * image.width + std::size_t(src.x + r.x + dx);
    if (opaque) {
      PixelBlit::copy(target_, r, &image.pixels[first], image.width);
    } else {
      PixelBlit::over(target_, r, &image.pixels[first], image.width);
    }
  }
}

// Draws a scaled picture through a filtered copy kept between frames. Operators other than Over,
// clip masks and draws of the target itself go to the kernel directly, as does a picture for which
// the cache offers no copy. The return value is false if the kernel cannot do the draw either.
bool PixmanCanvas::drawScaled(const Image& image, const PixelBox& src, const PixelTransform& m,
                              Color4B color, CompositeOp op, const PixelBox& box) {
  if (op != CompositeOp::Over || clips_.mask() || &image == &target_) {
    return drawOwn(scaled_, image, src, m, color, op, box);
  }
  const bool plain = color == Color4B{255, 255, 255, 255};
  const PixelTransform toSource = m.inverted();
  const std::uint32_t vertex = plain ? ~0u : premultiply(color);
  const ScaledPictureCache::Hit hit = scaledPictures_.use(
      ScaledPictureCache::keyFor(image, src, toSource, vertex, box), image.lastChange);
  if (!hit.picture) return drawOwn(scaled_, image, src, m, color, op, box);
  // "Over" of the filtered pixels onto transparent ones keeps them as they are, and "over" of
  // those onto the surface is what the kernel does with them: the same bytes either way.
  const TexturedQuad quad{&image, src, toSource, vertex, QuadBlend::Over};
  // A fresh copy is filtered over the whole box, while one whose source changed in part is
  // filtered again just in hit.refresh. Both have to be done before the blit reads the copy.
  if (hit.fresh) scaled_.drawInto(*hit.picture, box, quad);
  if (!hit.refresh.empty()) refilter(*hit.picture, box, hit.refresh, quad);
  // A part of a picture whose opacity is not known yet (a render texture being painted) is not
  // worth a scan of the whole picture: "over" of opaque pixels gives what a copy gives.
  const bool known = image.opaqueCache >= 0 || src == PixelBox{0, 0, image.width, image.height};
  blitOver(*hit.picture, {0, 0, box.width, box.height}, box, -box.x, -box.y,
           plain && known && isOpaque(image));
  return true;
}

void PixmanCanvas::refilter(Image& kept, const PixelBox& box, const PixelBox& part,
                            const TexturedQuad& quad) {
  // The kernel places every pixel by its own surface position, so a part filtered alone gives
  // the bytes the whole box gave there.
  refreshed_.width = part.width;
  refreshed_.height = part.height;
  // The quad is blended "over", so the buffer has to start transparent, or pixels from an earlier
  // use would show through.
  refreshed_.pixels.assign(std::size_t(part.width) * part.height, 0u);
  scaled_.drawInto(refreshed_, part, quad);
  for (int y = 0; y < part.height; ++y) {
    const std::uint32_t* from = &refreshed_.pixels[std::size_t(y) * part.width];
    // The kept picture starts at the box's corner: for a box at x 100, a part at x 110 goes to
    // column 10.
    std::copy(from, from + part.width,
              &kept.pixels[std::size_t(part.y - box.y + y) * kept.width + (part.x - box.x)]);
  }
  kept.pixelsChangedWithin(part.x - box.x, part.y - box.y, part.width, part.height);
}

void PixmanCanvas::changedWithin(const PixelBox& box) {
  target_.pixelsChangedWithin(box.x, box.y, box.width, box.height);
}

// Draws with one of the canvas's own kernels, clip rectangle by clip rectangle. It returns false
// before touching a pixel if the operator has no kernel blend or a clip mask is active, so the
// caller can still use pixman.
template <class Rasterizer>
bool PixmanCanvas::drawOwn(Rasterizer& rasterizer, const Image& image, const PixelBox& src,
                           const PixelTransform& m, Color4B color, CompositeOp op,
                           const PixelBox& box) {
  using Blend = typename Rasterizer::Blend;
  Blend blend;
  switch (op) {
    case CompositeOp::Over:
      blend = Blend::Over;
      break;
    case CompositeOp::Add:
      blend = Blend::Add;
      break;
    case CompositeOp::DestinationOut:
      blend = Blend::DestinationOut;
      break;
    default:
      return false;
  }
  if (clips_.mask()) return false;
  const bool plain = color == Color4B{255, 255, 255, 255};
  const typename Rasterizer::Quad quad{&image, src, m.inverted(), plain ? ~0u : premultiply(color),
                                       blend};
  int count = 0;
  // The clip's own region is used here, without the damage. drawWithinDamage applies the damage
  // itself, because the turned kernel must not have its rows cut short at the left.
  const pixman_box32_t* rects =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(clips_.region()), &count);
  for (int i = 0; i < count; ++i) {
    const PixelBox part = box.intersected(pixelBoxOf(rects[i]));
    if (part.empty()) continue;
    if (damaged_) {
      drawWithinDamage(rasterizer, part, quad);
    } else {
      rasterizer.draw(target_, part, quad);
    }
  }
  return true;
}

bool PixmanCanvas::outsideDamage(const PixelBox& box) const {
  if (!damaged_) return false;
  const pixman_box32_t* e = pixman_region32_extents(&damage_);
  // The damage's outer bounds settle most far-off boxes cheaply. Right and bottom edges are
  // exclusive, so a box ending at 10 does not meet damage starting at 10.
  if (box.x >= e->x2 || box.y >= e->y2 || box.right() <= e->x1 || box.bottom() <= e->y1) {
    return true;
  }
  pixman_box32_t b{box.x, box.y, box.right(), box.bottom()};
  // Damage may consist of scattered rectangles, so a box inside its outer bounds can still miss
  // all of them.
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&damage_), &b) ==
         PIXMAN_REGION_OUT;
}

// Draws a part as it is if it lies wholly in the damage and skips it if it lies wholly outside.
// Where they overlap in part, the kernel decides how the part may be divided.
template <class Rasterizer>
void PixmanCanvas::drawWithinDamage(Rasterizer& rasterizer, const PixelBox& part,
                                    const typename Rasterizer::Quad& quad) {
  pixman_box32_t whole{part.x, part.y, part.right(), part.bottom()};
  const pixman_region_overlap_t overlap = pixman_region32_contains_rectangle(&damage_, &whole);
  if (overlap == PIXMAN_REGION_OUT) return;
  if (overlap == PIXMAN_REGION_IN) return rasterizer.draw(target_, part, quad);
  if constexpr (std::is_same_v<Rasterizer, BilinearQuadRasterizer>) {
    drawTurnedWithinDamage(rasterizer, part, quad);
  } else {
    // The scaled kernel places every pixel by its own surface position.
    int count = 0;
    const pixman_box32_t* d = pixman_region32_rectangles(&damage_, &count);
    // pixman orders a region's rectangles from top to bottom, so the loop can end at the first one
    // that starts below the part.
    for (int i = 0; i < count && d[i].y1 < part.bottom(); ++i) {
      rasterizer.draw(target_, part.intersected(pixelBoxOf(d[i])), quad);
    }
  }
}

void PixmanCanvas::drawTurnedWithinDamage(BilinearQuadRasterizer& rasterizer, const PixelBox& part,
                                          const BilinearQuadRasterizer::Quad& quad) {
  // The turned kernel steps positions from a row's first pixel: rows are drawn whole, as a
  // full redraw draws them, into a copy of the surface, and only their damaged pixels taken.
  if (strips_.width != target_.width || strips_.height != target_.height) {
    strips_.width = target_.width;
    strips_.height = target_.height;
    strips_.pixels.assign(target_.pixels.size(), 0u);
  }
  // One index serves both images, so they must have the same width.
  auto copyRows = [](const Image& from, Image& to, const PixelBox& b) {
    for (int y = b.y; y < b.bottom(); ++y) {
      const std::size_t at = std::size_t(y) * from.width + b.x;
      std::copy_n(&from.pixels[at], b.width, &to.pixels[at]);
    }
  };
  int count = 0;
  const pixman_box32_t* d = pixman_region32_rectangles(&damage_, &count);
  // A pixman region is made of bands whose rectangles share their top and bottom rows. Taking a
  // band at a time draws each row once, however many damaged pieces it holds.
  for (int i = 0, next = 0; i < count && d[i].y1 < part.bottom(); i = next) {
    // One band of the region: rectangles with the same rows.
    for (next = i; next < count && d[next].y1 == d[i].y1;) ++next;
    const int y0 = std::max(d[i].y1, part.y), y1 = std::min(d[i].y2, part.bottom());
    const bool meets = y0 < y1 && std::any_of(d + i, d + next, [&](const pixman_box32_t& r) {
                         return r.x1 < part.right() && r.x2 > part.x;
                       });
    if (!meets) continue;
    // The strip starts at part.x even if the damage starts further right. For a part over columns
    // 0 to 99 with damage in 40 to 49, all 100 columns are drawn into strips_ and 40 to 49 are
    // copied back.
    const PixelBox strip{part.x, y0, part.width, y1 - y0};
    // The kernel blends with what lies below, so the strip needs the surface's present pixels
    // first.
    copyRows(target_, strips_, strip);
    rasterizer.draw(strips_, strip, quad);
    for (int k = i; k < next; ++k) copyRows(strips_, target_, strip.intersected(pixelBoxOf(d[k])));
  }
}

// Returns a new pixman image that the caller has to unref. Its pixels are those of baked_ and not
// its own, so it must be gone before another bake resizes or rewrites that buffer.
pixman_image_t* PixmanCanvas::bakeColor(const Image& image, const PixelBox& src, Color4B color) {
  // A tinted brush stamped along a stroke bakes the same pixels again and again.
  const ScaledPictureCache::Key key = ScaledPictureCache::keyFor(
      image, src, {}, Image::argb(color.a, color.r, color.g, color.b), {});
  if (key == bakedKey_ && baked_.size() == std::size_t(src.width) * src.height) {
    return pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, src.width, src.height, baked_.data(),
                                             src.width * 4);
  }
  bakedKey_ = key;
  baked_.resize(std::size_t(src.width) * src.height);
  // Vertex colour as a premultiplied-alpha pipeline uses it: (r·a, g·a, b·a, a).
  const unsigned fa = color.a * 255u;
  const unsigned fr = color.r * unsigned(color.a);
  const unsigned fg = color.g * unsigned(color.a);
  const unsigned fb = color.b * unsigned(color.a);
  // Adding 32512, half of 65025, rounds to nearest: 200 × 32640 gives (6528000 + 32512) / 65025 =
  // 100. The largest sum, 255 × 65025 + 32512, fits 32 bits.
  auto scale = [](unsigned v, unsigned f) { return (v * f + 32512u) / 65025u; };
  std::uint32_t* out = baked_.data();
  for (int y = 0; y < src.height; ++y) {
    const std::uint32_t* row = &image.pixels[std::size_t(src.y + y) * image.width + src.x];
    for (int x = 0; x < src.width; ++x) {
      const std::uint32_t p = row[x];
      *out++ = (scale(Image::alphaOf(p), fa) << 24) | (scale(Image::redOf(p), fr) << 16) |
               (scale(Image::greenOf(p), fg) << 8) | scale(Image::blueOf(p), fb);
    }
  }
  return pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, src.width, src.height, baked_.data(),
                                           src.width * 4);
}

void PixmanCanvas::fillRect(const Size& size, const AffineTransform& transform, Color4B color,
                            BlendFunc blend) {
  if (!recording_) return fillRectNow(size, transform, color, blend);
  FrameDamage::Step step;
  step.kind = FrameDamage::Step::Kind::Fill;
  step.size = size;
  step.transform = transform;
  step.color = color;
  step.blend = blend;
  record(std::move(step), nullptr);
}

// Works like drawImageNow without a source picture. The same early exits apply, and the pending
// clear is laid down before the colour is composited.
void PixmanCanvas::fillRectNow(const Size& size, const AffineTransform& transform, Color4B color,
                               BlendFunc blend) {
  syncFrame();
  if (!frame_) return;
  const CompositeOp op = resolve(blend);
  if (color.a == 0 && !isWithinQuad(op)) return;

  const PixelTransform m = designToPixels() * PixelTransform::from(transform);
  if (std::fabs(m.determinant()) < 1e-12) return;
  Job job;
  job.op = op;
  job.quad[0] = m.apply(0, 0);
  job.quad[1] = m.apply(size.width, 0);
  job.quad[2] = m.apply(size.width, size.height);
  job.quad[3] = m.apply(0, size.height);
  const Bounds bounds = boundsOf(job.quad);
  job.aligned = m.isAxisAligned();
  job.box = (job.aligned ? centreBox(bounds) : outerBox(bounds)).intersected(clips_.bounds());
  if (job.box.empty()) return;
  changedWithin(job.box);
  settleFor(nullptr, job.box);
  job.source = cache_.solid(premultiply(color));
  // A solid colour has no edge of its own, so a turned rectangle gets its shape from a coverage
  // mask in composite.
  job.sourceBounded = false;
  if (!job.source) return;
  composite(job);
}

// Sends a job down one of three ways. An operator confined by its source, or an aligned box
// without a clip mask, needs a single pixman call; all else is drawn through a coverage mask. The
// pending clear must already be settled in the box.
void PixmanCanvas::composite(const Job& job) {
  pixman_image_t* clipMask = clips_.mask();
  const PixelBox& b = job.box;
  const bool needsCoverage = !job.aligned && (isWithinQuad(job.op) || !job.sourceBounded);
  if (!needsCoverage && !isWithinQuad(job.op)) {
    ENGINE_ASSERT(!(clipMask && job.opacity), "opacity must be baked when a clip mask is in use");
    pixman_image_t* mask = clipMask ? clipMask : job.opacity;
    // Mask coordinates count from the mask's own corner: with the mask at x 40 and the box at x
    // 50, reading starts at mask column 10. Without a clip mask the offset becomes 0, which suits
    // the repeating colour pixel.
    const PixelBox mb = clipMask ? clips_.maskBox() : PixelBox{b.x, b.y, 0, 0};
    pixman_image_composite32(pixmanOp(job.op), job.source, mask, frame_, b.x + job.sourceDx,
                             b.y + job.sourceDy, b.x - mb.x, b.y - mb.y, b.x, b.y, b.width,
                             b.height);
    return;
  }
  if (!needsCoverage && !clipMask) {
    // The box is the quad: unbounded operators may act on all of it.
    pixman_image_composite32(pixmanOp(job.op), job.source, job.opacity, frame_, b.x + job.sourceDx,
                             b.y + job.sourceDy, 0, 0, b.x, b.y, b.width, b.height);
    return;
  }
  int cx = 0, cy = 0;
  ImageRef coverage{coverageFor(job, cx, cy)};
  if (!coverage.image) return;
  compositeWithCoverage(job, coverage.image, cx, cy);
}

// Gives the mask that limits a job, with cx and cy as the mask position of the box's corner. The
// caller receives a reference of its own and has to drop it. An aligned job comes here just when
// there is a clip mask, so that mask is not null in the first branch.
pixman_image_t* PixmanCanvas::coverageFor(const Job& job, int& cx, int& cy) {
  const PixelBox& b = job.box;
  pixman_image_t* clipMask = clips_.mask();
  if (job.aligned) {
    // Only the clip mask limits an aligned quad: use it in place.
    const PixelBox mb = clips_.maskBox();
    cx = b.x - mb.x;
    cy = b.y - mb.y;
    // The extra reference balances the caller's unref; without it the clip stack's mask would be
    // freed while still in use.
    return pixman_image_ref(clipMask);
  }
  // pixman wants rows in whole 32-bit words: a width of 5 takes 2 words, or 8 bytes.
  const int strideWords = (b.width + 3) / 4;
  coverage_.assign(std::size_t(strideWords) * b.height, 0);
  pixman_image_t* a8 = pixman_image_create_bits_no_clear(PIXMAN_a8, b.width, b.height,
                                                         coverage_.data(), strideWords * 4);
  if (!a8) return nullptr;
  rasterizer_.fill(a8, b, job.quad);
  if (clipMask) {
    const PixelBox mb = clips_.maskBox();
    // "In" multiplies the clip mask by the coverage already in a8, so a pixel keeps the product of
    // both.
    pixman_image_composite32(PIXMAN_OP_IN, clipMask, nullptr, a8, b.x - mb.x, b.y - mb.y, 0, 0, 0,
                             0, b.width, b.height);
  }
  cx = 0;
  cy = 0;
  return a8;
}

// Draws a job through a mask whose value is the share of each pixel the quad covers. Operators
// that respect transparent sources need one pass; Clear, Source and SourceIn would also change
// pixels outside the quad, so they are built from a cut and an addition.
void PixmanCanvas::compositeWithCoverage(const Job& job, pixman_image_t* coverage, int cx, int cy) {
  const PixelBox& b = job.box;
  const int sx = b.x + job.sourceDx, sy = b.y + job.sourceDy;
  auto run = [&](pixman_op_t op, pixman_image_t* src, int srcX, int srcY) {
    pixman_image_composite32(op, src, coverage, frame_, srcX, srcY, cx, cy, b.x, b.y, b.width,
                             b.height);
  };
  if (!isWithinQuad(job.op)) {
    run(pixmanOp(job.op), job.source, sx, sy);
    return;
  }
  // surface = surface × (1 − coverage) + result × coverage, as two bounded steps.
  pixman_image_t* opaque = cache_.solid(kOpaqueWhite);
  if (job.op == CompositeOp::Clear && !job.aligned) {
    // The coverage is the canvas's own a8 buffer: cut the surface by it here (a brush erasing a
    // render texture), as pixman's "out reverse" of opaque white through it does.
    cutByCoverage(b);
    return;
  }
  if (job.op == CompositeOp::Clear) {
    run(PIXMAN_OP_OUT_REVERSE, opaque, 0, 0);
    return;
  }
  if (job.op == CompositeOp::Source) {
    // The cut has to come first. At coverage 128 it keeps 127/255 of the surface, and the addition
    // then brings in 128/255 of the source; in the other order the added part would be cut too.
    run(PIXMAN_OP_OUT_REVERSE, opaque, 0, 0);
    run(PIXMAN_OP_ADD, job.source, sx, sy);
    return;
  }
  // Source in destination needs the surface's alpha before it is cut.
  temp_.resize(std::size_t(b.width) * b.height);
  // temp_ may hold old pixels, which does no harm because the first composite below replaces all
  // of them.
  ImageRef result{pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, b.width, b.height,
                                                    temp_.data(), b.width * 4)};
  pixman_image_t* surface = cache_.plain(target_, {0, 0, frameWidth_, frameHeight_});
  if (!result.image || !surface) return;
  pixman_image_composite32(PIXMAN_OP_SRC, job.source, nullptr, result.image, sx, sy, 0, 0, 0, 0,
                           b.width, b.height);
  // Multiplies the copied source by the surface's alpha. It has to happen before the cut, which
  // lowers that alpha.
  pixman_image_composite32(PIXMAN_OP_IN_REVERSE, surface, nullptr, result.image, b.x, b.y, 0, 0, 0,
                           0, b.width, b.height);
  run(PIXMAN_OP_OUT_REVERSE, opaque, 0, 0);
  run(PIXMAN_OP_ADD, result.image, 0, 0);
}

void PixmanCanvas::cutByCoverage(const PixelBox& b) {
  const auto* coverage = reinterpret_cast<const std::uint8_t*>(coverage_.data());
  // This must match the row length coverageFor gave the buffer, or rows would be read askew.
  const std::size_t stride = std::size_t((b.width + 3) / 4) * 4;
  int count = 0;
  const pixman_box32_t* rects =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(drawRegion()), &count);
  for (int i = 0; i < count; ++i) {
    // The surface is written directly here, so the clip and damage have to be applied by hand.
    const PixelBox r = b.intersected(pixelBoxOf(rects[i]));
    for (int y = r.y; y < r.bottom(); ++y) {
      const std::uint8_t* c = coverage + std::size_t(y - b.y) * stride + (r.x - b.x);
      std::uint32_t* d = &target_.pixels[std::size_t(y) * target_.width + r.x];
      for (int x = 0; x < r.width; ++x) {
        if (c[x] == 255) {
          d[x] = 0;
        } else if (c[x] != 0) {
          // Coverage 51 leaves 204/255 of the pixel: a channel of 200 becomes 160. Full and zero
          // coverage are handled without multiplying.
          d[x] = pixel::scale(d[x], 255u - c[x]);
        }
      }
    }
  }
}

// Turning it off also forgets the last frame, so that turning it on again later starts with a full
// redraw and not with a comparison against an old frame.
void PixmanCanvas::redrawOnlyChanges(bool on) {
  redrawsChanges_ = on;
  if (!on) frames_.forget();
}

// Stores a draw together with the surface pixels it may touch, which is what the frames are
// compared by. A null picture means a fill. The box errs on the large side: too small a box would
// leave stale pixels on the surface, too large a one just costs time.
void PixmanCanvas::record(FrameDamage::Step step, const Image* image) {
  syncFrame();
  const PixelBox frame{0, 0, frame_ ? frameWidth_ : 0, frame_ ? frameHeight_ : 0};
  // The pixels a quad may touch, one more on every side for the filter's reach.
  auto boxOf = [&](const PixelTransform& m, double x0, double y0, double x1, double y1) {
    const PixelPoint quad[4] = {m.apply(x0, y0), m.apply(x1, y0), m.apply(x1, y1), m.apply(x0, y1)};
    const PixelBox b = outerBox(boundsOf(quad));
    // Outer bounds from 10 to 20 become x 9 with width 12, then are cut to the frame.
    return PixelBox{b.x - 1, b.y - 1, b.width + 2, b.height + 2}.intersected(frame);
  };
  if (!image) {
    const PixelTransform m = designToPixels() * PixelTransform::from(step.transform);
    if (std::fabs(m.determinant()) >= 1e-12) {
      step.box = boxOf(m, 0, 0, step.size.width, step.size.height);
    }
    // Off the frame, a step changes nothing.
    if (!step.box.empty()) frames_.add(std::move(step));
    return;
  }
  // A see-through "over" changes nothing (a skeleton's hidden attachment moving).
  const auto op = alphaOnly_ ? alphaOnlyCompositeOpFor(step.blend) : compositeOpFor(step.blend);
  if (op && step.color.a == 0 && !isWithinQuad(*op)) return;
  step.image = image;
  // The stamp names the picture's contents at this moment; picturesUnchanged compares it again
  // when the frame is settled.
  step.stamp = ScaledPictureCache::stampOf(*image);
  // A draw of the frame itself reads pixels anywhere.
  if (image == &target_) unbounded_ = true;
  PixelTransform m;
  PixelBox src;
  if (placeOf(*image, step.source, step.transform, m, src)) {
    step.box = boxOf(m, 0, 0, src.width, src.height);
    const Image::Change& c = image->lastChange;
    if (c.from != 0) {
      // A surface pixel reads the texels around where its centre lands: two texels more on
      // every side of the changed ones cover every footprint.
      step.changedFrom = c.from;
      // Changed columns 10 to 14 widen to 8 to 16, then move from picture to source-rectangle
      // coordinates before being mapped to the surface.
      step.reach = boxOf(m, c.x0 - 2 - src.x, c.y0 - 2 - src.y, c.x1 + 2 - src.x, c.y1 + 2 - src.y)
                       .intersected(step.box);
    }
  }
  if (!step.box.empty()) frames_.add(std::move(step));
}

bool PixmanCanvas::picturesUnchanged() const {
  for (const FrameDamage::Step& step : frames_.steps()) {
    // The target is left out because drawing into it changes its stamp in any case; record marks
    // such frames as unbounded.
    if (step.image && step.image != &target_ && step.image->contentStamp != step.stamp) {
      return false;
    }
  }
  return true;
}

// Chooses between redrawing the damage and redrawing everything, then makes this frame the one the
// next is compared with. recording_ goes off first, so that the replay draws.
void PixmanCanvas::settleRecorded() {
  recording_ = false;
  const bool unchanged = picturesUnchanged();
  if (!unchanged) {
    // A render texture redrawn after the screen drew it: its earlier pixels are gone. This
    // frame shows the later ones; from now on every draw is made at once.
    log("PixmanCanvas: a picture changed after it was drawn in the same frame; drawing at once "
        "from now on");
    redrawsChanges_ = false;
  }
  syncFrame();
  // The last frame's pixels can be reused if both frames start from the same clear colour and
  // alpha state, all clips are popped, and the target's stamp is still the one drawRecorded left.
  // A different stamp means something else has written to the surface since.
  const bool comparable = unchanged && !unbounded_ && recordedDepth_ == 0 &&
                          frameClear_ == lastClear_ && alphaAtStart_ == lastAlphaAtStart_ &&
                          target_.contentStamp != 0 && target_.contentStamp == lastTargetStamp_;
  const std::int64_t all = std::int64_t(frameWidth_) * frameHeight_;
  if (comparable && frames_.damage(&damage_)) {
    // The damage is later filled without bounds checks, so it must not reach beyond the surface.
    pixman_region32_intersect_rect(&damage_, &damage_, 0, 0, unsigned(frameWidth_),
                                   unsigned(frameHeight_));
    std::int64_t area = 0;
    int count = 0;
    const pixman_box32_t* rects = pixman_region32_rectangles(&damage_, &count);
    for (int i = 0; i < count; ++i) {
      area += std::int64_t(rects[i].x2 - rects[i].x1) * (rects[i].y2 - rects[i].y1);
    }
    lastRedrawn_ = area;
    // With no damage the surface already shows this frame. It is left alone, and its stamp stays
    // valid for the next comparison.
    if (area > 0) drawRecorded(&damage_);
    if (checksFrames_) checkAgainstAfresh();
  } else {
    lastRedrawn_ = all;
    drawRecorded(nullptr);
  }
  lastClear_ = frameClear_;
  lastAlphaAtStart_ = alphaAtStart_;
  frames_.nextFrame();
  // Once draws are made at once, or if a clip was left pushed, the stored steps are no basis for
  // the next comparison.
  if (!redrawsChanges_ || recordedDepth_ != 0) frames_.forget();
}

// Replays the recorded steps on a second canvas with a surface of its own and logs the first pixel
// that differs. It has to run before frames_.nextFrame, while the steps are still those of this
// frame.
void PixmanCanvas::checkAgainstAfresh() {
  ++framesChecked_;
  Image fresh;
  fresh.width = target_.width;
  fresh.height = target_.height;
  fresh.pixels.assign(target_.pixels.size(), 0u);
  PixmanCanvas afresh(fresh, designSize_);
  afresh.setAlphaOnly(alphaAtStart_);
  afresh.clearLater(clearColor_);
  for (const FrameDamage::Step& step : frames_.steps()) FrameDamage::make(step, afresh);
  afresh.settle();
  const auto differs =
      std::mismatch(fresh.pixels.begin(), fresh.pixels.end(), target_.pixels.begin());
  if (differs.first == fresh.pixels.end()) return;
  ++framesDiffering_;
  // The position in the pixel array gives column and row: in a surface 100 wide, 250 is column 50
  // of row 2.
  const std::size_t at = std::size_t(differs.first - fresh.pixels.begin());
  log("PixmanCanvas: frame %lld drawn within its damage differs from drawing it afresh at (%d, "
      "%d): %08x, afresh %08x",
      static_cast<long long>(framesChecked_), int(at % std::size_t(fresh.width)),
      int(at / std::size_t(fresh.width)), *differs.second, *differs.first);
}

// Draws the recorded steps over a pending clear, within the given region or, for null, on the
// whole surface. It starts from the alpha state the frame began with, since the changes made
// during the frame are steps themselves.
void PixmanCanvas::drawRecorded(const pixman_region32_t* damage) {
  using Kind = FrameDamage::Step::Kind;
  syncFrame();
  alphaOnly_ = alphaAtStart_;
  dropPendingClear();
  clearPending_ = true;
  pendingColor_ = frameClear_;
  damaged_ = damage != nullptr && frame_;
  if (damaged_) {
    if (damage != &damage_) pixman_region32_copy(&damage_, const_cast<pixman_region32_t*>(damage));
    // Outside the damage the last frame's pixels stay: as if cleared already.
    pixman_box32_t all{0, 0, frameWidth_, frameHeight_};
    pixman_region32_reset(&cleared_, &all);
    pixman_region32_subtract(&cleared_, &cleared_, &damage_);
  }
  // damaged_ and damage_ must be set before this, so that pixman's clip already excludes the
  // undamaged pixels when the first step is drawn.
  applyClipRegion();
  for (const FrameDamage::Step& step : frames_.steps()) {
    // A picture's draw finds out itself: the scaled-picture cache keeps what is not drawn.
    if (step.kind == Kind::Fill && outsideDamage(step.box)) continue;
    FrameDamage::make(step, *this);
  }
  // Damaged pixels that no step covered still need the clear colour.
  settlePending();
  damaged_ = false;
  applyClipRegion();
  target_.pixelsChanged();
  // Taken after the last change to the pixels, so the next settleRecorded can tell whether
  // anything else has written to the target.
  lastTargetStamp_ = ScaledPictureCache::stampOf(target_);
}

// Becomes a step if the state really changes during a recording. The member is updated at once as
// well, because record uses it to pick the operator of the draws that follow.
void PixmanCanvas::setAlphaOnly(bool on) {
  if (recording_ && on != alphaOnly_) {
    FrameDamage::Step step;
    step.kind = on ? FrameDamage::Step::Kind::AlphaOnly : FrameDamage::Step::Kind::AlphaOff;
    frames_.add(std::move(step));
  }
  alphaOnly_ = on;
}

void PixmanCanvas::pushClip(const std::vector<Vec2>& polygon) {
  if (!recording_) return pushClipNow(polygon);
  FrameDamage::Step step;
  step.kind = FrameDamage::Step::Kind::PushClip;
  step.polygon = polygon;
  syncFrame();
  if (!polygon.empty()) {
    const PixelTransform d = designToPixels();
    PixelPoint first = d.apply(polygon[0].x, polygon[0].y);
    Bounds b{first.x, first.y, first.x, first.y};
    for (const Vec2& v : polygon) {
      const PixelPoint p = d.apply(v.x, v.y);
      b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x),
           std::max(b.maxY, p.y)};
    }
    const PixelBox o = outerBox(b);
    // The clip's box is widened by a pixel on every side, as the boxes of draws are, to take in
    // partly covered edge pixels.
    step.box = PixelBox{o.x - 1, o.y - 1, o.width + 2, o.height + 2}.intersected(
        {0, 0, frame_ ? frameWidth_ : 0, frame_ ? frameHeight_ : 0});
  }
  frames_.add(std::move(step));
  // Recorded clips are not on the clip stack yet, so they are counted apart; settleRecorded needs
  // the count back at zero to reuse the last frame.
  ++recordedDepth_;
}

void PixmanCanvas::popClip() {
  if (!recording_) return popClipNow();
  ENGINE_ASSERT(recordedDepth_ > 0, "popClip without a matching pushClip");
  if (recordedDepth_ == 0) return;
  FrameDamage::Step step;
  step.kind = FrameDamage::Step::Kind::PopClip;
  frames_.add(std::move(step));
  --recordedDepth_;
}

void PixmanCanvas::pushClipNow(const std::vector<Vec2>& polygon) {
  syncFrame();
  const PixelTransform d = designToPixels();
  std::vector<PixelPoint> points;
  points.reserve(polygon.size());
  for (const Vec2& p : polygon) points.push_back(d.apply(p.x, p.y));
  // A closed outline repeats its first point: five points with equal ends become four and can pass
  // as a rectangle. The test for more than four keeps a four-point outline from shrinking to a
  // triangle.
  if (points.size() > 4 && points.front().x == points.back().x &&
      points.front().y == points.back().y) {
    points.pop_back();
  }

  // A rectangle along the pixel axes is a clip region; anything else needs a coverage mask.
  bool rectangle = points.size() == 4;
  for (std::size_t i = 0; rectangle && i < 4; ++i) {
    const PixelPoint& p = points[i];
    const PixelPoint& q = points[(i + 1) % 4];
    // Each side must run along one axis. A square turned by 45 degrees fails at its first side and
    // becomes a polygon mask.
    rectangle = std::fabs(p.x - q.x) < 1e-6 || std::fabs(p.y - q.y) < 1e-6;
  }
  if (rectangle) {
    Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const PixelPoint& p : points) {
      b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x),
           std::max(b.maxY, p.y)};
    }
    // Uses the same centre rule as aligned quads, so a clip and a quad with equal edges cover the
    // same pixels.
    clips_.pushBox(centreBox(b));
  } else {
    clips_.pushPolygon(points);
  }
  applyClipRegion();
}

// The region has to be set again after the pop, or pixman would keep drawing within the removed
// clip.
void PixmanCanvas::popClipNow() {
  clips_.pop();
  applyClipRegion();
}

}  // namespace engine
