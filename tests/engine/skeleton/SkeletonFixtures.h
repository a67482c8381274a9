/*
 * Supplies one small figure as text: its skeleton JSON, and the atlas in two notations. An
 * attachment's path picks its atlas region, so the face is found as face-happy, while torso has no
 * path and goes by its own name. Change names and numbers in all the strings together, because
 * tests state results worked out from them.
 */
#pragma once

#include <string>

// A two-bone figure with a rotated, trimmed face region (3.8 form).
inline const std::string kFigureJson = R"({
  "skeleton": { "hash": "notes-example-1", "spine": "3.8.99", "x": -50, "y": 15, "width": 100, "height": 147 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "length": 80, "y": 20, "rotation": 90 },
    { "name": "head", "parent": "body", "length": 50, "x": 80, "rotation": -5 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "torso" },
    { "name": "head", "bone": "head", "attachment": "face" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "torso": { "x": 40, "rotation": -90, "width": 100, "height": 90 } },
      "head": { "face": { "path": "face-happy", "x": 30, "y": 2, "rotation": -85, "width": 70, "height": 64 } }
    } }
  ],
  "animations": {
    "wiggle": {
      "bones": {
        "head": { "rotate": [
          { "curve": 0.25, "c3": 0.75 },
          { "time": 0.5, "angle": 12, "curve": 0.25, "c3": 0.75 },
          { "time": 1 }
        ] },
        "body": {
          "translate": [ { "curve": "stepped" }, { "time": 0.5, "y": 6 }, { "time": 1 } ],
          "scale": [ {}, { "time": 0.5, "x": 1.05, "y": 0.95 }, { "time": 1 } ]
        }
      },
      "slots": {
        "head": { "color": [ { "color": "ffffffff" }, { "time": 0.5, "color": "ffd8d8ff" }, { "time": 1, "color": "ffffffff" } ] }
      }
    }
  }
})";

// The face picture is 70 × 64 before trimming and 66 × 60 after. Offset 2, 1 counts from the left
// and bottom, which leaves 2 trimmed on the right and 3 on top.
inline const std::string kFigureAtlas = R"(
figure.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
torso
  rotate: false
  xy: 2, 2
  size: 100, 90
  orig: 100, 90
  offset: 0, 0
  index: -1
face-happy
  rotate: true
  xy: 104, 2
  size: 66, 60
  orig: 70, 64
  offset: 2, 1
  index: -1
)";

// Same regions as above; bounds joins xy with size, and offsets joins offset with orig.
inline const std::string kFigureAtlas4 =
    "figure.png\n"
    "\tsize: 256, 128\n"
    "\tfilter: Linear, Linear\n"
    "\tpma: true\n"
    "torso\n"
    "\tbounds: 2, 2, 100, 90\n"
    "face-happy\n"
    "\tbounds: 104, 2, 66, 60\n"
    "\toffsets: 2, 1, 70, 64\n"
    "\trotate: 90\n";
