/*
 * Wraps an engine particle system so that the node exists even when its file did not load: stop
 * then does nothing, isActive is false, and restart still counts.
 */
#include "ParticleNode.h"

#include "particles/ParticleSystem.h"

engine::RefPtr<ParticleNode> ParticleNode::create(const std::string& plistFile) {
  engine::RefPtr<ParticleNode> node(new ParticleNode);
  node->plistFile = plistFile;
  if (auto system = engine::ParticleSystem::create(plistFile)) {
    system->setPosition(0, 0);
    node->addChild(system);
    node->system = system.get();
  }
  return node;
}

void ParticleNode::stop() {
  if (system) system->stopSystem();
}

void ParticleNode::restart() {
  ++restartCount;
  if (system) system->resetSystem();
}

bool ParticleNode::isActive() const { return system && system->isActive(); }
