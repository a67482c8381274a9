#pragma once

#include <array>

#include "Screen.h"
#include "core/Geometry.h"

namespace engine {
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
}  // namespace engine
class HintAnimation;
class ParticleNode;
class ParticleSetup;
class SkeletonNode;

// The party table: three friends behind the table are served juice (a jug poured into three
// glasses), popcorn (ten handfuls) and four pancakes (topmost first, optionally with syrup), in
// any order and to any friend. Idle expression cycles run while nobody touches; after a long
// pause the friends turn sad. When all three are served, the closing lines and a celebration
// play and the game returns to the activity selection screen.
class KIDS_EATVIEW : public Screen<KIDS_EATVIEW> {
 public:
  static constexpr int kFriends = 3;
  static constexpr int kGlasses = 3;
  static constexpr int kPancakes = 4;
  static constexpr int kPopcornPieces = 10;

  // Timed operations, run from the scheduler by name (the touch lock's unlockTouches() ends
  // every lock).
  void RandomeEXP();
  void RandomeEXP1();
  void RandomeEXP2();
  void exp_finish();
  void exp_finish1();
  void exp_finish2();
  void sad_call();
  void sadEXP();
  void sadEXP1();
  void sadEXP2();
  void scheduleallexp();
  void checkglassctr();
  void popdownctr();
  void randaprisetion();
  void levelCMPT();
  void redirectLevelScreen();
  void eattingparticle();
  void eattingparticle1();
  void eattingparticle2();
  void eattingparticlepan();
  void eattingparticle1pan();
  void eattingparticle2pan();

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  // What the scene shows, for tests, benchmarks and the headless runner (index 0 = friend,
  // glass or pancake 1).
  // The friend's skeleton; null when its files did not load.
  engine::SkeletonAnimation* getFriend(int index) const;
  SkeletonNode* getFriendNode(int index) const { return friends[index]; }
  engine::Sprite* getJug() const { return jug; }
  engine::Sprite* getJugInHand() const { return jugInHand; }
  engine::Sprite* getGlass(int index) const { return glasses[index]; }
  engine::Sprite* getGlassShadow(int index) const { return glassShadows[index]; }
  engine::ProgressTimer* getGlassJuice(int index) const { return glassJuice[index]; }
  engine::Sprite* getJuiceStream(int index) const { return juiceStreams[index]; }
  engine::Sprite* getSnackBowl() const { return snackBowl; }
  engine::Sprite* getSnackBowlBack() const { return snackBowlBack; }
  engine::Sprite* getPopcornPiece(int index) const { return popcornPieces[index]; }
  engine::Sprite* getPopcornInHand() const { return popcornInHand; }
  engine::Sprite* getDishPancake(int index) const { return dishPancakes[index]; }
  engine::Sprite* getPancakeSyrup(int index) const { return pancakeSyrups[index]; }
  engine::Sprite* getSyrupBottle() const { return syrupBottle; }
  engine::Sprite* getSyrupDrop() const { return syrupDrop; }
  ParticleNode* getEatingParticle(int index) const { return eatingParticles[index]; }
  ParticleNode* getCakeEatingParticle(int index) const { return cakeEatingParticles[index]; }
  HintAnimation* getHintLayer(int index) const { return hintLayers[index]; }
  ParticleSetup* getParticleLayer() const { return particleLayer; }
  int getJugPours() const { return jugPours; }
  int getPopcornEaten() const { return popcornEaten; }
  int getPancakesServed() const { return pancakesServed; }
  bool isGlassFull(int index) const { return glassFull[index]; }
  bool isJugEmpty() const { return jugEmpty; }
  bool isDrinksDone() const { return drinksDone; }
  bool isPopcornDone() const { return popcornDone; }
  bool isPancakesDone() const { return pancakesDone; }
  bool isSadMode() const { return sadMode; }
  bool isExpBusy(int index) const { return expBusy[index]; }
  int getExpState(int index) const { return expState[index]; }
  bool isFinished() const { return finished; }

  std::string className() const override { return "KIDS_EATVIEW"; }

