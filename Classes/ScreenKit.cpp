#include "ScreenKit.h"

#include "actions/DelayTime.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"

namespace ScreenKit {

namespace {

// TODO(particles): stand-in until engine/particles brings its particle node; it keeps the
// file and the running state the screens switch, and draws nothing.
class ParticleStandIn : public engine::Node {
 public:
  static engine::RefPtr<ParticleStandIn> create(const std::string& file) {
    engine::RefPtr<ParticleStandIn> node(new ParticleStandIn);
    node->file = file;
    return node;
  }
  std::string className() const override { return "ParticleSystem"; }

  std::string file;
  bool active = true;
  int restarts = 0;
};

// TODO(skeleton): stand-in until engine/skeleton brings its skeleton node.
class SkeletonStandIn : public engine::Node {
 public:
  static engine::RefPtr<SkeletonStandIn> create() {
    return engine::RefPtr<SkeletonStandIn>(new SkeletonStandIn);
  }
  std::string className() const override { return "SkeletonAnimation"; }

  std::string json;
  std::string atlas;
  std::string animation;
  bool loop = false;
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
  return ParticleStandIn::create(plistFile);
}

void particleStop(engine::Node* particle) {
  if (auto* p = dynamic_cast<ParticleStandIn*>(particle)) p->active = false;
}

void particleRestart(engine::Node* particle) {
  if (auto* p = dynamic_cast<ParticleStandIn*>(particle)) {
    p->active = true;
    ++p->restarts;
  }
}

bool particleIsActive(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleStandIn*>(particle);
  return p && p->active;
}

int particleRestarts(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleStandIn*>(particle);
  return p ? p->restarts : 0;
}

const std::string& particleFile(const engine::Node* particle) {
  auto* p = dynamic_cast<const ParticleStandIn*>(particle);
  return p ? p->file : emptyText();
}

engine::RefPtr<engine::Node> makeSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                          const std::string& animation, bool loop) {
  auto node = SkeletonStandIn::create();
  node->json = jsonFile;
  node->atlas = atlasFile;
  node->animation = animation;
  node->loop = loop;
  return node;
}

const std::string& skeletonAnimation(const engine::Node* skeleton) {
  auto* s = dynamic_cast<const SkeletonStandIn*>(skeleton);
  return s ? s->animation : emptyText();
}

}  // namespace ScreenKit
