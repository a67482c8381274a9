#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "ParticleNode.h"
#include "SkeletonNode.h"
#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/LayerColor.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"

// A screen's nodes as a table: one row per node, built in order into typed fields of the layer.
//
//   // clang-format off
//   static const ScreenKit::NodeRow<MyScreen> kNodes[] = {
//     {&MyScreen::background, "bg.png",   {512, 384}},
//     {&MyScreen::button,     "play.png", {529, 390}, Scale::Base, 1},
//     {&MyScreen::shine,      "star.plist", {529, 390}, Scale::Screen, 2, {}, kKeepAnchor,
//      kKeepTag, 255, true, 1.0f, nullptr, /*stopped*/ true},
//   };
//   // clang-format on
//   ScreenKit::buildNodes(*this, kNodes);
//
// The kind of node comes from the field's type: engine::Sprite* → sprite, engine::LayerColor*
// → colour layer, ParticleNode* → particle, SkeletonNode* → skeleton, engine::Menu* → menu,
// engine::MenuItemImage* → menu item, engine::Layer* → an empty window-sized layer (pages,
// popups). A field may also be one entry of a std::array member:
// {&MyScreen::pimples, 3}.
namespace ScreenKit {

enum class NodeKind { Sprite, ColorLayer, Particle, Skeleton, Menu, MenuItem, Layer };

// Scale rules (times the row's factor): x POSX, y POSY; the base scale (POSX + POSY) / 2;
// unscaled; x 1.3·POSX, y POSY; zero (grows in later).
enum class Scale { Screen, Base, Unit, Wide, Zero };

// Where a node goes: a design point (x · POSX, y · POSY), or a point of the parent's own
// untransformed space taken as it is (local()).
struct Place {
  float x = 0.0f;
  float y = 0.0f;
  bool local = false;
};
constexpr Place local(float x, float y) { return {x, y, true}; }
// The raw parking point, for rows created out of play.
constexpr Place kParkedPlace{100000.0f, 1000000.0f, true};

constexpr engine::Vec2 kKeepAnchor{-1.0f, -1.0f};          // the node's own default anchor
constexpr int kKeepTag = std::numeric_limits<int>::min();  // the engine's "no tag"

// The kind of node a field of type T* holds; other types do not compile.
template <class T>
constexpr NodeKind nodeKindOf() {
  if constexpr (std::is_same_v<T, engine::Sprite>)
    return NodeKind::Sprite;
  else if constexpr (std::is_same_v<T, engine::LayerColor>)
    return NodeKind::ColorLayer;
  else if constexpr (std::is_same_v<T, ParticleNode>)
    return NodeKind::Particle;
  else if constexpr (std::is_same_v<T, SkeletonNode>)
    return NodeKind::Skeleton;
  else if constexpr (std::is_same_v<T, engine::Menu>)
    return NodeKind::Menu;
  else if constexpr (std::is_same_v<T, engine::MenuItemImage>)
    return NodeKind::MenuItem;
  else {
    static_assert(std::is_same_v<T, engine::Layer>, "no node table kind for this field type");
    return NodeKind::Layer;
  }
}

// A node field of the layer, or one entry of a std::array member ({&X::arr, i}); empty when
// made from nullptr or by default.
template <class L>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(std::nullptr_t) {}  // NOLINT: rows write nullptr for "none"
  template <class T>
  NodeRef(T* L::*field)  // NOLINT: rows name the field alone
      : get_([field](const L& layer) -> engine::Node* { return layer.*field; }) {}
  template <class T, std::size_t N>
  NodeRef(std::array<T*, N> L::*field, std::size_t index)
      : get_([field, index](const L& layer) -> engine::Node* { return (layer.*field).at(index); }) {
  }

  bool empty() const { return !get_; }
  engine::Node* node(const L& layer) const { return get_ ? get_(layer) : nullptr; }

 private:
  std::function<engine::Node*(const L&)> get_;
};

// The typed field of layer L a row fills; the node kind follows from its type.
template <class L>
class NodeSlot {
 public:
  template <class T>
  NodeSlot(T* L::*field)  // NOLINT: rows name the field alone
      : kind_(nodeKindOf<T>()),
        fill_([field](L& layer, engine::Node* node) { layer.*field = static_cast<T*>(node); }),
        ref_(field) {}
  template <class T, std::size_t N>
  NodeSlot(std::array<T*, N> L::*field, std::size_t index)
      : kind_(nodeKindOf<T>()),
        fill_([field, index](L& layer, engine::Node* node) {
          (layer.*field).at(index) = static_cast<T*>(node);
        }),
        ref_(field, index) {}

