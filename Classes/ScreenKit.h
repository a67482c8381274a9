#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "GameState.h"
#include "ParticleNode.h"
#include "SkeletonNode.h"
#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Action.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

// Patterns every screen repeats: design positions, the scale rules, the button pulse, touch
// locks and parking out of play. Append new helpers; never change the meaning of existing ones.
namespace engine {
class Sprite;
}  // namespace engine

namespace ScreenKit {

// Raw point where sprites out of play are parked.
constexpr engine::Vec2 kParked{100000.0f, 1000000.0f};

// A design position (x, y) placed as (x · POSX, y · POSY).
inline engine::Vec2 design(float x, float y) { return {x * POSX(), y * POSY()}; }
// Uniform scale of buttons and characters: (POSX + POSY) / 2.
inline float baseScale() { return BaseScale(); }

// Scale x = factor · POSX, y = factor · POSY (backgrounds, decorations, most sprites).
void setScreenScale(engine::Node* node, float factor = 1.0f);
// Uniform scale factor · baseScale() (buttons, characters).
void setBaseScale(engine::Node* node, float factor = 1.0f);

// After `delay` s: scale to factor × base in `seconds`, then back to base in `seconds`.
engine::RefPtr<engine::ActionInterval> pulseAction(float factor = 1.1f, float seconds = 0.2f,
                                                   float delay = 0.0f);
// The same with separate axes: to `peak`, then back to `rest` (scale x, scale y).
engine::RefPtr<engine::ActionInterval> pulseAction(engine::Vec2 peak, engine::Vec2 rest,
                                                   float seconds, float delay = 0.0f);
// Runs pulseAction(factor, seconds, delay) on node; returns the running action.
engine::Action* pulse(engine::Node* node, float factor = 1.1f, float seconds = 0.2f,
                      float delay = 0.0f);

// The touch lock (ScreenBase::lockTouches for screens): touches of the layer off now and back on
// `seconds` later through its member `unlock` (which calls setTouchEnabled(true)); a pending
// unlock keeps its time.
template <class L>
void lockTouches(L* layer, float seconds, void (L::*unlock)()) {
  layer->setTouchEnabled(false);
  layer->scheduleOnce(unlock, seconds);
}

// Moves a node far off screen instead of removing it.
inline void park(engine::Node* node) { node->setPosition(kParked); }
inline bool isParked(const engine::Node* node) { return node->getPosition() == kParked; }

// Whether a point of the node's parent space lies in its bounding box. Placeholders (pictures
// that failed to load, size 0) never hit.
bool hits(const engine::Node* node, engine::Vec2 pointInParent);

// Particle and skeleton nodes as the screens use them (load by file, start, stop, restart;
// skeletons with a looping animation). The queries take any node and answer for particle or
// skeleton nodes only (false, 0 or "" otherwise).
engine::RefPtr<ParticleNode> makeParticle(const std::string& plistFile);
void particleStop(ParticleNode* particle);
void particleRestart(ParticleNode* particle);
bool particleIsActive(const engine::Node* particle);
// Restarts a particle once per call (also for a stopped one) and counts the restarts.
int particleRestarts(const engine::Node* particle);
const std::string& particleFile(const engine::Node* particle);
// Emission over and no particle left (also for a file that failed to load): nothing more to draw.
bool particleIsFinished(const engine::Node* particle);

// Skeleton from its JSON and atlas at scale 1, set to the setup pose, playing `animation` on
// track 0 (looping when `loop`).
engine::RefPtr<SkeletonNode> makeSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                          const std::string& animation, bool loop);
const std::string& skeletonAnimation(const engine::Node* skeleton);

// A node's bounding box in world space (its parent's box mapped through the parent's
// transforms), so nodes of different parents can be compared.
engine::Rect worldBox(const engine::Node* node);
// Whether the bounding boxes of two nodes intersect, each taken in world space. Placeholders
// (size 0) and null nodes never touch.
bool touches(const engine::Node* a, const engine::Node* b);
// Whether the node's world box intersects a rectangle of its parent's space.
bool touchesRect(const engine::Node* node, const engine::Rect& rectInParent);
// Puts an image file's picture on a sprite, keeping its size (slots whose pictures share one
// size); a picture that fails to load leaves the old one (the texture cache logged the file).
// For pictures that mark a state the old one still shows well enough (makeup parts, category
// buttons); showPicture below is the one for pictures that show a choice.
void swapPicture(engine::Sprite* sprite, const std::string& imageFile);
// The developer aid at a touch end: the point as "ccp(POSX*%2.0f,POSY*%2.0f)" between two lines
// of 44 "=".
void logTouchPosition(engine::Vec2 point);

// A file name with numbers put into its pattern ("nailShap%d_fingar%d.png" with 3, 2).
std::string numbered(const char* pattern, int a);
std::string numbered(const char* pattern, int a, int b);
// Puts the picture of an image file on a sprite (loaded through the texture cache), keeping its
// size; a file that cannot be loaded leaves an empty sprite (the cache logged it). Kept apart
// from swapPicture for pictures that show the child's choice (nail shapes, backgrounds, hands,
// stickers): the old picture would show a choice not made, and an empty sprite takes no touch.
void showPicture(engine::Sprite* sprite, const std::string& imageFile);
// A frame animation through the pictures in order, `secondsPerFrame` each; the last frame stays.
// A picture that does not load shows as an empty frame.
engine::RefPtr<engine::ActionInterval> frameAnimation(const std::vector<std::string>& pictures,
                                                      float secondsPerFrame);
// The pictures of a numbered pattern ("eye_%d.png") for the numbers in order (1, 2, 3, 2, 1).
std::vector<std::string> numberedPictures(const char* pattern, std::initializer_list<int> numbers);
// Puts the whole picture of an image file on a sprite, the sprite taking the picture's size
// (pictures of one sprite that differ in size: oven doors, lights, soap); a picture that fails to
// load leaves the old one and its size (the cache logged it).
void showWholePicture(engine::Sprite* sprite, const std::string& imageFile);

}  // namespace ScreenKit
