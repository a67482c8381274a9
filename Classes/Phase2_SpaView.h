#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine
class PageScrollLayer;
class ParticleNode;
class SettingPanel;

// The face spa: a girl's face above a strip of five tool pages turned with arrows. Picking a
// tool up and rubbing it over the face changes the overlays on the face, counts progress and
// completes eight steps (soap, towel wiping, foam washed, gel washed, cucumbers washed off,
// steam, pimples, marks). The girl blinks, follows the finger with her eyes, closes them while
// soaped and praises the player; after the last step a celebration plays and the settings panel
// opens with its menu button pulsing. Everything works in the layer's own space, which is
// squeezed horizontally by ScaleingRatio.
class Phase2_SpaView : public engine::Layer {
 public:
  static constexpr int kPageCount = 5;
  static constexpr int kStepCount = 8;
  static constexpr int kDropCount = 7;
  static constexpr int kPimpleCount = 7;
  static constexpr int kToolCount = 16;

  // Items on the tool pages.
  enum Item {
    Bottle,
    Soap,
    Towel1,
    Shower1,
    CreamJar2,
    GelApplier,
    Towel2,
    Shower2,
    Steam,
    PimpleRemover,
    CukePlate,
    Cuke1,
    Cuke2,
    Towel4,
    Shower4,
    CreamJar5,
    MarksApplier,
    kItemCount
  };
  // Steps, 0-based index into stepDone.
  enum Step { SoapStep, TowelStep, FoamStep, GelStep, CukeStep, SteamStep, PimpleStep, MarksStep };
  // Sounds guarded by a playing flag and stopped by a scheduled operation.
  enum SoundSlot { SoapSound, ShowerSound, SteamSound, CreamSound, TowelSound, kSoundSlotCount };
  // Wet-drop counters: the drops the page 1 and 4 showers wetted, and those of page 2.
  enum DropGroup { DropsPages14, DropsPage2, kDropGroupCount };

  // Null when the layer cannot be built.
  static engine::RefPtr<Phase2_SpaView> create();
  static engine::RefPtr<engine::Scene> scene();

  // Timed operations, run from the scheduler.
  void EyeBlink();
  void DoEyeRotation();
  void StopEyeRotation();
  void appration_randomvocal();
  void tool_completparticle();
  // Paints the snapshot of the face into the gel canvas over opaque black.
  void reset();
  void method_move_to_level_screen();
  void stop_soapsound();
  void stop_sowersound();
  void stop_steamsound();
  void stop_creamsound();
  void tool_towelsound();
  void set_Cuke();

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;
  void touchesCancelled(const engine::TouchSet& touches) override;
  void keyBackClicked() override;
  void onExit() override;

  // What the spa shows, for tests, benchmarks and the headless runner.
  engine::Sprite* getItem(Item item) const { return items[item]; }
  // The sprite that follows the finger for tool 1..16 (the soap item itself for the soap; null
  // for the bottle and the jars).
  engine::Sprite* getInHand(int tool) const;
  engine::Sprite* getBackground() const { return background; }
  engine::Sprite* getFace() const { return face; }
  engine::Sprite* getEyeLid(int i) const { return eyeLids[i]; }
  engine::Sprite* getEyeBall(int i) const { return eyeBalls[i]; }
  engine::Vec2 getEyeBallHome(int i) const { return eyeBallHome[i]; }
  engine::Sprite* getMarks() const { return marks; }
  engine::Sprite* getPimple(int i) const { return pimples[i]; }
  engine::Sprite* getPimpleMarker(int i) const { return pimpleMarkers[i]; }
  engine::Sprite* getDirtyMask() const { return dirtyMask; }
  engine::Sprite* getSoapMask() const { return soapMask; }
  engine::Sprite* getCreamMask() const { return creamMask; }
  engine::Sprite* getWaterDrop(int i) const { return waterDrops[i]; }
  engine::Sprite* getWaterHitBox() const { return waterHitBox; }
  engine::Sprite* getGelBrush() const { return gelBrush; }
  engine::RenderTexture* getGelCanvas() const { return gelCanvas; }
  engine::Node* getShowerSpray() const { return showerSpray; }
  engine::Node* getSteamSmoke() const { return steamSmoke; }
  ParticleNode* getPimpleBurst() const { return pimpleBurst; }
  engine::Layer* getPageLayer(int page) const { return pageLayers[page - 1]; }
  PageScrollLayer* getPageScroll() const { return pageScroll; }
  SettingPanel* getSettingPanel() const { return settingPanel; }
  engine::Sprite* getNextButton() const { return nextButton; }
  engine::Sprite* getPrevButton() const { return prevButton; }
  int getToolId() const { return toolId; }
  bool isStepDone(Step step) const { return stepDone[step] == 1; }
  bool isSpaFinished() const { return spaFinished == 1; }
  bool isSoapApplied() const { return soapApplied == 1; }
  bool isGelStarted() const { return gelStarted == 1; }
  bool isGelApplied() const { return gelApplied == 1; }
  bool isDropWet(int i) const { return dropWet[i] == 1; }
  int getWetDrops(DropGroup group) const { return wetDrops[group]; }
  int getSoapRubs() const { return soapRubs; }
  int getFoamWashMoves() const { return foamWashMoves; }
  int getGelWashMoves() const { return gelWashMoves; }
  int getSteamMoves() const { return steamMoves; }
  int getMarksRubs() const { return marksRubs; }
  int getPimplesRemoved() const { return pimplesRemoved; }
  int getCukesOnEyes() const { return cukesOnEyes; }
  bool isCukeOnPlate(int i) const { return cukeBackOnPlate[i] == 1; }
  bool isSoundPlaying(SoundSlot slot) const { return soundPlaying[slot] == 1; }
  int getPraiseChoice() const { return praiseChoice; }
  engine::Vec2 getTouchPoint() const { return touchPoint; }

