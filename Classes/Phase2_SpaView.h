#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Screen.h"
#include "SoundSlot.h"
#include "ToolDrag.h"
#include "core/Geometry.h"
#include "core/Ref.h"

namespace engine {
class LayerColor;
class RenderTexture;
class Sprite;
}  // namespace engine
class PageScrollLayer;
class ParticleNode;

// The face spa: a girl's face above a strip of five tool pages turned with arrows. Picking a
// tool up and rubbing it over the face changes the overlays on the face, counts progress and
// completes eight steps (soap, towel wiping, foam washed, gel washed, cucumbers washed off,
// steam, pimples, marks). The girl blinks, follows the finger with her eyes, closes them while
// soaped and praises the player; after the last step a celebration plays and the settings panel
// opens with its menu button pulsing. Everything works in the layer's own space, which is
// squeezed horizontally by ScaleingRatio.
class Phase2_SpaView : public Screen<Phase2_SpaView> {
 public:
  static constexpr int kPageCount = 5;
  static constexpr int kStepCount = 8;
  static constexpr int kDropCount = 7;
  static constexpr int kPimpleCount = 7;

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
  enum Sound { SoapSound, ShowerSound, SteamSound, CreamSound, TowelSound, kSoundCount };
  // Wet-drop counters: the drops the page 1 and 4 showers wetted, and those of page 2.
  enum DropGroup { DropsPages14, DropsPage2, kDropGroupCount };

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
  engine::Sprite* getItem(Item item) const;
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
  ParticleNode* getShowerSpray() const { return showerSpray; }
  ParticleNode* getSteamSmoke() const { return steamSmoke; }
  ParticleNode* getPimpleBurst() const { return pimpleBurst; }
  engine::Layer* getPageLayer(int page) const { return pageLayers[page - 1]; }
  PageScrollLayer* getPageScroll() const { return pageScroll; }
  engine::Sprite* getNextButton() const { return nextButton; }
  engine::Sprite* getPrevButton() const { return prevButton; }
  int getToolId() const { return tools.heldId() ? tools.heldId() : heldJar; }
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
  bool isSoundPlaying(Sound sound) const { return sounds[sound].isPlaying(); }
  int getPraiseChoice() const { return praiseChoice; }

  std::string className() const override { return "Phase2_SpaView"; }

 private:
  friend class Screen<Phase2_SpaView>;
  using Spa = Phase2_SpaView;

  Phase2_SpaView() = default;
  bool init();
  void resetSharedState();
  std::vector<engine::RefPtr<engine::Node>> buildPageLayers();
  void buildNodes();
  void startTrickles();
  void buildGelCanvas();
  void clearGel();
  void showCanvasOverFace();
  void buildPageScroll(const std::vector<engine::RefPtr<engine::Node>>& pages);
  void buildPanelAndArrows();

  // Touch stages.
  bool pressArrows();
  void resetPage();
  void chooseEyes();
  bool pickJar();
  bool pickTool();
  void releaseTool();
  void finishTouch();
  void checkCompletion();

  // Pick-up extras, by tool.
  void pickSoap();
  void pickGelApplier();
  void pickSteam();
  void pickPimpleRemover();
  void pickCuke1();
  void pickCuke2();
  void pickCuke(int cuke);

  // Moves, by tool.
  void moveSoap();
  void moveTowel();
  void moveShower();
  void moveGelApplier();
  void moveSteam();
  void movePimpleRemover();
  void moveCuke();
  void moveMarksApplier();
  void washFoam();
  void washGel();
  void washCukes();
  void paintGel();
  void placeCuke(int cuke, int eye);

  // Threshold operations.
  void soapOnFace();
  void soapDone();
  void gelWashed();
  void marksDone();

  // Release extras, by tool.
  void releaseSoap();
  void releaseTowel();
  void releaseShower();
  void releaseSteam();
  void releasePimpleRemover();

  // Shared per-step operations.
  void celebrate();
  void celebrateWashed();
  void setTowelOpacity(int tool, std::uint8_t opacity);
  void dimTowels();
  void hideAllDrops();
  void countWetDrops();
  bool cukeOnAnEye(int cuke) const { return cukeEye[cuke] != 0; }
  void closeEyes();
  void openEyes();
  void scheduleBlink();
  engine::Touch* trackedTouch(const engine::TouchSet& touches) const;

  // The face (children of the layer or of the eyeball holder).
  engine::Sprite* background = nullptr;
  engine::Sprite* body = nullptr;
  engine::Sprite* face = nullptr;
  engine::Sprite* hair = nullptr;
  std::array<engine::Sprite*, 2> eyeWhites{};
  engine::LayerColor* eyeBallHolder = nullptr;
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
  ParticleNode* showerSpray = nullptr;
  ParticleNode* steamSmoke = nullptr;
  // The tool pages and their items.
  std::array<engine::Layer*, kPageCount> pageLayers{};
  engine::Sprite* bottle = nullptr;
  engine::Sprite* soap = nullptr;
  engine::Sprite* towel1 = nullptr;
  engine::Sprite* shower1 = nullptr;
  engine::Sprite* creamJar2 = nullptr;
  engine::Sprite* gelApplier = nullptr;
  engine::Sprite* towel2 = nullptr;
  engine::Sprite* shower2 = nullptr;
  engine::Sprite* steam = nullptr;
  engine::Sprite* pimpleRemover = nullptr;
  engine::Sprite* cukePlate = nullptr;
  engine::Sprite* cuke1 = nullptr;
  engine::Sprite* cuke2 = nullptr;
  engine::Sprite* towel4 = nullptr;
  engine::Sprite* shower4 = nullptr;
  engine::Sprite* creamJar5 = nullptr;
  engine::Sprite* marksApplier = nullptr;
  // In-hand sprites (on the layer).
  engine::Sprite* towel1Use = nullptr;
  engine::Sprite* shower1Use = nullptr;
  engine::Sprite* gelApplierUse = nullptr;
  engine::Sprite* shower2Use = nullptr;
  engine::Sprite* steamUse = nullptr;
  engine::Sprite* removerUse = nullptr;
  engine::Sprite* cuke1Use = nullptr;
  engine::Sprite* cuke2Use = nullptr;
  engine::Sprite* shower4Use = nullptr;
  engine::Sprite* marksApplierUse = nullptr;
  engine::Sprite* towel2Use = nullptr;
  engine::Sprite* towel4Use = nullptr;
  std::array<engine::Sprite*, kPimpleCount> pimpleMarkers{};
  engine::Sprite* waterHitBox = nullptr;
  engine::Sprite* gelBrush = nullptr;
  engine::RenderTexture* gelCanvas = nullptr;
  PageScrollLayer* pageScroll = nullptr;
  ParticleNode* pimpleBurst = nullptr;
  engine::Sprite* nextButton = nullptr;
  engine::Sprite* prevButton = nullptr;

  // Touch and tools.
  ToolDrag<Phase2_SpaView> tools;
  ToolDrag<Phase2_SpaView> jars;  // bottle and cream jars: tapped, never carried
  int heldJar = 0;
  int touchFinger = -1;  // the finger the spa follows; -1 none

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
  std::array<SoundSlot, kSoundCount> sounds{SoundSlot{"SOAP.mp3"}, SoundSlot{"Shower.ogg", true},
                                            SoundSlot{"STEAM.mp3", true},
                                            SoundSlot{"FACE MASK.mp3"}, SoundSlot{"towel rub.mp3"}};
  std::int32_t praiseChoice = 0;
  std::array<engine::Vec2, 2> eyeBallHome{};
  engine::Vec2 lastBrushPoint;
  engine::Vec2 brushPoint;
};
