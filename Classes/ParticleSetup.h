#pragma once

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"

// Transparent layer an activity adds on top of its scene for celebration bursts: a small burst
// with a chime where a step was done, or a full-screen burst when a whole phase is complete.
// One request is pending at a time; a new request before it fires changes what plays, not when.
class ParticleSetup : public engine::Layer {
 public:
  static engine::RefPtr<ParticleSetup> create();

  // Plays a burst `delay` seconds from now: the phase burst when `phase`, else a step
  // burst at `position` (layer space). A pending request keeps its time.
  void ResetParticle(bool phase, engine::Vec2 position, float delay);
  // Plays the pending burst.
  void ResetTimer();
  void CallConclusion() {}

  bool isPhaseComplete() const { return phaseComplete; }
  engine::Vec2 getBurstPosition() const { return burstPosition; }
  engine::Vec2 getTouchPoint() const { return touchPoint; }

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  std::string className() const override { return "ParticleSetup"; }

 private:
  ParticleSetup() = default;
  bool init();
  void recordTouch(const engine::TouchSet& touches);

  bool phaseComplete = false;
  engine::Vec2 burstPosition;
  engine::Vec2 touchPoint;
};
