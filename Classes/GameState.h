#pragma once

#include "core/Geometry.h"

class LanguageSelection;

// The state scenes hand to one another: process-wide variables touched only on the rendering
// thread. Each name refers to a member of one GameStateDefaults instance (GameState.cpp), which
// holds every initial value; resetGameState() assigns a fresh instance. Nothing here is stored
// (what survives a restart lives in the settings store).

// Frame and device.
extern engine::Size& My_ScreenSize;  // size layout scales against; (1024, 768)
extern float& ScaleingRatio;         // device scale ratio chosen at launch; 1.0
extern float& ScalePixels;           // host's view-scale percentage plus 1; 100.0

// Sound and language.
extern int& Music;       // music switch: 1 on, 0 off; 1
extern int& LanguageID;  // current language id; 13

// Navigation.
extern int& Which_Phase;                      // 1 main screen, 2 activity selection; 0
extern bool& isMultiLanguagePopupOpen;        // false
extern LanguageSelection*& lang;              // popup opened from the main screen; null
extern LanguageSelection*& Multi_Lang_Level;  // popup opened from activity selection; null
extern bool& isMakeUp;                        // the makeup activity runs; false

// Outfit and makeup choices (0 = nothing chosen, n >= 1 = item n); all 0.
extern int& hair_var;
extern int& hairBand_var;
extern int& earRing_var;
extern int& nackLess_var;
extern int& dress_var;
extern int& shose_var;
extern int& bag_var;
extern int& lance_var;
extern int& eyeShadow_var;
extern int& eyeLesh_var;
extern int& blusher_var;
extern int& lips_var;

// Settings-panel choice in progress in makeup and dress-up; all false.
extern bool& islevelsettingpanal;
extern bool& isresetsettingpanal;
extern bool& isdressuplevelsettingpanal;
extern bool& isdressupresetsettingpanal;

// Nail art.
extern int& nailShap_var;  // 1-based nail shape; 1
extern int& hand_var;      // hand colour, 0 = default; 0
extern int& bg_var;        // background number; 0
extern int& whichNail;     // finger 1..5 chosen on the first nail screen; 0
extern int& isNailPaint;   // decoration tools used in this visit (0/1); all 0
extern int& isTopApply;
extern int& isStickerApply;
extern int& isTatooApply;
extern bool& CanMoveSticker;        // a sticker is being dragged; false
extern int (&arryPostion)[10][10];  // rows 1..5: design (x, y) of the nail of finger 1..5
extern float (&arryScale)[10];      // entries 1..5: nail scale
extern int (&arryRotation)[6];      // entries 1..5: nail rotation in degrees

// Spa tool pages.
extern int& Which_Page;  // page of the spa's tool strip (1-based); 1
extern int& pageno;      // page counter of the paged scroll layer; 1

// Layout factors, computed from My_ScreenSize at every use.
inline float POSX() { return My_ScreenSize.width * 0.0009765625f; }
inline float POSY() { return My_ScreenSize.height / 768.0f; }
// Uniform scale of buttons and characters.
inline float BaseScale() { return (POSX() + POSY()) / 2.0f; }

// Puts every variable back to its initial value (tests, and a fresh start in one process).
void resetGameState();
// Clears the twelve outfit choices and the four settings-panel flags (main screen and spa).
void resetOutfitState();