 private:
  enum class Serving { Juice, Food };
  using Op = void (KIDS_EATVIEW::*)();

  friend class Screen<KIDS_EATVIEW>;
  KIDS_EATVIEW() = default;
  bool init();
  void buildNodes();
  void buildGlassJuice();
  void setUpFriends();
  void startIdleCycle();

  // Idle expressions and reactions.
  void idleCheck(int k);
  void queueIdleSequence(int k, int state);
  void queueSad(int k);
  void queue(int k, const char* const* names, std::size_t count);
  void react(int k, Serving serving);
  void servedFriend();
  void leaveSadMode();

  // Touch begin checks T1–T7.
  void pickUpJug();
  void pickUpGlass(int k);
  void pickUpPopcorn();
  void pickUpPancake(int p);
  void pickUpSyrup();
  bool snackBowlTouched() const;
  // The topmost uneaten pancake (0-based), or -1 when all four are eaten.
  int topPancake() const;

  // Drags and their targets: the friend whose mouth the node's box meets, or -1.
  void dragTo(engine::Node* node, engine::Vec2 offset);
  int mouthMet(const engine::Node* node) const;
  void moveDrags();
  void pourInto(int k);
  void drink(int glass, int f);
  void eatPopcorn(int f);
  void eatPancake(int p, int f);
  void pourSyrup();
  void releaseDrags();
  void releaseJug();
  void releaseGlass(int k);
  void releasePopcorn();
  void releasePancake(int p);
  void releaseSyrup();
  void requestCompletionCheck(float delay);
  void closingLines();

  std::array<HintAnimation*, 3> hintLayers{};
  ParticleSetup* particleLayer = nullptr;
  engine::Sprite* background = nullptr;
  std::array<SkeletonNode*, kFriends> friends{};
  engine::Sprite* table = nullptr;
  engine::Sprite* tableShadow = nullptr;
  engine::Sprite* jugShadow = nullptr;
  engine::Sprite* jug = nullptr;
  engine::Sprite* pancakeDish = nullptr;
  std::array<engine::Sprite*, kPancakes> dishPancakes{};
  std::array<engine::Sprite*, kPancakes> pancakeSyrups{};
  engine::Sprite* syrupBottleShadow = nullptr;
  engine::Sprite* syrupBottle = nullptr;
  std::array<engine::Sprite*, kGlasses> glasses{};
  std::array<engine::Sprite*, kGlasses> glassShadows{};
  std::array<engine::ProgressTimer*, kGlasses> glassJuice{};
  engine::Sprite* snackBowl = nullptr;
  engine::Sprite* snackBowlBack = nullptr;
  engine::Sprite* snackBowlShadow = nullptr;
  std::array<engine::Sprite*, kPopcornPieces> popcornPieces{};
  engine::Sprite* popcornInHand = nullptr;
  std::array<engine::Sprite*, kGlasses> juiceStreams{};
  engine::Sprite* jugInHand = nullptr;
  engine::Sprite* syrupDrop = nullptr;
  std::array<ParticleNode*, kFriends> eatingParticles{};
  std::array<ParticleNode*, kFriends> cakeEatingParticles{};
  std::array<engine::Vec2, kGlasses> glassHomes{};
  std::array<engine::Vec2, kPancakes> pancakeHomes{};

  bool dragJug = false;
  std::array<bool, kGlasses> dragGlass{};
  bool dragPopcorn = false;
  std::array<bool, kPancakes> dragDishPancake{};
  bool dragSyrup = false;
  std::array<bool, kGlasses> glassFull{};
  int jugPours = 0;
  bool jugEmpty = false;
  bool drinksDone = false;
  int popcornEaten = 0;
  bool popcornDone = false;
  int pancakesServed = 0;
  bool pancakesDone = false;
  bool sadMode = false;
  std::array<int, kFriends> expState{};
  std::array<bool, kFriends> expBusy{};
  bool saidJugLine = false;
  bool saidPopcornLine = false;
  bool saidPancakeLine = false;
  bool saidSyrupLine = false;
  bool finished = false;  // the closing has begun: touches stay off
};
