#pragma once

#include <array>
#include <cstdint>

#include "Screen.h"
#include "core/Geometry.h"
#include "scene/Layer.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine
class ParticleSetup;
class SettingPanel;

// The water shooting game: candies glide from right to left along three shelves and every tap
// turns the pipe toward its target and sprays. A hit scores 5 points; 100 points before the
// clock runs out (22 s from the start) wins. A result popup, a celebration and the way back to
// the activity selection screen follow.
class Phase1_WaterShooting : public Screen<Phase1_WaterShooting> {
 public:
  static constexpr int kCandyCount = 60;
  static constexpr int kBackgroundCount = 8;

  // The end of the touch lock, under this screen's name.
  void touchOn();
  // Timed operations, run from the scheduler.
  void candyMoveTop();
  void candyMoveMiddle();
  void candyMoveBottom();
  void candyMoveTopDelay();
  void candyMoveMiddleDelay();
  void candyMoveBottomDelay();
  void zoomInOut();
  void clockVibration();
  // One clock tick sound: "TIMER.mp3" for 3.23 s.
  void stopClockSound();
  void stopWaterSound();
  void setAudio();
  void setSFX();
  void appecirationSet();
  void appecirationStop();
  void levelTimer();
  void levelComplete();
  void redirectLevelScreen();

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;
  void keyBackClicked() override;

  // What the game shows, for tests and the headless runner.
  engine::Sprite* getCandy(int index) const;
  engine::Sprite* getBackground(int index) const;
  engine::Sprite* getPipe() const { return pipe; }
  engine::Sprite* getStand() const { return stand; }
  engine::Sprite* getWaterSpray() const { return waterSpray; }
  engine::Sprite* getClock() const { return clock; }
  engine::Sprite* getClockHand() const { return clockHand; }
  engine::ProgressTimer* getClockGreenPart() const { return clockGreenPart; }
  engine::ProgressTimer* getProgressBar() const { return progressBar; }
  engine::Layer* getResultPopup() const { return resultPopup; }
  engine::Sprite* getResultText() const { return resultText; }
  engine::Sprite* getResultCloseButton() const { return resultCloseButton; }
  engine::Layer* getHintPopup() const { return hintPopup; }
  engine::Sprite* getHintCloseButton() const { return hintCloseButton; }
  ParticleSetup* getParticles() const { return particles; }
  unsigned getScore() const { return score; }
  unsigned getPraiseCount() const { return praiseCount; }
  bool isPlayStarted() const { return playStarted; }
  bool isGameOver() const { return gameOver; }

  std::string className() const override { return "Phase1_WaterShooting"; }

 private:
  friend class Screen<Phase1_WaterShooting>;
  // One shelf: its next-candy counter, the last index it may send, its y, its delay operation.
  struct CandyRow {
    unsigned Phase1_WaterShooting::*next;
    unsigned limit;
    float y;
    void (Phase1_WaterShooting::*delayOp)();
    void (Phase1_WaterShooting::*moveOp)();
  };
  static const CandyRow kRows[3];

  Phase1_WaterShooting() = default;
  bool init();
  void buildScenery();
  void buildProgressBar();
  void buildCandies();
  int nextCandyImage();
  void buildMachineAndClock();
  void buildClockGreenPart();
  void buildPopups();

  void startGame();
  void scheduleGame();
  void sendCandy(const CandyRow& row);
  void scheduleRowDelay(const CandyRow& row);
  void shoot();
  engine::Sprite* candyUnderTouch() const;
  bool inSideArea() const;
  void hitCandy(engine::Sprite* candy);
  void addScore();
  void aimAndSpray(engine::Vec2 target);
  void won();
  void endGame(const char* resultPicture);
  void showResult(const char* resultPicture);
  void closeResult();
  void leaveToLevelScreen();
  bool popupButtonHit(engine::Layer* popup, engine::Sprite* button) const;

  std::array<engine::Sprite*, kBackgroundCount> backgrounds{};
  std::array<engine::Vec2, kBackgroundCount> backgroundPositions{};
  ParticleSetup* particles = nullptr;
  unsigned topNext = 0;
  unsigned middleNext = 0;
  unsigned bottomNext = 0;
  std::int32_t previousCandyImage = 0;
  std::int32_t candyImage = 0;
  engine::Sprite* progressFrame = nullptr;
  engine::ProgressTimer* progressBar = nullptr;
  unsigned score = 0;
  std::array<engine::Sprite*, kCandyCount> candies{};
  engine::Sprite* pipe = nullptr;
  engine::Sprite* stand = nullptr;
  engine::Sprite* standShadow = nullptr;
  engine::Sprite* waterSpray = nullptr;
  engine::Sprite* clock = nullptr;
  engine::Sprite* clockRedPart = nullptr;
  engine::Sprite* clockHand = nullptr;
  engine::ProgressTimer* clockGreenPart = nullptr;
  engine::Layer* resultPopup = nullptr;
  engine::Sprite* resultShade = nullptr;
  engine::Sprite* resultFrame = nullptr;
  engine::Sprite* resultText = nullptr;
  engine::Sprite* resultCloseButton = nullptr;
  engine::Layer* hintPopup = nullptr;
  engine::Sprite* hintShade = nullptr;
  engine::Sprite* hintPicture = nullptr;
  engine::Sprite* hintCloseButton = nullptr;
  std::int32_t resultKind = 0;
  unsigned voiceLine = 0;
  unsigned voiceEffectId = 0;
  unsigned waterEffectId = 0;
  unsigned praiseCount = 0;
  unsigned praiseAllowed = 0;
  bool gameOver = false;
  bool playStarted = false;
};
