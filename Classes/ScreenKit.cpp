#include "ScreenKit.h"

#include <cstdio>

#include "actions/DelayTime.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/Log.h"
#include "particles/ParticleSystem.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

namespace ScreenKit {

namespace {

// The screens' particle node: holds the engine's particle system as its only child (when the
// file loaded) and remembers the file and how often it was restarted. A missing or bad file
// leaves an empty holder, so a screen never has to null-check.
class ParticleHolder : public engine::Node {
 public:
  static engine::RefPtr<ParticleHolder> create(const std::string& file) {
    engine::RefPtr<ParticleHolder> node(new ParticleHolder);
    node->file = file;
    if (auto system = engine::ParticleSystem::create(file)) {
      system->setPosition(0, 0);
      node->addChild(system);
      node->system = system.get();
    }
    return node;
  }
  std::string className() const override { return "ParticleSystem"; }

  std::string file;
  engine::ParticleSystem* system = nullptr;  // owned as the child
  int restarts = 0;
};

// The screens' skeleton node: the engine's skeleton as its only child, and the animation it was
// started with.
class SkeletonHolder : public engine::Node {
 public:
  static engine::RefPtr<SkeletonHolder> create(const std::string& json, const std::string& atlas,
                                               const std::string& animation, bool loop) {
    engine::RefPtr<SkeletonHolder> node(new SkeletonHolder);
    node->animation = animation;
    if (auto skeleton = engine::SkeletonAnimation::createWithFile(json, atlas, 1.0f)) {
      skeleton->setToSetupPose();
      skeleton->setAnimation(0, animation, loop);
      node->addChild(skeleton);
    }
    return node;
  }
  std::string className() const override { return "SkeletonAnimation"; }

  std::string animation;
};

const std::string& emptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

void setScreenScale(engine::Node* node, float factor) {
  node->setScale(factor * POSX(), factor * POSY());
}

void setBaseScale(engine::Node* node, float factor) { node->setScale(factor * baseScale()); }

engine::RefPtr<engine::ActionInterval> pulseAction(float factor, float seconds, float delay) {
  const float base = baseScale();
  return pulseAction({factor * base, factor * base}, {base, base}, seconds, delay);
}

engine::RefPtr<engine::ActionInterval> pulseAction(engine::Vec2 peak, engine::Vec2 rest,
                                                   float seconds, float delay) {
  auto up = engine::ScaleTo::create(seconds, peak.x, peak.y);
  auto down = engine::ScaleTo::create(seconds, rest.x, rest.y);
  if (delay <= 0.0f) return engine::Sequence::create(up, down);
  return engine::Sequence::create(engine::DelayTime::create(delay), up, down);
}

engine::Action* pulse(engine::Node* node, float factor, float seconds, float delay) {
  return node->runAction(pulseAction(factor, seconds, delay));
}

bool hits(const engine::Node* node, engine::Vec2 pointInParent) {
  if (!node) return false;
  const engine::Rect box = node->boundingBox();
  if (box.size.width <= 0.0f || box.size.height <= 0.0f) return false;
  return box.containsPoint(pointInParent);
}

engine::RefPtr<engine::Node> makeParticle(const std::string& plistFile) {
  return ParticleHolder::create(plistFile);
}

void particleStop(engine::Node* particle) {
  auto* p = dynamic_cast<ParticleHolder*>(particle);
  if (p && p->system) p->system->stopSystem();
}

void particleRestart(engine::Node* particle) {
  auto* p = dynamic_cast<ParticleHolder*>(particle);
  if (!p) return;
  ++p->restarts;
  if (p->system) p->system->resetSystem();
}

bool particleIsActive(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleHolder*>(particle);
  return p && p->system && p->system->isActive();
}

int particleRestarts(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleHolder*>(particle);
  return p ? p->restarts : 0;
}

const std::string& particleFile(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleHolder*>(particle);
  return p ? p->file : emptyText();
}

bool particleIsFinished(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleHolder*>(particle);
  return !p || !p->system || p->system->isFinished();
}

engine::RefPtr<engine::Node> makeSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                          const std::string& animation, bool loop) {
  return SkeletonHolder::create(jsonFile, atlasFile, animation, loop);
}

const std::string& skeletonAnimation(const engine::Node* skeleton) {
  auto* s = dynamic_cast<const SkeletonHolder*>(skeleton);
  return s ? s->animation : emptyText();
}

void swapPicture(engine::Sprite* sprite, const std::string& imageFile) {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!sprite || !context) return;
  if (engine::Texture2D* texture = context->textureCache().addImage(imageFile))
    sprite->setTexture(texture);
}

std::string numbered(const char* pattern, int number) {
  char name[128];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}

void logTouchPosition(engine::Vec2 point) {
  const std::string rule(44, '=');
  engine::log("%s", rule.c_str());
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", point.x, point.y);
  engine::log("%s", rule.c_str());
}

}  // namespace ScreenKit
