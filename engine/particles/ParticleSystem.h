#pragma once

#include <string>

#include "core/Texture2D.h"
#include "particles/ParticleEmitter.h"
#include "scene/Node.h"

namespace engine {

// A particle emitter in the scene: reads a particle definition file, runs every frame while in
// the running scene and draws its particles. Particles are free by default: once emitted they
// stay where they were born when the node moves. The node stays when emission has ended.
class ParticleSystem : public Node {
 public:
  // Null and one log line when the file is missing or malformed. The picture comes from
  // `textureFileName` (next to the file) or else from the embedded image; without either the
  // system runs but draws nothing (one log line).
  static RefPtr<ParticleSystem> create(const std::string& plistFile);
  // From a definition already in memory; `texture` may be null.
  static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config, Texture2D* texture);

  // Removes every particle and emits from the beginning.
  void startSystem() { emitter_.start(); }
  void resetSystem() { emitter_.reset(); }
  // Ends emission; living particles finish their lives.
  void stopSystem() { emitter_.stop(); }
  bool isActive() const { return emitter_.isActive(); }
  // Inactive with no particle left.
  bool isFinished() const { return emitter_.isFinished(); }
  std::size_t getParticleCount() const { return emitter_.particles().size(); }

  void setPositionType(ParticleEmitter::Positioning p) { emitter_.setPositioning(p); }
  ParticleEmitter::Positioning getPositionType() const { return emitter_.positioning(); }
  Texture2D* getTexture() const { return texture_.get(); }
  void setTexture(Texture2D* texture) { texture_ = texture; }
  const ParticleEmitter& emitter() const { return emitter_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(Canvas& canvas, const AffineTransform& worldTransform) override;
  std::string className() const override { return "ParticleSystem"; }

 protected:
  ParticleSystem(const ParticleConfig& config, Texture2D* texture);

 private:
  ParticleEmitter emitter_;
  RefPtr<Texture2D> texture_;
};

}  // namespace engine
