#pragma once

#include <span>
#include <string>

#include "core/Geometry.h"
#include "core/Image.h"
#include "core/Texture2D.h"

// The saved nail pictures "ImagePhoto%d.png" of finger 1..5: whole-screen PNG pictures with alpha
// in the writable directory, written by the decoration screen and read by the first nail screen.
// What was saved last is also kept in the texture cache under the file's path, so the first
// screen shows a rewritten picture without decoding it again.
class NailPhotos {
 public:
  static constexpr int kFingers = 5;
  // Files larger than this are not read (no picture of the screen comes near it).
  static constexpr long long kMaxFileBytes = 32ll << 20;

  // "ImagePhoto3.png" for finger 3.
  static std::string fileName(int finger);
  static std::string path(int finger);
  // Whether the file is there; only looked up, never opened.
  static bool exists(int finger);
  // The picture of the finger, or null when there is none or it does not decode (one log line
  // then); owned by the texture cache.
  static engine::Texture2D* load(int finger);
  // A part of a saved picture: its texture (owned by the texture cache) and where the part's
  // bottom-left corner lies in the whole picture (pixels, y up).
  struct Part {
    engine::Texture2D* texture = nullptr;
    engine::Vec2 origin;
  };
  // What the first screen needs of the finger's picture: the whole picture when the cache holds
  // it, else only the part inside `box` (pixels of the picture, y up), decoded from the file down
  // to the box's last row and kept in the cache. No texture when there is no picture or it does
  // not decode (one log line then; a file cut short counts as not decoding).
  static Part loadPart(int finger, const engine::Rect& box);
  // Encodes the picture once and writes it for every finger, each file replaced atomically (a
  // failed write keeps the earlier picture). True when every file was written.
  static bool save(const engine::Image& picture, std::span<const int> fingers);

  // Encoder settings of the saved pictures.
  static constexpr int kCompressionLevel = 3;
  static constexpr bool kAdaptiveFilters = false;
};
