/*
 * Free helpers that screens call to scale, animate, hit-test and re-picture nodes. They keep no
 * state of their own between calls; scales come from POSX, POSY and baseScale, pictures from the
 * current engine context or from files. Queries on particles and skeletons take a plain node and
 * find its real type by dynamic_cast, so a null or foreign node gets a neutral answer. Overlap
 * tests work on bounding boxes, which are given in the space of a node's parent.
 */
#include "ScreenKit.h"

#include <cstdio>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/DelayTime.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/Log.h"
#include "particles/ParticleSystem.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

namespace ScreenKit {

namespace {

const std::string& emptyText() {
  // Static, because callers receive a reference that must outlive the call.
  static const std::string empty;
  return empty;
}

bool hasArea(const engine::Rect& box) { return box.size.width > 0.0f && box.size.height > 0.0f; }

}  // namespace

void setScreenScale(engine::Node* node, float factor) {
  node->setScale(factor * POSX(), factor * POSY());
}

void setBaseScale(engine::Node* node, float factor) { node->setScale(factor * baseScale()); }

engine::RefPtr<engine::ActionInterval> pulseAction(float factor, float seconds, float delay) {
  // The rest scale is the base scale, whatever scale the node has when the action starts. With
  // base 2 and factor 1.1 the node grows to 2.2 and ends at 2.
  const float base = baseScale();
  return pulseAction({factor * base, factor * base}, {base, base}, seconds, delay);
}

engine::RefPtr<engine::ActionInterval> pulseAction(engine::Vec2 peak, engine::Vec2 rest,
                                                   float seconds, float delay) {
  auto up = engine::ScaleTo::create(seconds, peak.x, peak.y);
  auto down = engine::ScaleTo::create(seconds, rest.x, rest.y);
  // Without a delay the pulse lasts 2 * seconds, so 0.4 s for 0.2; a positive delay is added in
  // front.
  if (delay <= 0.0f) return engine::Sequence::create(up, down);
  return engine::Sequence::create(engine::DelayTime::create(delay), up, down);
}

engine::Action* pulse(engine::Node* node, float factor, float seconds, float delay) {
  return node->runAction(pulseAction(factor, seconds, delay));
}

bool hits(const engine::Node* node, engine::Vec2 pointInParent) {
  if (!node) return false;
  const engine::Rect box = node->boundingBox();
  // An empty box is turned away first, since a point lying exactly on it could still count as
  // contained.
  if (box.size.width <= 0.0f || box.size.height <= 0.0f) return false;
  return box.containsPoint(pointInParent);
}

engine::RefPtr<ParticleNode> makeParticle(const std::string& plistFile) {
  return ParticleNode::create(plistFile);
}

void particleStop(ParticleNode* particle) {
  if (particle) particle->stop();
}

void particleRestart(ParticleNode* particle) {
  if (particle) particle->restart();
}

bool particleIsActive(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleNode*>(particle);
  return p && p->isActive();
}

int particleRestarts(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleNode*>(particle);
  return p ? p->restarts() : 0;
}

const std::string& particleFile(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleNode*>(particle);
  return p ? p->file() : emptyText();
}

bool particleIsFinished(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleNode*>(particle);
  // Null, a node of another type and a particle node without a system count as finished, the
  // opposite default to particleIsActive, so code waiting for the end does not wait forever.
  return !p || !p->particles() || p->particles()->isFinished();
}

engine::RefPtr<SkeletonNode> makeSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                          const std::string& animation, bool loop) {
  return SkeletonNode::create(jsonFile, atlasFile, animation, loop);
}

const std::string& skeletonAnimation(const engine::Node* skeleton) {
  auto* s = dynamic_cast<const SkeletonNode*>(skeleton);
  return s ? s->animation() : emptyText();
}

engine::Rect worldBox(const engine::Node* node) {
  const engine::Rect box = node->boundingBox();
  const engine::Node* parent = node->getParent();
  // The box already includes the node's own transform, so only the parent's is applied; using the
  // node's own would count it twice. A node without a parent keeps its box as it is.
  return parent ? parent->nodeToWorldTransform().applyToRect(box) : box;
}

bool touches(const engine::Node* a, const engine::Node* b) {
  if (!a || !b) return false;
  const engine::Rect boxA = worldBox(a);
  const engine::Rect boxB = worldBox(b);
  return hasArea(boxA) && hasArea(boxB) && boxA.intersectsRect(boxB);
}

bool touchesRect(const engine::Node* node, const engine::Rect& rectInParent) {
  if (!node) return false;
  const engine::Rect box = node->boundingBox();
  // Both boxes are in the parent's space, so no world transform is needed. Only the node's box is
  // checked for area, not the given rectangle.
  return hasArea(box) && box.intersectsRect(rectInParent);
}

std::string numbered(const char* pattern, int a) {
  // Holds 127 characters and the terminator; snprintf cuts a longer name. The pattern must ask for
  // exactly the int arguments passed, here one.
  char name[128];
  std::snprintf(name, sizeof name, pattern, a);
  return name;
}

std::string numbered(const char* pattern, int a, int b) {
  char name[128];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}

void showPicture(engine::Sprite* sprite, const std::string& imageFile) {
  engine::EngineContext* context = engine::EngineContext::current();
  // The result goes to the sprite unchecked, so a failed load replaces the old picture too;
  // swapPicture tests it first.
  if (sprite && context) sprite->setTexture(context->textureCache().addImage(imageFile));
}

engine::RefPtr<engine::ActionInterval> frameAnimation(const std::vector<std::string>& pictures,
                                                      float secondsPerFrame) {
  engine::RefPtr<engine::Animation> animation = engine::Animation::create();
  for (const std::string& picture : pictures) animation->addSpriteFrameWithFileName(picture);
  // Five pictures at 0.1 s each make an animation of 0.5 s.
  animation->setDelayPerUnit(secondsPerFrame);
  return engine::Animate::create(animation);
}

std::vector<std::string> numberedPictures(const char* pattern, std::initializer_list<int> numbers) {
  std::vector<std::string> pictures;
  // Repeated numbers are kept, so 1, 2, 3, 2, 1 gives five names and plays there and back.
  for (int number : numbers) pictures.push_back(numbered(pattern, number));
  return pictures;
}

void swapPicture(engine::Sprite* sprite, const std::string& imageFile) {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!sprite || !context) return;
  if (engine::Texture2D* texture = context->textureCache().addImage(imageFile))
    sprite->setTexture(texture);
}

void showWholePicture(engine::Sprite* sprite, const std::string& imageFile) {
  if (!sprite) return;
  // Going through a frame instead of a texture brings the picture's own size along.
  if (engine::RefPtr<engine::SpriteFrame> frame = engine::SpriteFrame::create(imageFile))
    sprite->setDisplayFrame(frame.get());
}

void logTouchPosition(engine::Vec2 point) {
  const std::string rule(44, '=');
  engine::log("%s", rule.c_str());
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", point.x, point.y);
  engine::log("%s", rule.c_str());
}

}  // namespace ScreenKit
