#pragma once

#include <vector>

#include "scene/Node.h"
#include "scene/Sprite.h"

namespace engine {

// Shows part of a sprite by percentage. A bar reveals a rectangle that grows from `midpoint`
// along the axes whose change rate is 1 (midpoint (0, 0.5) with rate (1, 0) fills left to right;
// midpoint (0, 0) with rate (0, 1) fills from the bottom). A radial indicator reveals a sector
// about `midpoint` that starts at 12 o'clock and turns clockwise. The sprite is held, drawn with
// this node's transform and clipped; colour and opacity set here go to the sprite.
class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  // Null when sprite is null.
  static RefPtr<ProgressTimer> create(Sprite* sprite);
  static RefPtr<ProgressTimer> create(const RefPtr<Sprite>& sprite) { return create(sprite.get()); }

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  // 0–100; values outside are clamped.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  // Fractions of the content size.
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  // Per axis 0 (always full) to 1 (grows with the percentage); bars only.
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return barChangeRate_; }
  // Radial only: counter-clockwise instead.
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_.get(); }
  void setOpacity(std::uint8_t opacity) override;
  void setColor(const Color3B& color) override;

  // The shown part as a polygon in this node's space (empty when nothing shows).
  std::vector<Vec2> visibleOutline() const;

  void draw(Canvas& canvas, const AffineTransform& worldTransform) override;
  std::string className() const override { return "ProgressTimer"; }

 protected:
  ProgressTimer();

 private:
  std::vector<Vec2> barOutline() const;
  std::vector<Vec2> radialOutline() const;

  RefPtr<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percentage_ = 0.0f;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.0f, 1.0f};
  bool reverse_ = false;
};

}  // namespace engine
