#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/AffineTransform.h"
#include "core/Canvas.h"
#include "scene/CoveredArea.h"
#include "skeleton/SkeletonData.h"

namespace engine {

// A bone's current local values and its world matrix, in skeleton space (y up, degrees
// counter-clockwise): world = (a·x + b·y + worldX, c·x + d·y + worldY).
struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  AffineTransform worldTransform() const { return {a, c, b, d, worldX, worldY}; }
  float worldRotation() const;  // degrees counter-clockwise
};

struct Slot {
  Color4F color;
  int attachment = -1;  // index into the slot's attachments, -1 = none
};

// One posable instance of a SkeletonData. Skeleton space is placed on the canvas by the caller's
// transform, so the skeleton itself sits at the origin with scale 1.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  void setToSetupPose();
  void setBonesToSetupPose();
  // Colours, attachments and the draw order as the file sets them up.
  void setSlotsToSetupPose();
  void setDrawOrderToSetupPose();
  // Recomputes every bone's world matrix from the local values, parents first.
  void updateWorldTransform();

  // Corners BL, TL, TR, BR in skeleton space of the slot's visible attachment, if any.
  std::optional<std::array<Vec2, 4>> attachmentCorners(int slot) const;

  // Draws every visible region attachment in draw order. `pages` holds the premultiplied image
  // of each atlas page (null: that page is not drawn). With `covered`, an area painted over
  // later in the pass, regions hidden there are left out and the rest is clipped to what stays
  // visible when that is one side of them.
  void draw(Canvas& canvas, std::span<const Image* const> pages,
            const AffineTransform& skeletonToSurface, const CoveredArea* covered = nullptr) const;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices in the order they are drawn (first at the back).
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }
  // Null when there is no bone of that name.
  Bone* findBone(std::string_view name);

  // GL pair a slot blend mode draws with (page images are premultiplied).
  static BlendFunc blendFunc(SlotBlend blend);

  Color4F color;  // multiplies every slot's colour

 private:
  // One region as drawn: the page picture, its pixel rectangle, the quad's transform onto the
  // surface and the quad's bounds there.
  struct Part {
    const Image* image = nullptr;
    Rect source;
    AffineTransform quad;
    Color4B tint;
    BlendFunc blend;
    Rect bounds;
  };

  void updateBone(std::size_t index);
  bool part(std::span<const Image* const> pages, const AffineTransform& skeletonToSurface,
            std::size_t slot, Part& out) const;
  void drawCovered(Canvas& canvas, std::span<const Image* const> pages,
                   const AffineTransform& skeletonToSurface, const CoveredArea& covered) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  // Scratch of the covered draw, kept so that a steady frame allocates nothing.
  mutable std::vector<Part> parts_;
  mutable std::vector<Vec2> clip_;
};

}  // namespace engine
