#pragma once

#include <cstddef>
#include <span>

#include "scene/Node.h"

// Progress counted by rubs or moves, as rows: when the count reaches a row's count the target
// node takes the row's opacity (none: -1) and the layer runs the row's operation (none: null).
//
//   static constexpr ThresholdRow<Spa> kSoap[] = {
//       {10, 60, &Spa::soapOnFace}, {20, 100}, {30, 180}, {40, 255, &Spa::soapDone}};
//   applyThreshold(*this, soapMask, kSoap, ++soapRubs);
template <class L>
struct ThresholdRow {
  int count;
  int opacity = -1;
  void (L::*action)() = nullptr;
};

// Runs the row whose count equals `count` (target's opacity first, then the operation) and
// returns it; null when no row has that count. A null target only runs the operation.
template <class L>
const ThresholdRow<L>* applyThreshold(L& layer, engine::Node* target,
                                      std::span<const ThresholdRow<L>> rows, int count) {
  for (const ThresholdRow<L>& row : rows) {
    if (row.count != count) continue;
    if (target && row.opacity >= 0) target->setOpacity(static_cast<std::uint8_t>(row.opacity));
    if (row.action) (layer.*row.action)();
    return &row;
  }
  return nullptr;
}

template <class L, std::size_t N>
const ThresholdRow<L>* applyThreshold(L& layer, engine::Node* target,
                                      const ThresholdRow<L> (&rows)[N], int count) {
  return applyThreshold(layer, target, std::span<const ThresholdRow<L>>(rows, N), count);
}
