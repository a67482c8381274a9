/*
 * Builds a reproducible heavy frame: a set of pictures and a display list whose entries refer to
 * them by index. The list runs from an opaque background through plain, turned and scaled sprites
 * and additive particles to a clipped column of items. Each image entry stores its placement both
 * as a matrix and as centre, scale and turn, for renderers that can't take a matrix, so code that
 * changes one must change the other. The remaining methods derive a squeezed or filtered copy, or
 * estimate how often the frame covers the screen.
 */
#include "SyntheticFrame.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::bench {
namespace {

// Rounds down, so a colour channel never exceeds its alpha: 200 at alpha 128 gives 100.
std::uint32_t premultiplied(unsigned a, unsigned r, unsigned g, unsigned b) {
  return Image::argb(std::uint8_t(a), std::uint8_t(r * a / 255), std::uint8_t(g * a / 255),
                     std::uint8_t(b * a / 255));
}

Image background() {
  Image img{SyntheticFrame::kWidth, SyntheticFrame::kHeight, {}};
  img.pixels.resize(std::size_t(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // The ramps stay within a byte for sizes up to 1024 × 768; a larger frame would wrap them.
      img.at(x, y) = premultiplied(255, x / 4, y / 3, (x + y) / 8);
    }
  }
  return img;
}

// A soft-edged ellipse, transparent around it, like a cut-out cartoon item.
Image blob(int w, int h, unsigned r, unsigned g, unsigned b) {
  Image img{w, h, {}};
  img.pixels.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Maps pixel centres to -1 to 1 on both axes, so the ellipse's rim lies at d = 1 whatever
      // the proportions.
      const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Turns the distance to the rim into pixels along the shorter side, which gives a fade about
      // one pixel wide there. In a 32 × 32 blob, d = 0.95 gives 0.8 and so alpha 204.
      const double edge = std::clamp((1.0 - d) * std::min(w, h) / 2.0, 0.0, 1.0);
      img.at(x, y) = premultiplied(unsigned(edge * 255), r, g, b);
    }
  }
  return img;
}

DrawCommand sprite(int image, const Image& img, Vec2 centre, float sx, float sy, float rotation,
                   Color4B color, BlendFunc blend) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Image;
  c.image = image;
  c.source = {0, 0, float(img.width), float(img.height)};
  // Read from the right: the picture's middle moves to the origin, so that scale and turn act
  // about it, and then goes to the centre.
  c.transform = AffineTransform::translation(centre.x, centre.y) *
                AffineTransform::rotationClockwise(rotation) * AffineTransform::scaling(sx, sy) *
                AffineTransform::translation(-img.width / 2.0f, -img.height / 2.0f);
  c.color = color;
  c.blend = blend;
  c.centre = centre;
  c.scaleX = sx;
  c.scaleY = sy;
  c.rotation = rotation;
  return c;
}

}  // namespace

