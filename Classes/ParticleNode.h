#pragma once

#include <string>

#include "core/Ref.h"
#include "scene/Node.h"

namespace engine {
class ParticleSystem;
}

// The screens' particle node: holds the engine's particle system as its only child (when the
// file loaded) and remembers the file and how often it was restarted. A missing or bad file
// leaves an empty holder, so a screen never has to null-check.
class ParticleNode : public engine::Node {
 public:
  static engine::RefPtr<ParticleNode> create(const std::string& plistFile);

  void stop();
  // Restarts once per call (also a stopped one) and counts the restarts.
  void restart();
  bool isActive() const;
  int restarts() const { return restartCount; }
  const std::string& file() const { return plistFile; }
  // The engine's particle system; null when the file did not load.
  engine::ParticleSystem* particles() const { return system; }

  std::string className() const override { return "ParticleSystem"; }

 private:
  ParticleNode() = default;

  std::string plistFile;
  engine::ParticleSystem* system = nullptr;  // owned as the child
  int restartCount = 0;
};
