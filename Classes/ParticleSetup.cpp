/*
 * Plays celebration bursts on request. ResetParticle stores the request in the fields and
 * schedules ResetTimer, which reads those fields when it fires, so the latest values decide the
 * burst. Touches are merely recorded as a point in layer space and do not affect the bursts.
 */
#include "ParticleSetup.h"

#include "GameState.h"
#include "ScreenKit.h"
#include "audio/AudioEngine.h"
#include "scene/EngineContext.h"

namespace {

constexpr const char* kChime = "particle.mp3";
constexpr const char* kStepBurst = "eventPartical1.plist";
constexpr const char* kPhaseBurst = "PhaseCompleteParticle.plist";
constexpr int kStepBurstZ = 10000;
constexpr int kPhaseBurstZ = 9990;

}  // namespace

engine::RefPtr<ParticleSetup> ParticleSetup::create() {
  engine::RefPtr<ParticleSetup> layer(new ParticleSetup());
  if (!layer->init()) return nullptr;
  return layer;
}

bool ParticleSetup::init() {
  setTouchEnabled(true);
  return true;
}

void ParticleSetup::ResetParticle(bool phase, engine::Vec2 position, float delay) {
  phaseComplete = phase;
  burstPosition = position;
  scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer() {
  engine::AudioEngine& audio = engine::EngineContext::current()->audio();
  // The phase celebration is heard alone: voice lines and other effects stop first.
  if (phaseComplete) audio.stopAllEffects();
  audio.playEffect(kChime, false);
  engine::RefPtr<ParticleNode> burst =
      ScreenKit::makeParticle(phaseComplete ? kPhaseBurst : kStepBurst);
  // The chime has already started, so a burst that cannot be made still leaves the sound.
  if (!burst) return;
  ScreenKit::setScreenScale(burst.get());
  if (phaseComplete) {
    // The phase burst is centred and ignores burstPosition.
    burst->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    // At 9990 it is drawn behind a step burst still showing at 10000.
    addChild(burst, kPhaseBurstZ);
  } else {
    burst->setPosition(burstPosition);
    addChild(burst, kStepBurstZ);
  }
  ScreenKit::particleRestart(burst.get());
}

void ParticleSetup::recordTouch(const engine::TouchSet& touches) {
  // The first touch counts; an empty set keeps the last point.
  if (!touches.empty()) touchPoint = convertTouchToNodeSpace(touches.front());
}

void ParticleSetup::touchesBegan(const engine::TouchSet& touches) { recordTouch(touches); }
void ParticleSetup::touchesMoved(const engine::TouchSet& touches) { recordTouch(touches); }
void ParticleSetup::touchesEnded(const engine::TouchSet& touches) { recordTouch(touches); }
