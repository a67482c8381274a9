#pragma once

#include <string>
#include <vector>

#include "ParticleNode.h"
#include "Screen.h"
#include "SkeletonNode.h"
#include "scene/Sprite.h"

// The title screen: a localized title that drops in and sways, play, the music switch, the
// language button, two animated girls, sparkle and heart particles and the spoken title.
class mainscreen : public Screen<mainscreen> {
 public:
  // Timed operations.
  void Button_Effects();
  void particle_active();
  void heatParticalReset();
  void title_active();
  void active();
  void sound_active();
  void next_action();
  // The music switch.
  void sound_action();

  void touchesBegan(const engine::TouchSet& touches) override;
  void keyBackClicked() override;

  engine::Node* getBackground() const { return background; }
  engine::Node* getTitleSprite() const { return titleSprite; }
  engine::Node* getTitleStars() const { return titleStars; }
  engine::Node* getPlayButton() const { return playButton; }
  engine::Node* getSoundButton() const { return soundButton; }
  engine::Node* getLanguageButton() const { return languageButton; }
  engine::Node* getGirlLeft() const { return girlLeft; }
  engine::Node* getGirlRight() const { return girlRight; }
  engine::Node* getHearts() const { return hearts; }
  engine::Node* getSoundNotes() const { return soundNotes; }
  int getTitleActive() const { return titleActive; }
  int getPlayActive() const { return playActive; }
  int getSoundActive() const { return soundActive; }

  std::string className() const override { return "mainscreen"; }

  // The pictures its nodes show but the language's title, which the screen before it decodes
  // ahead (as the nodes will name them).
  static std::vector<std::string> pictureFiles();

 private:
  struct Rows;
  static Rows rows();
  friend class Screen<mainscreen>;
  mainscreen() = default;
  bool init();
  void decideLanguage();
  void addNodes();
  void runEntryAnimations();
  void touchPlay();
  void touchLanguage();
  void touchTitle();
  void touchSound();

  engine::Sprite* background = nullptr;
  engine::Sprite* titleSprite = nullptr;
  ParticleNode* titleStars = nullptr;
  engine::Sprite* playButton = nullptr;
  engine::Sprite* soundButton = nullptr;
  engine::Sprite* languageButton = nullptr;
  SkeletonNode* girlLeft = nullptr;
  SkeletonNode* girlRight = nullptr;
  ParticleNode* hearts = nullptr;
  ParticleNode* soundNotes = nullptr;
  // Per-button cool-downs (1: the button reacts); the other buttons stay live meanwhile, so
  // these are not the layer's touch lock.
  int titleActive = 0;
  int playActive = 0;
  int soundActive = 0;
};