  NodeKind kind() const { return kind_; }
  void fill(L& layer, engine::Node* node) const { fill_(layer, node); }
  engine::Node* node(const L& layer) const { return ref_.node(layer); }

 private:
  NodeKind kind_;
  std::function<void(L&, engine::Node*)> fill_;
  NodeRef<L> ref_;
};

// The parent a row's node is added to: the layer itself (default) or a field built earlier.
template <class L>
class NodeParent : public NodeRef<L> {
 public:
  using NodeRef<L>::NodeRef;
  NodeParent() = default;
  bool isLayer() const { return this->empty(); }
};

// One node. `file` is the image (sprites, menu items: normal and selected), the particle file,
// or the skeleton JSON (its atlas is the same name with ".atlas"); colour layers, layers and
// menus have none. Trailing members may be left out.
template <class L>
struct NodeRow {
  NodeSlot<L> field;
  const char* file;
  Place at;
  Scale scale = Scale::Screen;
  int z = 0;
  NodeParent<L> parent = {};
  engine::Vec2 anchor = kKeepAnchor;
  int tag = kKeepTag;
  std::uint8_t opacity = 255;
  bool visible = true;
  float factor = 1.0f;
  const char* animation = nullptr;       // skeletons: the looping animation
  bool stopped = false;                  // particles: created stopped
  engine::Size size = {};                // colour layers: design size (0: the window)
  engine::Color4B color = {0, 0, 0, 0};  // colour layers
};

// The parts of a row that do not depend on the layer.
struct NodeLook {
  NodeKind kind;
  Place at;
  Scale scale;
  float factor;
  engine::Vec2 anchor;
  int tag;
  std::uint8_t opacity;
  bool visible;
  const char* animation;
  bool stopped;
  engine::Size size;
  engine::Color4B color;
};

// A node of the look's kind from `file`, placed, scaled and set up as the look says.
engine::RefPtr<engine::Node> makeNode(const NodeLook& look, const std::string& file);
// Adds the node to `parent`, or to `layer` with a log line when the parent is not built yet.
void attachNode(engine::Node* layer, engine::Node* parent, bool parentIsLayer,
                const engine::RefPtr<engine::Node>& node, int z);

template <class L>
NodeLook lookOf(const NodeRow<L>& row) {
  return {row.field.kind(), row.at,      row.scale,     row.factor,  row.anchor, row.tag,
          row.opacity,      row.visible, row.animation, row.stopped, row.size,   row.color};
}

// Builds one row, with `file` instead of the row's own (a picture chosen at run time).
template <class L>
engine::Node* buildNode(L& layer, const NodeRow<L>& row, const std::string& file) {
  engine::RefPtr<engine::Node> node = makeNode(lookOf(row), file);
  attachNode(&layer, row.parent.node(layer), row.parent.isLayer(), node, row.z);
  row.field.fill(layer, node.get());
  return node.get();
}

template <class L>
engine::Node* buildNode(L& layer, const NodeRow<L>& row) {
  return buildNode(layer, row, row.file ? std::string(row.file) : std::string());
}

// Decodes the pictures of the files given (those not cached yet) together before nodes ask
// for them one by one.
void preloadPictures(std::span<const std::string> files);
// Adds the atlas page pictures of a skeleton row's file (read once, as its node will).
void addSkeletonPictures(const std::string& jsonFile, std::vector<std::string>& files);

template <class L>
std::vector<std::string> picturesOf(std::span<const NodeRow<L>> rows) {
  std::vector<std::string> files;
  for (const NodeRow<L>& row : rows) {
    const NodeKind kind = row.field.kind();
    if (row.file && (kind == NodeKind::Sprite || kind == NodeKind::MenuItem)) {
      files.emplace_back(row.file);
    }
    if (row.file && kind == NodeKind::Skeleton) addSkeletonPictures(row.file, files);
  }
  return files;
}

// Builds the rows in order.
template <class L>
void buildNodes(L& layer, std::span<const NodeRow<L>> rows) {
  preloadPictures(picturesOf(rows));
  for (const NodeRow<L>& row : rows) buildNode(layer, row);
}

template <class L, std::size_t N>
void buildNodes(L& layer, const NodeRow<L> (&rows)[N]) {
  buildNodes(layer, std::span<const NodeRow<L>>(rows, N));
}

// Applies a scale rule to a node (also for nodes built in code).
void applyScale(engine::Node* node, Scale scale, float factor = 1.0f);
// A place as a point of the parent's space.
engine::Vec2 pointOf(Place at);

}  // namespace ScreenKit