  std::string className() const override { return "Phase2_SpaView"; }

 private:
  struct PickRule;
  struct MoveRule;
  struct ReleaseRow;
  static const PickRule kPickRules[];
  static const MoveRule kMoveRules[];
  static const ReleaseRow kReleaseRows[];

  Phase2_SpaView() = default;
  bool init();
  void resetSharedState();
  void buildFace();
  void buildDrops();
  void buildParticles();
  std::vector<engine::RefPtr<engine::Node>> buildPages();
  void buildInHandSprites();
  void buildPimpleMarkers();
  void buildGelTools();
  void buildPageScroll(const std::vector<engine::RefPtr<engine::Node>>& pages);
  void buildPanelAndArrows();

  // Touch stages.
  bool pressArrows();
  void resetPage();
  void chooseEyes(engine::Vec2 point);
  bool pickTool(engine::Vec2 point);
  bool rulePasses(const PickRule& rule, engine::Vec2 point) const;
  void pickUp(const PickRule& rule, engine::Vec2 point);
  void moveTool(engine::Vec2 point);
  void releaseTool();
  void finishTouch();
  void checkCompletion();

  // Pick-up extras.
  void pickBottle(engine::Vec2 point);
  void pickCreamJar2(engine::Vec2 point);
  void pickCreamJar5(engine::Vec2 point);
  void pickSoap(engine::Vec2 point);
  void pickGelApplier(engine::Vec2 point);
  void pickSteam(engine::Vec2 point);
  void pickPimpleRemover(engine::Vec2 point);
  void pickCuke1(engine::Vec2 point);
  void pickCuke2(engine::Vec2 point);
  void pickCuke(int cuke);

  // Moves by tool.
  void moveSoap(engine::Vec2 point);
  void moveTowel(engine::Vec2 point);
  void moveShower(engine::Vec2 point);
  void moveGelApplier(engine::Vec2 point);
  void moveSteam(engine::Vec2 point);
  void movePimpleRemover(engine::Vec2 point);
  void moveCuke(engine::Vec2 point);
  void moveMarksApplier(engine::Vec2 point);
  void washFoam();
  void washGel();
  void washCukes();
  void paintGel(engine::Vec2 point);
  void placeCuke(int cuke, int eye);

  // Release extras.
  void releaseSoap();
  void releaseTowel();
  void releaseShower();
  void releaseSteam();
  void releasePimpleRemover();

  // Shared per-step operations.
  void celebrate();
  void praiseSoon(float particleDelay);
  void playIntroOnce(int guard, const char* file, float seconds);
  void playGuarded(SoundSlot slot, const char* file, bool loop);
  void stopSound(SoundSlot slot);
  void click();
  void dimTowels();
  void setTowelOpacity(int tool, std::uint8_t opacity);
  void hideAllDrops();
  int countWet(DropGroup group) const;
  bool cukeOnAnEye(int cuke) const;
  void closeEyes();
  void openEyes();
  void scheduleBlink();
  void leave();

