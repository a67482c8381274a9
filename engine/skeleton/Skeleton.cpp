/*
 * Poses a bone hierarchy and draws the region attachments that hang on it. Local bone values, from
 * the setup pose or written through the accessors, reach the world matrices only in
 * updateWorldTransform, so that must run after a change of pose and before corners are read or
 * anything is drawn. Drawing walks the draw order, resolves each slot into a Part and passes it to
 * the canvas, either at once or, when an area is covered later, after collecting the visible parts
 * to find one clip for them together.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Row order: x' = a·x + b·y and y' = c·x + d·y, so column (a, c) is where the x axis goes and (b,
// d) where the y axis goes.
struct Basis {
  float a, b, c, d;
};

// The product p·l applies l first and p second, which is why the parent goes on the left.
Basis multiply(const Basis& p, const Basis& l) {
  return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c,
          p.c * l.b + p.d * l.d};
}

// Unit column vector, or the fallback when the column has no length.
void normalise(float& x, float& y, float fallbackX, float fallbackY) {
  const float length = std::hypot(x, y);
  // A bone scaled to almost nothing has no usable direction, and dividing by its length would blow
  // up rounding noise or give NaN.
  if (length > 1e-6f) {
    x /= length;
    y /= length;
  } else {
    x = fallbackX;
    y = fallbackY;
  }
}

// The parent's 2×2 part as a bone with this mode inherits it.
Basis inherited(const Basis& p, TransformMode mode) {
  switch (mode) {
    case TransformMode::Normal:
    case TransformMode::OnlyTranslation:
      return p;
    case TransformMode::NoRotationOrReflection:
      // Only the column lengths survive, so the parent's direction is lost and so is a mirroring:
      // a = -2, c = 0 gives 2.
      return {std::hypot(p.a, p.c), 0, 0, std::hypot(p.b, p.d)};
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      // Each column is normalised on its own, which drops the scale but keeps the rotation and any
      // skew between the axes.
      Basis n = p;
      normalise(n.a, n.c, 1, 0);
      normalise(n.b, n.d, 0, 1);
      // A negative determinant means the parent mirrors; turning the y column round restores the
      // handedness.
      if (mode == TransformMode::NoScaleOrReflection && p.a * p.d - p.b * p.c < 0) {
        n.b = -n.b;
        n.d = -n.d;
      }
      return n;
    }
  }
  return p;
}

}  // namespace

// Each pair is source factor, then destination factor. Page colours already contain their alpha,
// so additive needs no SRC_ALPHA and is simply ONE, ONE.
BlendFunc Skeleton::blendFunc(SlotBlend blend) {
  // Page images are premultiplied when loaded.
  switch (blend) {
    case SlotBlend::Additive:
      return {gl::ONE, gl::ONE};
    case SlotBlend::Multiply:
      return {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA};
    case SlotBlend::Screen:
      return {gl::ONE, gl::ONE_MINUS_SRC_COLOR};
    case SlotBlend::Normal:
      break;
  }
  return BlendFunc::alphaPremultiplied();
}

namespace {

// Clamping comes first because a product above 1 would not fit the byte. The result is rounded to
// nearest: 0.5 becomes 128.
std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

bool isFinite(const AffineTransform& t) {
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
         std::isfinite(t.tx) && std::isfinite(t.ty);
}

// Maps the source quad (0, 0)–(w, h) so that `origin`, origin + (w, 0) and origin + (0, h) land
// on the three given points.
AffineTransform quadTransform(Vec2 origin, Vec2 alongX, Vec2 alongY, float w, float h) {
  // Each edge becomes a step per source pixel: an edge 100 long over w = 50 gives 2. Neither w nor
  // h may be zero; part() rejects such sources before it calls this.
  const Vec2 ex = (alongX - origin) / w;
  const Vec2 ey = (alongY - origin) / h;
  return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
}

}  // namespace

// The angle of the x axis column, in -180 to 180. It is as current as the last world update, and a
// negative x scale turns it by half a turn.
float Bone::worldRotation() const { return radiansToDegrees(std::atan2(c, a)); }

// The data must not be null. Bones and slots are sized to match it, and the other methods index
// both sides in parallel, so the vectors must keep these sizes.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

// Writes local values only; the world matrices stay as they were until updateWorldTransform.
void Skeleton::setBonesToSetupPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& s = data_->bones[i];
    Bone& b = bones_[i];
    b.x = s.x;
    b.y = s.y;
    b.rotation = s.rotation;
    b.scaleX = s.scaleX;
    b.scaleY = s.scaleY;
    b.shearX = s.shearX;
    b.shearY = s.shearY;
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = data_->slots[i].color;
    slots_[i].attachment = data_->slots[i].attachment;
  }
  setDrawOrderToSetupPose();
}

void Skeleton::setDrawOrderToSetupPose() {
  drawOrder_.resize(slots_.size());
  // Slots are stored in setup draw order, so that order is just 0, 1, 2 and so on.
  for (std::size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
}

void Skeleton::updateWorldTransform() {
  // Plain index order is enough because a parent has a smaller index than its children, so its
  // matrix is final when they read it.
  for (std::size_t i = 0; i < bones_.size(); ++i) updateBone(i);
}

void Skeleton::updateBone(std::size_t index) {
  Bone& bone = bones_[index];
  const BoneData& setup = data_->bones[index];
  const float rx = degreesToRadians(bone.rotation + bone.shearX);
  // The y axis has an angle of its own, 90° ahead of the x axis. Equal shear on both only rotates;
  // different shear skews the bone.
  const float ry = degreesToRadians(bone.rotation + 90 + bone.shearY);
  const Basis local{std::cos(rx) * bone.scaleX, std::cos(ry) * bone.scaleY,
                    std::sin(rx) * bone.scaleX, std::sin(ry) * bone.scaleY};
  Basis world = local;
  if (setup.parent < 0) {
    bone.worldX = bone.x;
    bone.worldY = bone.y;
  } else {
    const Bone& p = bones_[std::size_t(setup.parent)];
    // The position goes through the parent's full matrix whatever the mode; the mode changes only
    // the 2×2 part below.
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    if (setup.mode != TransformMode::OnlyTranslation) {
      world = multiply(inherited({p.a, p.b, p.c, p.d}, setup.mode), local);
    }
  }
  bone.a = world.a;
  bone.b = world.b;
  bone.c = world.c;
  bone.d = world.d;
}

Bone* Skeleton::findBone(std::string_view name) {
  const int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[std::size_t(i)];
}

// Needs no atlas region, only the stored corners and the bone's world matrix from the last update.
std::optional<std::array<Vec2, 4>> Skeleton::attachmentCorners(int slot) const {
  if (slot < 0 || std::size_t(slot) >= slots_.size()) return std::nullopt;
  const int attachment = slots_[std::size_t(slot)].attachment;
  const auto& list = data_->attachments[std::size_t(slot)];
  if (attachment < 0 || std::size_t(attachment) >= list.size()) return std::nullopt;
  const AffineTransform bone =
      bones_[std::size_t(data_->slots[std::size_t(slot)].bone)].worldTransform();
  std::array<Vec2, 4> corners = list[std::size_t(attachment)].corners;
  for (Vec2& p : corners) p = bone.apply(p);
  return corners;
}

void Skeleton::draw(Canvas& canvas, std::span<const Image* const> pages,
                    const AffineTransform& skeletonToSurface, const CoveredArea* covered) const {
  if (!data_->atlas) return;
  if (covered) {
    drawCovered(canvas, pages, skeletonToSurface, *covered);
    return;
  }
  // One Part serves the whole loop, since part() sets every field before it returns true.
  Part p;
  for (const int slot : drawOrder_) {
    if (part(pages, skeletonToSurface, std::size_t(slot), p)) {
      canvas.drawImage(*p.image, p.source, p.quad, p.tint, p.blend);
    }
  }
}

// Works in two passes because the clip depends on the joint bounds of the parts that remain. The
// scratch vectors are members, so two draws of one skeleton must not overlap even though the
// method is const.
void Skeleton::drawCovered(Canvas& canvas, std::span<const Image* const> pages,
                           const AffineTransform& skeletonToSurface,
                           const CoveredArea& covered) const {
  parts_.clear();
  Part p;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const int slot : drawOrder_) {
    if (!part(pages, skeletonToSurface, std::size_t(slot), p) || covered.hides(p.bounds)) continue;
    const Rect& b = p.bounds;
    const bool first = parts_.empty();
    // The first part seeds the bounds; starting from zero would pull the surface origin into them.
    x0 = first ? b.minX() : std::min(x0, b.minX());
    y0 = first ? b.minY() : std::min(y0, b.minY());
    x1 = first ? b.maxX() : std::max(x1, b.maxX());
    y1 = first ? b.maxY() : std::max(y1, b.maxY());
    parts_.push_back(p);
  }
  if (parts_.empty()) return;
  const std::optional<Rect> clip = covered.clipFor(Rect(x0, y0, x1 - x0, y1 - y0));
  if (clip) {
    clip_.assign({{clip->minX(), clip->minY()},
                  {clip->maxX(), clip->minY()},
                  {clip->maxX(), clip->maxY()},
                  {clip->minX(), clip->maxY()}});
    canvas.pushClip(clip_);
  }
  for (const Part& d : parts_) canvas.drawImage(*d.image, d.source, d.quad, d.tint, d.blend);
  if (clip) canvas.popClip();
}

bool Skeleton::part(std::span<const Image* const> pages, const AffineTransform& skeletonToSurface,
                    std::size_t index, Part& out) const {
  const Slot& slot = slots_[index];
  const auto& list = data_->attachments[index];
  if (slot.attachment < 0 || std::size_t(slot.attachment) >= list.size()) return false;
  const RegionAttachment& attachment = list[std::size_t(slot.attachment)];
  const auto& regions = data_->atlas->regions();
  if (attachment.region < 0 || std::size_t(attachment.region) >= regions.size()) return false;
  const AtlasRegion& region = regions[std::size_t(attachment.region)];
  const AtlasPage& page = data_->atlas->pages()[std::size_t(region.page)];
  if (std::size_t(region.page) >= pages.size() || !pages[std::size_t(region.page)]) return false;
  const Image& image = *pages[std::size_t(region.page)];

  // The packer's page size may differ from the image actually loaded (a scaled-down copy).
  Rect source = region.pageRect();
  if (page.width > 0 && page.height > 0) {
    // A page packed 2048 wide but loaded 1024 wide gives sx = 0.5, so a region at x = 100 is read
    // from x = 50.
    const float sx = float(image.width) / float(page.width);
    const float sy = float(image.height) / float(page.height);
    source = Rect(source.minX() * sx, source.minY() * sy, source.size.width * sx,
                  source.size.height * sy);
  }
  // Scaling can leave the far edge a hair past the image through rounding; a strict test would
  // drop such a region.
  const float slack = 0.01f;
  if (source.size.width <= 0 || source.size.height <= 0 ||
      source.maxX() > float(image.width) + slack || source.maxY() > float(image.height) + slack) {
    return false;
  }

  const AffineTransform toSurface =
      skeletonToSurface * bones_[std::size_t(data_->slots[index].bone)].worldTransform();
  std::array<Vec2, 4> q = attachment.corners;  // BL, TL, TR, BR
  for (Vec2& p : q) p = toSurface.apply(p);
  // Sizes as stored on the page: for a rotated region w runs along the picture's left side and h
  // along its top.
  const float w = source.size.width, h = source.size.height;
  // A rotated region is stored turned: the picture's top-left corner is at the source's
  // bottom-left, its top-right at the source's top-left.
  const AffineTransform quad = region.rotated ? quadTransform(q[1], q[0], q[2], w, h)
                                              : quadTransform(q[0], q[3], q[1], w, h);
  // Must precede the bounds below, as NaN does not order in std::min and std::max and would make
  // them meaningless.
  if (!isFinite(quad)) return false;

  const Color4F& s = color;
  const Color4F& c = slot.color;
  const Color4F& a = attachment.color;
  out.image = &image;
  out.source = source;
  out.quad = quad;
  out.tint = {toByte(s.r * c.r * a.r), toByte(s.g * c.g * a.g), toByte(s.b * c.b * a.b),
              toByte(s.a * c.a * a.a)};
  out.blend = blendFunc(data_->slots[index].blend);
  // The drawn quad's corners; the renderer rounds the source size to whole pixels.
  const float rw = w + 0.5f, rh = h + 0.5f;
  // Starts from the image of (0, 0). The other three corners are all needed, since a turned or
  // mirrored quad can have its extremes at any of them.
  float x0 = quad.tx, x1 = quad.tx, y0 = quad.ty, y1 = quad.ty;
  for (const Vec2& v : {quad.apply({rw, 0}), quad.apply({0, rh}), quad.apply({rw, rh})}) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  out.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
  return true;
}

}  // namespace engine
