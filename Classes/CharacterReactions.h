#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Node.h"

namespace engine {
class Layer;
class Sprite;
class Touch;
}  // namespace engine
class SettingPanel;

// The girl of makeup and dress-up reacting to the player: her eye balls follow the finger and
// glance around when nobody touches her, every item put on gets particles, a sparkle and (at most
// once in 4 s) a praise line, a category prompt is spoken at most once in 2 s, and once every
// category was used she announces she is ready and opens the settings panel with its home button
// pulsing. Each activity layer owns one, gives it its table of differences and keeps the screen's
// method names as one-line forwards; the timed parts run as the layer's own member operations.
class CharacterReactions {
 public:
  static constexpr int kMaxCategories = 8;

  // Where the burst of an item of one category goes (layer design units) and its scale as a
  // factor of the base scale; 0 keeps the scale the particle was made with.
  struct Spot {
    engine::Vec2 first;
    float firstScale;
    bool twin;  // a second burst on the other side of the face
    engine::Vec2 second;
    float secondScale;
  };

  // What differs between the two screens.
  struct Table {
    float eyeFactor;           // eye offset per design unit of finger distance from (512, 434)
    bool followInLayerSpace;   // touch moves and ends converted into the layer's space, else GL
    bool particleScreenScale;  // bursts made with scale x POSX, y POSY
    std::span<const char* const> praiseLines;
    std::span<const Spot> spots;  // one per category, in category order
    bool* levelFlag;              // the activity's pair of settings-panel flags
    bool* resetFlag;
    const char* finishLine;
  };

  // The layer's member operations that the reactions schedule.
  struct Operations {
    engine::NodeCallback glance;      // randomEyeExpration
    engine::NodeCallback sparkle;     // random_sparkle
    engine::NodeCallback praiseDone;  // is_vocal
    engine::NodeCallback promptDone;  // is_pop
  };

  static constexpr float kGlanceSeconds = 8.0f;
  static constexpr float kPraiseSeconds = 4.0f;
  static constexpr float kPromptSeconds = 2.0f;
  static constexpr float kSparkleDelay = 0.1f;
  static constexpr int kBurstZ = 500;

  explicit CharacterReactions(const Table& table);

  // Binds the layer that owns the reactions, its operations, eye balls and settings panel; the
  // eyes' current positions become their homes.
  template <class L>
  void attach(L* layer, engine::Sprite* left, engine::Sprite* right, SettingPanel* panel) {
    attachTo(layer,
             {static_cast<engine::NodeCallback>(&L::randomEyeExpration),
              static_cast<engine::NodeCallback>(&L::random_sparkle),
              static_cast<engine::NodeCallback>(&L::is_vocal),
              static_cast<engine::NodeCallback>(&L::is_pop)},
             left, right, panel);
  }
  // The glance every 8 s from now.
  void startGlances();

  // touchPoint from a touch: converted into the layer's space when it begins; when it moves or
  // ends, as the table says.
  void trackTouch(const engine::Touch* touch, bool began);
  engine::Vec2 getTouchPoint() const { return touchPoint; }

  void followFinger();  // DoEyeRotation
  void eyesHome();      // StopEyeRotation
  void glance();        // randomEyeExpration
  void praise();        // random_vocal
  void sparkle();       // random_sparkle
  // partical: bursts at the spot of `category` (0-based; -1: no panel shown, the burst stays at
  // the origin), a sparkle 0.1 s later and a praise line unless one started in the last 4 s.
  void react(int category);
  void praiseDone() { praiseBusy = 0; }  // is_vocal
  void promptDone() { promptBusy = 0; }  // is_pop
  // "TAP.mp3", then the category's prompt unless one started in the last 2 s.
  void prompt(const char* line);
  void markUsed(int category);
  // settingbtnopen: once every category is used, the finish line and the settings panel, once.
  void watchFinish();
  // Bursts whose emission and particles are over leave the layer.
  void removeFinishedBursts();

  bool isUsed(int category) const { return categoryUsed.at(std::size_t(category)); }
  bool isFinishOpened() const { return finishOpened; }
  int getPraiseBusy() const { return praiseBusy; }
  int getPromptBusy() const { return promptBusy; }
  int getPraiseIndex() const { return praiseIndex; }
  int getSparkleIndex() const { return sparkleIndex; }
  engine::Node* getCompleteParticle() const { return completeParticle; }
  engine::Vec2 getEyeLeftHome() const { return eyeLeftHome; }
  engine::Vec2 getEyeRightHome() const { return eyeRightHome; }
  std::size_t burstCount() const { return bursts.size(); }

 private:
  void attachTo(engine::Layer* layer, const Operations& operations, engine::Sprite* left,
                engine::Sprite* right, SettingPanel* panel);
  engine::RefPtr<engine::Node> addBurst(engine::Vec2 position, float scale);
  int categoryCount() const { return int(table.spots.size()); }

  const Table& table;
  engine::Layer* owner = nullptr;
  Operations ops{};
  engine::Sprite* eyeLeft = nullptr;
  engine::Sprite* eyeRight = nullptr;
  engine::Vec2 eyeLeftHome;
  engine::Vec2 eyeRightHome;
  engine::Vec2 touchPoint;
  int praiseBusy = 0;
  int promptBusy = 0;
  int praiseIndex = 0;
  int sparkleIndex = 0;
  engine::Node* completeParticle = nullptr;
  std::array<bool, kMaxCategories> categoryUsed{};
  bool finishOpened = false;
  SettingPanel* settingPanel = nullptr;
  std::vector<engine::Node*> bursts;  // children of the layer, removed once finished
};
