/*
 * Turns the part of a table row that does not depend on the layer into a live node. The header's
 * templates reduce a row to a NodeLook; makeNode creates the node and applies place, scale and
 * optional settings, then attachNode adds it under its parent, and the row's field receives a
 * plain pointer. The node must be in the tree before the RefPtr from makeNode goes out of scope,
 * because the field does not own it. Rows are built in order, so a parent has to be listed before
 * its children.
 */
#include "NodeTable.h"

#include "GameState.h"
#include "core/Log.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "skeleton/SkeletonAnimation.h"

namespace ScreenKit {

namespace {

// The last extension is replaced: "bear.json" gives "bear.atlas", and a name without a dot just
// gets ".atlas" appended.
std::string atlasFor(const std::string& jsonFile) {
  const std::size_t dot = jsonFile.rfind('.');
  return (dot == std::string::npos ? jsonFile : jsonFile.substr(0, dot)) + ".atlas";
}

engine::RefPtr<engine::Node> makeColorLayer(const NodeLook& look) {
  if (look.size.width <= 0.0f || look.size.height <= 0.0f)
    return engine::LayerColor::create(look.color);
  return engine::LayerColor::create(look.color, look.size.width * POSX(),
                                    look.size.height * POSY());
}

engine::RefPtr<engine::Node> makeOfKind(const NodeLook& look, const std::string& file) {
  switch (look.kind) {
    case NodeKind::Sprite:
      return engine::Sprite::create(file);
    case NodeKind::ColorLayer:
      return makeColorLayer(look);
    case NodeKind::Particle: {
      auto particle = ParticleNode::create(file);
      if (look.stopped) particle->stop();
      return particle;
    }
    case NodeKind::Skeleton:
      return SkeletonNode::create(file, atlasFor(file), look.animation ? look.animation : "", true);
    case NodeKind::Menu:
      return engine::Menu::create();
    case NodeKind::MenuItem:
      return engine::MenuItemImage::create(file, file);
    case NodeKind::Layer: {
      auto layer = engine::Layer::create();
      if (look.size.width > 0.0f && look.size.height > 0.0f)
        layer->setContentSize({look.size.width * POSX(), look.size.height * POSY()});
      return layer;
    }
  }
  // Reached only by a value outside the enum, since each case above returns.
  return engine::Node::create();
}

}  // namespace

void preloadPictures(std::span<const std::string> files) {
  if (engine::EngineContext* context = engine::EngineContext::current()) {
    context->textureCache().preload(files);
  }
}

void addSkeletonPictures(const std::string& jsonFile, std::vector<std::string>& files) {
  for (std::string& page : engine::SkeletonAnimation::pagePictures(jsonFile, atlasFor(jsonFile))) {
    files.push_back(std::move(page));
  }
}

engine::Vec2 pointOf(Place at) {
  // With POSX 2 and POSY 1.5, the design point (100, 200) becomes (200, 300), while a local one
  // stays (100, 200).
  return at.local ? engine::Vec2{at.x, at.y} : engine::Vec2{at.x * POSX(), at.y * POSY()};
}

void applyScale(engine::Node* node, Scale scale, float factor) {
  switch (scale) {
    case Scale::Screen:
      node->setScale(factor * POSX(), factor * POSY());
      break;
    case Scale::Base:
      node->setScale(factor * BaseScale());
      break;
    case Scale::Unit:
      node->setScale(factor);
      break;
    case Scale::Wide:
      node->setScale(1.3f * factor * POSX(), factor * POSY());
      break;
    case Scale::Zero:
      node->setScale(0.0f);
      break;
  }
}

engine::RefPtr<engine::Node> makeNode(const NodeLook& look, const std::string& file) {
  engine::RefPtr<engine::Node> node = makeOfKind(look, file);
  // kKeepAnchor and kKeepTag are sentinels: applying them would overwrite the node's own defaults
  // with (-1, -1) and the lowest int.
  if (look.anchor != kKeepAnchor) node->setAnchorPoint(look.anchor);
  node->setPosition(pointOf(look.at));
  applyScale(node.get(), look.scale, look.factor);
  if (look.tag != kKeepTag) node->setTag(look.tag);
  if (look.opacity != 255) node->setOpacity(look.opacity);
  if (!look.visible) node->setVisible(false);
  return node;
}

void attachNode(engine::Node* layer, engine::Node* parent, bool parentIsLayer,
                const engine::RefPtr<engine::Node>& node, int z) {
  // A null parent means its field is not filled at this point, for example because its row comes
  // later; the fallback keeps the node in the tree.
  if (!parentIsLayer && !parent) {
    engine::log("node table: parent of a %s row is not built yet; added to the layer",
                node->className().c_str());
    parent = layer;
  }
  (parentIsLayer ? layer : parent)->addChild(node, z);
}

}  // namespace ScreenKit
