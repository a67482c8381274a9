#pragma once

#include <array>

#include "Screen.h"
#include "core/Geometry.h"

namespace engine {
class Sprite;
}  // namespace engine
class HintAnimation;
class ParticleNode;
class ParticleSetup;

// The kitchen: popcorn baked in the oven and poured into a bowl, then pancakes (milk, flour and
// an egg mixed by the blender, fried on the stove, piled on a plate). One strict chain of steps:
// at most one item is offered at a time (it pulses); picking it up and dragging its box onto its
// target completes the step at once, letting go before sends it home. Node opacities and tags
// double as the step state. When both foods are ready the party table slides in.
class KIDS_PANVIEW : public Screen<KIDS_PANVIEW> {
 public:
  // Every sprite of the kitchen, in the order the scene creates them.
  enum SpriteId : int {
    background,
    milkBox,
    flourBox,
    egg,
    popcornPacket,
    milkBoxShadow,
    flourBoxShadow,
    eggShadow,
    popcornPacketShadow,
    bowlFront,
    bowlBack,
    popcornBowlFront,
    popcornBowlBack,
    popcornBowlShadow,
    blender,
    blenderOverlay,
    blenderShadow,
    oven,
    ovenDoor,
    ovenLight,
    pancakePlate,
    platePancakes1,
    platePancakes2,
    platePancakes3,
    platePancakes4,
    fryPan,
    stoveButton,
    panPancakes1,
    panPancakes2,
    panPancakes3,
    panPancakes4,
    clockFace,
    clockHand,
    bakedPopcorn,
    milkStream,
    flourPour,
    milkLayer2,
    milkLayer1,
    flourInBowl,
    eggLiquid,
    eggInBowl,
    batterBowl,
    batterBowlBack,
    batterInBowl,
    batterStream,
    pancakeInHand,
    popcornStream,
    popcornBowlFill,
    kSpriteCount
  };
  static constexpr int kPancakes = 4;

  // One-shot callbacks scheduled on the layer (touches come back through unlockTouches()).
  void popcorntoolCMPT();
  void FloreparticleSTART();
  void POPCORNFINALCMPT();
  void milktoolCMPT();
  void floretoolCMPT();
  void eggtoolCMPT();
  void blendertoolCMPT();
  void Brenderopacity();
  void dymbowlshow();
  void eattransition();
  void transitiontime();

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;
  void touchesCancelled(const engine::TouchSet& touches) override;

  // What the kitchen shows, for tests, benchmarks and the headless runner.
  engine::Sprite* sprite(SpriteId id) const { return sprites[id]; }
  // Pancake k (1..4) in the pan and on the plate.
  engine::Sprite* panPancake(int k) const { return sprites[panPancakes1 + k - 1]; }
  engine::Sprite* platePancake(int k) const { return sprites[platePancakes1 + k - 1]; }
  ParticleNode* fryingParticle(int k) const { return fryingParticles[k - 1]; }
  // Where pancake k is picked up from the parked pan (layer space).
  engine::Rect pancakePickRect(int k) const;
  HintAnimation* getHintLayer() const { return hintLayer; }
  ParticleSetup* getParticleLayer() const { return particleLayer; }
  bool isMilkDone() const { return milkDone; }
  bool isFlourDone() const { return flourDone; }
  bool isEggDone() const { return eggDone; }
  bool isStoveOff() const { return stoveOff; }
  bool isPanParked() const { return panParked; }
  bool isBakedPopcornOnCounter() const { return bakedPopcornOnCounter; }
  bool isPopcornPoured() const { return popcornPoured; }
  bool isPopcornDone() const { return popcornDone; }
  bool isPancakesDone() const { return pancakesDone; }
  // Whether any item is being dragged.
  bool isDragging() const;

  std::string className() const override { return "KIDS_PANVIEW"; }

 private:
  using Op = void (KIDS_PANVIEW::*)();
  struct DragRule;
  static const DragRule kDragRules[];
  static bool KIDS_PANVIEW::*const kPancakeDrags[kPancakes];

  friend class Screen<KIDS_PANVIEW>;
  KIDS_PANVIEW() = default;
  bool init();
  void buildNodes();

  // Touch framework.
  void followFinger(const DragRule& rule);
  void sendHome();

  // Steps: pick up, reach the target, released early.
  void pickPopcornPacket();
  void popcornPacketInOven();
  void popcornPacketBack();
  void openOven();
  void takeOutPopcorn();
  void bakedPopcornOnTheCounter();
  void bakedPopcornBackInOven();
  void pickPopcornToPour();
  void pourPopcorn();
  void popcornBackOnCounter();
  void pickMilk();
  void pourMilk();
  void milkBack();
  void pickFlour();
  void pourFlour();
  void flourBack();
  void pickEgg();
  void eggOverBowl();
  void eggBack();
  void crackEgg();
  void pickBlender();
  void mixBatter();
  void blenderBack();
  void pickBatterBowl();
  void pourBatter();
  void batterBowlHome();
  void stoveOn();
  void switchStoveOff();
  void pickFryPan();
  void parkFryPan();
  void fryPanBack();
  void pickPancake(int k);
  void pancakeOnPlate(int k);
  void pancakeBack(int k);
  template <int k>
  void pickPancakeK() {
    pickPancake(k);
  }
  template <int k>
  void pancakeOnPlateK() {
    pancakeOnPlate(k);
  }
  template <int k>
  void pancakeBackK() {
    pancakeBack(k);
  }

  std::array<engine::Sprite*, kSpriteCount> sprites{};  // children of the layer or their parents
  std::array<ParticleNode*, kPancakes> fryingParticles{};
  HintAnimation* hintLayer = nullptr;
  ParticleSetup* particleLayer = nullptr;

  bool dragPopcornPacket = false;
  bool dragBakedPopcorn = false;
  bool dragPopcornToBowl = false;
  bool dragMilkBox = false;
  bool dragFlourBox = false;
  bool dragEgg = false;
  bool dragBlender = false;
  bool dragBatterBowl = false;
  bool dragFryPan = false;
  bool dragPancake1 = false;
  bool dragPancake2 = false;
  bool dragPancake3 = false;
  bool dragPancake4 = false;
  bool milkDone = false;
  bool flourDone = false;
  bool eggDone = false;
  bool stoveOff = false;
  bool panParked = false;
  bool bakedPopcornOnCounter = false;
  bool popcornPoured = false;
  bool popcornDone = false;
  bool pancakesDone = false;
};
