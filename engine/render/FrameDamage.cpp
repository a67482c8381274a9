#include "render/FrameDamage.h"

#include <algorithm>

namespace engine {

void FrameDamage::make(const Step& step, Canvas& canvas) {
  switch (step.kind) {
    case Step::Kind::Draw:
      canvas.drawImage(*step.image, step.source, step.transform, step.color, step.blend);
      break;
    case Step::Kind::Fill:
      canvas.fillRect(step.size, step.transform, step.color, step.blend);
      break;
    case Step::Kind::PushClip:
      canvas.pushClip(step.polygon);
      break;
    case Step::Kind::PopClip:
      canvas.popClip();
      break;
    case Step::Kind::AlphaOnly:
    case Step::Kind::AlphaOff:
      canvas.setAlphaOnly(step.kind == Step::Kind::AlphaOnly);
      break;
  }
}

void FrameDamage::nextFrame() {
  last_.swap(steps_);
  steps_.clear();
  for (Step& step : last_) step.image = nullptr;
  hasLast_ = true;
}

FrameDamage::Match FrameDamage::compare(const Step& was, const Step& now) {
  const bool sameJob = was.kind == now.kind && was.source == now.source && was.size == now.size &&
                       was.transform == now.transform && was.color == now.color &&
                       was.blend == now.blend && was.box == now.box && was.polygon == now.polygon;
  if (!sameJob) return Match::Different;
  if (was.stamp == now.stamp) return Match::Same;
  if (now.kind == Step::Kind::Draw && now.changedFrom != 0 && now.changedFrom == was.stamp) {
    return Match::ChangedInPlace;
  }
  return Match::Different;
}

void FrameDamage::addBox(const PixelBox& box) {
  if (box.empty()) return;
  auto down = [](int v) { return (v - (v < 0 ? kTile - 1 : 0)) / kTile * kTile; };
  auto up = [&](int v) { return down(v + kTile - 1); };
  boxes_.push_back({down(box.x), down(box.y), up(box.right()), up(box.bottom())});
}

bool FrameDamage::damage(pixman_region32_t* damage) {
  pixman_region32_clear(damage);
  if (!hasLast_) return false;
  boxes_.clear();
  // The steps both frames end with are paired from the end, the rest from the start.
  const std::size_t common = std::min(last_.size(), steps_.size());
  std::size_t tail = 0;
  for (Match m; tail < common &&
                (m = compare(last_[last_.size() - 1 - tail], steps_[steps_.size() - 1 - tail])) !=
                    Match::Different;
       ++tail) {
    if (m == Match::ChangedInPlace) addBox(steps_[steps_.size() - 1 - tail].reach);
  }
  if (!addDiffering(0, last_.size() - tail, steps_.size() - tail)) return false;
  if (!boxes_.empty()) {
    pixman_region32_fini(damage);
    pixman_region32_init_rects(damage, boxes_.data(), int(boxes_.size()));
  }
  return true;
}

bool FrameDamage::addStep(const Step& step) {
  if (!bounded(step)) return false;
  addBox(step.box);
  return true;
}

bool FrameDamage::addDiffering(std::size_t first, std::size_t lastEnd, std::size_t nowEnd) {
  // Steps are paired in order; a step that pairs with none (added, dropped or changed) adds its
  // box. Where the counts left differ, a few steps ahead are searched for the next pair (a
  // particle born or gone before the pictures drawn over it).
  std::size_t i = first, j = first;
  while (i < lastEnd && j < nowEnd) {
    const Match m = compare(last_[i], steps_[j]);
    if (m != Match::Different) {
      if (m == Match::ChangedInPlace) addBox(steps_[j].reach);
      ++i, ++j;
      continue;
    }
    if (last_[i].kind == Step::Kind::PushClip && steps_[j].kind == Step::Kind::PushClip) {
      // Another clip around the steps that follow: they reach other pixels only within the
      // two clips' boxes (a progress ring turning).
      addBox(last_[i].box);
      addBox(steps_[j].box);
      ++i, ++j;
      continue;
    }
    std::size_t skipLast = 0, skipNow = 0;
    if (lastEnd - i != nowEnd - j) {
      for (std::size_t d = 1; d <= kLookAhead && !skipLast && !skipNow; ++d) {
        if (i + d < lastEnd && compare(last_[i + d], steps_[j]) != Match::Different) {
          skipLast = d;
        } else if (j + d < nowEnd && compare(last_[i], steps_[j + d]) != Match::Different) {
          skipNow = d;
        }
      }
    }
    if (!skipLast && !skipNow) skipLast = skipNow = 1;
    for (; skipLast > 0; --skipLast, ++i) {
      if (!addStep(last_[i])) return false;
    }
    for (; skipNow > 0; --skipNow, ++j) {
      if (!addStep(steps_[j])) return false;
    }
  }
  for (; i < lastEnd; ++i) {
    if (!addStep(last_[i])) return false;
  }
  for (; j < nowEnd; ++j) {
    if (!addStep(steps_[j])) return false;
  }
  return true;
}

}  // namespace engine