  // Geometry in the layer's own space.
  engine::Vec2 layerPoint(const engine::Touch* touch) const;
  engine::Vec2 toParentOf(const engine::Node* node, engine::Vec2 layerPoint) const;
  engine::Rect boxInLayer(const engine::Node* node) const;
  bool touching(const engine::Node* a, const engine::Node* b) const;
  bool pointOnItem(Item item, engine::Vec2 layerPoint) const;
  void placeAt(engine::Node* node, engine::Vec2 layerPoint);
  engine::Touch* trackedTouch(const engine::TouchSet& touches) const;

  // Nodes (children of the layer, of the holder or of the page layers).
  engine::Sprite* background = nullptr;
  engine::Sprite* body = nullptr;
  engine::Sprite* face = nullptr;
  engine::Sprite* hair = nullptr;
  std::array<engine::Sprite*, 2> eyeWhites{};
  engine::Layer* eyeBallHolder = nullptr;
  std::array<engine::Sprite*, 2> eyeBalls{};
  std::array<engine::Sprite*, 2> eyeSkins{};
  std::array<engine::Sprite*, 2> eyeLids{};
  engine::Sprite* marks = nullptr;
  std::array<engine::Sprite*, kPimpleCount> pimples{};
  engine::Sprite* toolPanel = nullptr;
  engine::Sprite* dirtyMask = nullptr;
  engine::Sprite* soapMask = nullptr;
  engine::Sprite* creamMask = nullptr;
  std::array<engine::Sprite*, kDropCount> waterDrops{};
  engine::Node* showerSpray = nullptr;
  engine::Node* steamSmoke = nullptr;
  std::array<engine::Layer*, kPageCount> pageLayers{};
  std::array<engine::Sprite*, kItemCount> items{};
  std::array<engine::Sprite*, kToolCount + 1> toolUse{};  // by tool id
  std::array<engine::Sprite*, kPimpleCount> pimpleMarkers{};
  engine::Sprite* waterHitBox = nullptr;
  engine::Sprite* gelBrush = nullptr;
  engine::RenderTexture* gelCanvas = nullptr;
  PageScrollLayer* pageScroll = nullptr;
  ParticleNode* pimpleBurst = nullptr;
  SettingPanel* settingPanel = nullptr;
  engine::Sprite* nextButton = nullptr;
  engine::Sprite* prevButton = nullptr;

  // Touch.
  engine::Vec2 touchPoint;
  engine::Vec2 touchInScroll;
  int touchFinger = -1;  // the finger the spa follows; -1 none
  std::int32_t toolId = 0;

  // Progress.
  std::array<std::int32_t, kStepCount> stepDone{};
  std::int32_t spaFinished = 0;
  std::int32_t soapRubs = 0;
  std::int32_t foamWashMoves = 0;
  std::int32_t steamMoves = 0;
  std::int32_t gelWashMoves = 0;
  std::int32_t marksRubs = 0;
  std::int32_t pimplesRemoved = 0;
  std::int32_t cukesOnEyes = 0;
  std::array<std::int32_t, kDropGroupCount> wetDrops{};
  std::int32_t soapApplied = 0;
  std::int32_t gelStarted = 0;
  std::int32_t gelApplied = 0;
  std::array<std::int32_t, 2> eyeTaken{};         // left, right
  std::array<std::int32_t, 2> cukeEye{};          // per cucumber: 0 none, 1 left, 2 right
  std::array<std::int32_t, 2> cukeBackOnPlate{};  // per cucumber
  std::array<std::int32_t, kDropCount> dropWet{};
  std::array<DropGroup, kDropCount> dropGroup{};
  std::array<unsigned, kSoundSlotCount> soundIds{};
  std::array<std::int32_t, kSoundSlotCount> soundPlaying{};
  std::array<std::int32_t, 8> introPlayed{};
  std::int32_t praiseChoice = 0;
  std::array<engine::Vec2, 2> eyeBallHome{};
  engine::Vec2 lastBrushPoint;
  engine::Vec2 brushPoint;
  bool leaving = false;
};
