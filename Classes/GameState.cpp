/*
 * Keeps the variables shared between scenes in one static object and binds the global names to its
 * members. Because the names are references, assigning new values to the object changes what they
 * read, with no rebinding. A new variable needs a member with its initial value, a reference below
 * and a declaration in the header; placing the member inside or outside Outfit decides whether
 * resetOutfitState() clears it.
 */
#include "GameState.h"

namespace {

// Every initial value of the shared state, in one place.
struct GameStateDefaults {
  engine::Size screenSize{1024.0f, 768.0f};
  float scaleingRatio = 1.0f;
  float scalePixels = 100.0f;

  int music = 1;
  int languageId = 13;

  int whichPhase = 0;
  bool multiLanguagePopupOpen = false;
  // Plain pointers: a reset makes them null and frees nothing.
  LanguageSelection* lang = nullptr;
  LanguageSelection* multiLangLevel = nullptr;
  bool makeUp = false;

  // Cleared together by resetOutfitState().
  struct Outfit {
    int hair = 0;
    int hairBand = 0;
    int earRing = 0;
    int nackLess = 0;
    int dress = 0;
    int shose = 0;
    int bag = 0;
    int lance = 0;
    int eyeShadow = 0;
    int eyeLesh = 0;
    int blusher = 0;
    int lips = 0;
    bool levelSettingPanel = false;
    bool resetSettingPanel = false;
    bool dressupLevelSettingPanel = false;
    bool dressupResetSettingPanel = false;
  } outfit;

  int nailShape = 1;
  int hand = 0;
  int background = 0;
  int whichNail = 0;
  int nailPaint = 0;
  int topApply = 0;
  int stickerApply = 0;
  int tatooApply = 0;
  bool canMoveSticker = false;
  // Rows 1..5: design (x, y) of the nail of finger 1..5; scale and rotation by finger.
  int nailPosition[10][10] = {{0, 0}, {434, 686}, {347, 707}, {272, 691}, {185, 594}, {558, 491}};
  // Entry 0 is a filler, so a finger number serves directly as index: finger 4 has its nail at
  // (185, 594) with scale 0.2 and rotation -8. Entries without an initialiser are zero.
  float nailScale[10] = {0.0f, 0.22f, 0.22f, 0.22f, 0.2f, 0.22f};
  // Six entries, not ten as above, so 5 is the last valid index.
  int nailRotation[6] = {0, 5, 0, 0, -8, 30};

  int whichPage = 1;
  int pageNumber = 1;
};

// constinit makes the compiler reject an initial value that needs code at startup, so other static
// initialisers can read the state whatever order they run in.
constinit GameStateDefaults state;

}  // namespace

engine::Size& My_ScreenSize = state.screenSize;
float& ScaleingRatio = state.scaleingRatio;
float& ScalePixels = state.scalePixels;

int& Music = state.music;
int& LanguageID = state.languageId;

int& Which_Phase = state.whichPhase;
bool& isMultiLanguagePopupOpen = state.multiLanguagePopupOpen;
LanguageSelection*& lang = state.lang;
LanguageSelection*& Multi_Lang_Level = state.multiLangLevel;
bool& isMakeUp = state.makeUp;

int& hair_var = state.outfit.hair;
int& hairBand_var = state.outfit.hairBand;
int& earRing_var = state.outfit.earRing;
int& nackLess_var = state.outfit.nackLess;
int& dress_var = state.outfit.dress;
int& shose_var = state.outfit.shose;
int& bag_var = state.outfit.bag;
int& lance_var = state.outfit.lance;
int& eyeShadow_var = state.outfit.eyeShadow;
int& eyeLesh_var = state.outfit.eyeLesh;
int& blusher_var = state.outfit.blusher;
int& lips_var = state.outfit.lips;

bool& islevelsettingpanal = state.outfit.levelSettingPanel;
bool& isresetsettingpanal = state.outfit.resetSettingPanel;
bool& isdressuplevelsettingpanal = state.outfit.dressupLevelSettingPanel;
bool& isdressupresetsettingpanal = state.outfit.dressupResetSettingPanel;

int& nailShap_var = state.nailShape;
int& hand_var = state.hand;
int& bg_var = state.background;
int& whichNail = state.whichNail;
int& isNailPaint = state.nailPaint;
int& isTopApply = state.topApply;
int& isStickerApply = state.stickerApply;
int& isTatooApply = state.tatooApply;
bool& CanMoveSticker = state.canMoveSticker;
// References to whole arrays keep the bounds in the type, so a size changed in the struct must
// change here and in the header too.
int (&arryPostion)[10][10] = state.nailPosition;
float (&arryScale)[10] = state.nailScale;
int (&arryRotation)[6] = state.nailRotation;

int& Which_Page = state.whichPage;
int& pageno = state.pageNumber;

void resetOutfitState() { state.outfit = GameStateDefaults::Outfit{}; }

// Also undoes what launch set: ScaleingRatio returns to 1.0 and LanguageID to 13 until they are
// assigned again.
void resetGameState() { state = GameStateDefaults{}; }
