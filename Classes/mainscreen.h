#pragma once

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

// The title screen: a localized title that drops in and sways, play, the music switch, the
// language button, two animated girls, sparkle and heart particles and the spoken title.
class mainscreen : public engine::Layer {
 public:
  static engine::RefPtr<mainscreen> create();
  static engine::RefPtr<engine::Scene> scene();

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

  // One row of the node table; `field` names the member the node is kept in.
  struct NodeRow;

 private:
  mainscreen() = default;
  bool init();
  void decideLanguage();
  void addNodes();
  engine::Node* addFromRow(const NodeRow& row);
  void runEntryAnimations();
  void touchPlay();
  void touchLanguage();
  void touchTitle();
  void touchSound();

  engine::Node* background = nullptr;
  engine::Node* titleSprite = nullptr;
  engine::Node* titleStars = nullptr;
  engine::Node* playButton = nullptr;
  engine::Node* soundButton = nullptr;
  engine::Node* languageButton = nullptr;
  engine::Node* girlLeft = nullptr;
  engine::Node* girlRight = nullptr;
  engine::Node* hearts = nullptr;
  engine::Node* soundNotes = nullptr;
  int titleActive = 0;
  int playActive = 0;
  int soundActive = 0;
  engine::Vec2 touchPoint;
};
