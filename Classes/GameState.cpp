#include "GameState.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kNailPosition[6][2] = {{0, 0},     {434, 686}, {347, 707},
                                     {272, 691}, {185, 594}, {558, 491}};
constexpr float kNailScale[6] = {0.0f, 0.22f, 0.22f, 0.22f, 0.2f, 0.22f};
constexpr int kNailRotation[6] = {0, 5, 0, 0, -8, 30};

void resetNailLayout() {
  for (auto& row : arryPostion) std::fill(std::begin(row), std::end(row), 0);
  for (int finger = 1; finger <= 5; ++finger) {
    arryPostion[finger][0] = kNailPosition[finger][0];
    arryPostion[finger][1] = kNailPosition[finger][1];
  }
  std::fill(std::begin(arryScale), std::end(arryScale), 0.0f);
  std::copy(std::begin(kNailScale), std::end(kNailScale), std::begin(arryScale));
  std::copy(std::begin(kNailRotation), std::end(kNailRotation), std::begin(arryRotation));
}

// Fills the nail tables before any scene runs.
[[maybe_unused]] const bool nailLayoutReady = (resetNailLayout(), true);

}  // namespace

engine::Size My_ScreenSize{1024.0f, 768.0f};
float ScaleingRatio = 1.0f;
float ScalePixels = 100.0f;

int Music = 1;
int LanguageID = 13;

int Which_Phase = 0;
bool isMultiLanguagePopupOpen = false;
LanguageSelection* lang = nullptr;
LanguageSelection* Multi_Lang_Level = nullptr;
bool isMakeUp = false;

int hair_var = 0;
int hairBand_var = 0;
int earRing_var = 0;
int nackLess_var = 0;
int dress_var = 0;
int shose_var = 0;
int bag_var = 0;
int lance_var = 0;
int eyeShadow_var = 0;
int eyeLesh_var = 0;
int blusher_var = 0;
int lips_var = 0;

bool islevelsettingpanal = false;
bool isresetsettingpanal = false;
bool isdressuplevelsettingpanal = false;
bool isdressupresetsettingpanal = false;

int nailShap_var = 1;
int hand_var = 0;
int bg_var = 0;
int whichNail = 0;
int isNailPaint = 0;
int isTopApply = 0;
int isStickerApply = 0;
int isTatooApply = 0;
bool CanMoveSticker = false;
int arryPostion[10][10] = {};
float arryScale[10] = {};
int arryRotation[6] = {};

int Which_Page = 1;
int pageno = 1;

void resetOutfitState() {
  for (int* choice :
       {&hair_var, &hairBand_var, &earRing_var, &nackLess_var, &dress_var, &shose_var, &bag_var,
        &lance_var, &eyeShadow_var, &eyeLesh_var, &blusher_var, &lips_var}) {
    *choice = 0;
  }
  islevelsettingpanal = false;
  isresetsettingpanal = false;
  isdressuplevelsettingpanal = false;
  isdressupresetsettingpanal = false;
}

void resetGameState() {
  My_ScreenSize = {1024.0f, 768.0f};
  ScaleingRatio = 1.0f;
  ScalePixels = 100.0f;
  Music = 1;
  LanguageID = 13;
  Which_Phase = 0;
  isMultiLanguagePopupOpen = false;
  lang = nullptr;
  Multi_Lang_Level = nullptr;
  isMakeUp = false;
  resetOutfitState();
  nailShap_var = 1;
  hand_var = 0;
  bg_var = 0;
  whichNail = 0;
  isNailPaint = isTopApply = isStickerApply = isTatooApply = 0;
  CanMoveSticker = false;
  resetNailLayout();
  Which_Page = 1;
  pageno = 1;
}
