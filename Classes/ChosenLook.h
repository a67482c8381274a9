#pragma once

#include <span>
#include <string>
#include <vector>

#include "NodeTable.h"
#include "ScreenKit.h"

// The girl of makeup and dress-up as node rows whose picture and presence follow the shared
// outfit choices, so she looks as the player left her.
namespace ChosenLook {

// When a row's node is there: always, only with an item chosen, or only with none chosen.
enum class Shown { Always, WhenChosen, WhenNone };
// What "not there" means for a screen: built but hidden, or not built at all.
enum class Absent { Hidden, NotBuilt };

template <class L>
struct Row {
  ScreenKit::NodeRow<L> node;  // node.file: the picture when nothing is chosen
  const char* pattern;         // the chosen item's picture with its number; null: node.file
  const int* chosen;           // the shared choice (0: none); null for parts without one
  Shown shown = Shown::Always;
};

// The picture a row shows for the current choice.
template <class L>
std::string pictureOf(const Row<L>& row) {
  const int n = row.chosen ? *row.chosen : 0;
  if (row.pattern && n != 0) return ScreenKit::numbered(row.pattern, n);
  return row.node.file ? row.node.file : "";
}

template <class L>
bool isThere(const Row<L>& row) {
  const bool chosen = row.chosen && *row.chosen != 0;
  return row.shown == Shown::Always || (row.shown == Shown::WhenChosen) == chosen;
}

// Builds the rows in order.
template <class L>
void build(L& layer, std::span<const Row<L>> rows, Absent absent) {
  std::vector<std::string> pictures;
  for (const Row<L>& row : rows) {
    const bool built = isThere(row) || absent != Absent::NotBuilt;
    if (built && row.node.field.kind() == ScreenKit::NodeKind::Sprite) {
      pictures.push_back(pictureOf(row));
    }
  }
  ScreenKit::preloadPictures(pictures);
  for (const Row<L>& row : rows) {
    const bool there = isThere(row);
    if (!there && absent == Absent::NotBuilt) continue;
    engine::Node* node = ScreenKit::buildNode(layer, row.node, pictureOf(row));
    if (!there) node->setVisible(false);
  }
}

template <class L, std::size_t N>
void build(L& layer, const Row<L> (&rows)[N], Absent absent) {
  build(layer, std::span<const Row<L>>(rows, N), absent);
}

}  // namespace ChosenLook
