/*
 * Wraps an engine skeleton in a holder node that create() returns even when the skeleton fails to
 * load. The later animation calls forward through a raw pointer to the child and do nothing when
 * it is null, so screens need no check of their own.
 */
#include "SkeletonNode.h"

#include "skeleton/SkeletonAnimation.h"

engine::RefPtr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile,
                                                  const std::string& atlasFile,
                                                  const std::string& animation, bool loop) {
  engine::RefPtr<SkeletonNode> node(new SkeletonNode);
  node->startAnimation = animation;
  if (auto skeleton = engine::SkeletonAnimation::createWithFile(jsonFile, atlasFile, 1.0f)) {
    skeleton->setToSetupPose();
    // No animation named: the skeleton stays in its setup pose until the screen queues one.
    if (!animation.empty()) skeleton->setAnimation(0, animation, loop);
    node->addChild(skeleton);
    // Borrowed pointer: the child list keeps the skeleton alive, so removing that child would
    // leave this dangling.
    node->animated = skeleton.get();
  }
  return node;
}

void SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  if (animated) animated->setAnimation(track, name, loop);
}

void SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  if (animated) animated->addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTrack(int track) {
  if (animated) animated->clearTrack(track);
}

void SkeletonNode::setTimeScale(float scale) {
  if (animated) animated->setTimeScale(scale);
}