SyntheticFrame SyntheticFrame::build(unsigned seed) {
  SyntheticFrame f;
  // One generator feeds all the choices, so adding, removing or reordering a draw changes
  // everything after it, and times or checksums no longer compare with earlier ones.
  std::mt19937 rng(seed);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  f.images.push_back(background());
  const int firstSprite = int(f.images.size());
  const int sides[] = {40, 64, 90, 120, 150, 180, 200, 240, 270, 300};
  for (int i = 0; i < 12; ++i) {
    // The second index steps by 7, which mixes wide and tall shapes: 40 × 120, then 64 × 40.
    const int w = sides[i % 10], h = sides[(i * 7 + 3) % 10];
    f.images.push_back(blob(w, h, whole(60, 255), whole(60, 255), whole(60, 255)));
  }
  const int particle = int(f.images.size());
  f.images.push_back(blob(32, 32, 255, 255, 255));
  const int item = int(f.images.size());
  f.images.push_back(blob(120, 100, 250, 200, 120));

  const Color4B white{255, 255, 255, 255};
  f.commands.push_back(sprite(0, f.images[0], {kWidth / 2.0f, kHeight / 2.0f}, 1, 1, 0, white,
                              BlendFunc::alphaPremultiplied()));
  for (int i = 0; i < 60; ++i) {
    const int image = firstSprite + whole(0, 11);
    const Image& img = f.images[image];
    // Whole-pixel centres for even sizes keep the untransformed ones on exact copies.
    Vec2 centre{float(whole(0, kWidth)), float(whole(0, kHeight))};
    if (img.width % 2) centre.x += 0.5f;
    if (img.height % 2) centre.y += 0.5f;
    float scale = 1, rotation = 0;
    // Of the 60 sprites, every sixth is special, alternating between turned and scaled: 5 turned,
    // 5 scaled and 50 plain.
    if (i % 6 == 5) {
      if (i % 12 == 5) {
        rotation = float(uniform(-40, 40));
      } else {
        scale = float(uniform(0.6, 1.4));
      }
    }
    f.commands.push_back(
        sprite(image, img, centre, scale, scale, rotation, white, BlendFunc::alphaPremultiplied()));
    f.commands.back().part = rotation != 0 ? DrawCommand::kTurnedSprite
                             : scale != 1  ? DrawCommand::kScaledSprite
                                           : DrawCommand::kSprite;
  }
  for (Vec2 origin : {Vec2{300, 420}, Vec2{720, 300}}) {
    for (int i = 0; i < 150; ++i) {
      // An even spread of radius crowds the particles towards the middle, so many of them overlap
      // there.
      const double angle = uniform(0, 2 * kPi), radius = uniform(0, 150);
      const Vec2 centre{origin.x + float(std::cos(angle) * radius),
                        origin.y + float(std::sin(angle) * radius)};
      const float scale = float(uniform(0.4, 1.0));
      const Color4B color{std::uint8_t(whole(128, 255)), std::uint8_t(whole(64, 255)),
                          std::uint8_t(whole(0, 200)), std::uint8_t(whole(100, 255))};
      f.commands.push_back(sprite(particle, f.images[particle], centre, scale, scale,
                                  float(uniform(0, 360)), color, BlendFunc::additive()));
      f.commands.back().part = DrawCommand::kParticle;
    }
  }
  DrawCommand clip;
  clip.kind = DrawCommand::Kind::PushClip;
  // The push, the items and the pop share one part bit, so that only() keeps or drops them
  // together.
  clip.part = DrawCommand::kScroll;
  clip.clip = {{820, 100}, {1000, 100}, {1000, 700}, {820, 700}};
  f.commands.push_back(clip);
  for (int i = 0; i < 10; ++i) {
    // Centres run down from y = 677 in steps of 110. With items 100 high, the first is cut by the
    // clip's top edge at 700, the sixth by the bottom edge at 100, and the last four lie wholly
    // outside.
    const Vec2 centre{910, float(700 + 37 - 60 - i * 110)};
    f.commands.push_back(
        sprite(item, f.images[item], centre, 1, 1, 0, white, BlendFunc::alphaPremultiplied()));
    f.commands.back().part = DrawCommand::kScroll;
  }
  DrawCommand pop;
  pop.kind = DrawCommand::Kind::PopClip;
  pop.part = DrawCommand::kScroll;
  f.commands.push_back(pop);
  return f;
}

SyntheticFrame SyntheticFrame::squeezed(float factor) const {
  SyntheticFrame f = *this;
  // Scales x about the middle of the frame: at factor 0.85, a point 100 to the right of the middle
  // ends up 85 to the right.
  const AffineTransform squeeze = AffineTransform::translation(kWidth / 2.0f, kHeight / 2.0f) *
                                  AffineTransform::scaling(factor, 1) *
                                  AffineTransform::translation(-kWidth / 2.0f, -kHeight / 2.0f);
  for (DrawCommand& c : f.commands) {
    // Multiplied from the left, so the squeeze acts after the sprite's own turn.
    c.transform = squeeze * c.transform;
    for (Vec2& p : c.clip) p = squeeze.apply(p);
    c.centre = squeeze.apply(c.centre);
    c.scaleX *= factor;
  }
  return f;
}

SyntheticFrame SyntheticFrame::only(int parts) const {
  SyntheticFrame f;
  // All pictures are kept, used or not, because the commands refer to them by index.
  f.images = images;
  for (const DrawCommand& c : commands) {
    if (c.part & parts) f.commands.push_back(c);
  }
  return f;
}

double SyntheticFrame::overdraw() const {
  double pixels = 0;
  Rect clip{0, 0, float(kWidth), float(kHeight)};
  const Rect screen = clip;
  for (const DrawCommand& c : commands) {
    if (c.kind == DrawCommand::Kind::PushClip) {
      // Takes corners 0 and 2 as the opposite ends of an upright rectangle. The clip replaces the
      // previous one and a pop returns to the full screen, so this counts for clips that don't
      // nest.
      clip = Rect{c.clip[0], Size{c.clip[2].x - c.clip[0].x, c.clip[2].y - c.clip[0].y}};
    } else if (c.kind == DrawCommand::Kind::PopClip) {
      clip = screen;
    } else if (c.kind == DrawCommand::Kind::Image) {
      const Rect box = c.transform.applyToRect({0, 0, c.source.size.width, c.source.size.height});
      const double w = std::min(box.maxX(), clip.maxX()) - std::max(box.minX(), clip.minX());
      const double h = std::min(box.maxY(), clip.maxY()) - std::max(box.minY(), clip.minY());
      const double boxArea = double(box.size.width) * box.size.height;
      const double quadArea =
          std::fabs(c.transform.determinant()) * c.source.size.width * c.source.size.height;
      // A turned picture fills only part of its bounding box, so the visible box area is scaled by
      // that share. A 100 × 100 picture turned by 45° has a box of about 20000 and a share of 0.5.
      // Boxes outside the clip give a negative width or height and are skipped. Transparent pixels
      // count too.
      if (w > 0 && h > 0) pixels += w * h * (quadArea / boxArea);
    }
  }
  return pixels / (double(kWidth) * kHeight);
}

}  // namespace engine::bench
