/*
 * Makes a skeleton a scene node: loads its files, advances its animation each frame and draws it
 * tinted by the node. Loading goes through a cache kept by the engine context, so nodes share the
 * parsed data while each has its own pose and animation state. On each frame update advances the
 * state and applies it to the skeleton; draw then uses the resulting pose with the page images.
 */
#include "skeleton/SkeletonAnimation.h"

#include "core/Assert.h"
#include "core/CompositeOp.h"
#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "skeleton/SkeletonDataCache.h"
#include "skeleton/SkeletonJson.h"

namespace engine {
namespace {

// A file that is not found is reported to the file utilities as well as logged; one that is found
// but unreadable is only logged.
std::optional<std::string> readAsset(EngineContext& context, const std::string& name) {
  const std::string path = context.files().fullPathForFilename(name);
  if (path.empty()) {
    context.files().reportMissing(name);
    engine::log("Skeleton: cannot find \"%s\"", name.c_str());
    return std::nullopt;
  }
  const auto bytes = FileUtils::readFile(path);
  if (!bytes) {
    engine::log("Skeleton: cannot read \"%s\"", name.c_str());
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  // The slash is kept, so "ui/hero.atlas" gives "ui/" and a page name can be appended directly. A
  // bare file name gives an empty folder.
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Slot modes the renderer cannot compose (multiply, screen) draw normally, with one log line.
void useSupportedBlends(SkeletonData& data) {
  int replaced = 0;
  for (SlotData& slot : data.slots) {
    // Support is judged by the GL factors that the slot would draw with, not by the name of its
    // mode.
    if (isSupported(Skeleton::blendFunc(slot.blend))) continue;
    slot.blend = SlotBlend::Normal;
    ++replaced;
  }
  if (replaced > 0) {
    engine::log("Skeleton: \"%s\": %d slots use a blend mode drawn as normal",
                data.fileName.c_str(), replaced);
  }
}

// Reads and checks both files; null after one log line.
std::shared_ptr<const SkeletonData> loadData(EngineContext& context, const std::string& jsonFile,
                                             const std::string& atlasFile, float scale) {
  // The atlas is read first because the JSON reader looks up each attachment's region in it and
  // takes default sizes from there.
  const auto atlasText = readAsset(context, atlasFile);
  if (!atlasText) return nullptr;
  auto atlas = Atlas::parse(*atlasText, atlasFile);
  if (!atlas) return nullptr;
  const auto json = readAsset(context, jsonFile);
  if (!json) return nullptr;
  auto data = SkeletonJson::read(*json, atlas, scale, jsonFile);
  if (!data) return nullptr;
  // Has to happen here, while the data is still writable and held by nobody else; from the return
  // on it is shared as const.
  useSupportedBlends(*data);
  return data;
}

// The context's shared data for these files, read on first use.
std::shared_ptr<const SkeletonData> dataFor(EngineContext& context, const std::string& jsonFile,
                                            const std::string& atlasFile, float scale) {
  auto& cache = context.moduleState<SkeletonDataCache>();
  bool cached = false;
  auto data = cache.find(jsonFile, atlasFile, scale, cached);
  // The test is on `cached`, not on the pointer: a failed load is stored as null, and testing the
  // pointer would read and log the broken files at each call.
  if (!cached) {
    data = loadData(context, jsonFile, atlasFile, scale);
    cache.add(jsonFile, atlasFile, scale, data);
  }
  return data;
}

// One name per atlas page, in page order. Callers rely on that order because regions refer to
// their page by index.
std::vector<std::string> pageNames(const SkeletonData& data, const std::string& atlasFile) {
  std::vector<std::string> names;
  for (const AtlasPage& page : data.atlas->pages())
    names.push_back(folderOf(atlasFile) + page.name);
  return names;
}

}  // namespace

std::vector<std::string> SkeletonAnimation::pagePictures(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
  EngineContext* context = EngineContext::current();
  if (!context) return {};
  const auto data = dataFor(*context, jsonFile, atlasFile, scale);
  return data ? pageNames(*data, atlasFile) : std::vector<std::string>{};
}

RefPtr<SkeletonAnimation> SkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                            const std::string& atlasFile,
                                                            float scale) {
  EngineContext* context = EngineContext::current();
  ENGINE_ASSERT(context, "skeletons need an engine context");
  if (!context) return nullptr;
  auto data = dataFor(*context, jsonFile, atlasFile, scale);
  if (!data) return nullptr;
  // A page that does not load leaves its regions undrawn; the cache has logged it.
  std::vector<RefPtr<Texture2D>> pages;
  for (const std::string& name : pageNames(*data, atlasFile)) {
    // A null texture still takes its place in the list; skipping it would shift the later pages
    // onto the wrong indices.
    pages.emplace_back(context->textureCache().addImage(name));
  }
  return RefPtr<SkeletonAnimation>(new SkeletonAnimation(std::move(data), std::move(pages)));
}

// Skeleton and animation state get the same data, so the bone and slot indices in the timelines
// fit the skeleton they are applied to.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data,
                                     std::vector<RefPtr<Texture2D>> pages)
    : skeleton_(data), state_(data), pages_(std::move(pages)) {
  // Reads the member, as the parameter has been moved from. The raw pointers stay usable because
  // pages_ holds the textures.
  for (const auto& page : pages_) images_.push_back(page ? &page->image() : nullptr);
}

AnimationState::TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name,
                                                            bool loop) {
  return state_.setAnimation(track, name, loop);
}

AnimationState::TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name,
                                                            bool loop, float delay) {
  return state_.addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTrack(int track) { state_.clearTrack(track); }

void SkeletonAnimation::clearTracks() { state_.clearTracks(); }

void SkeletonAnimation::setToSetupPose() {
  skeleton_.setToSetupPose();
  // Drawing reads the world matrices, so without this the old pose would still show until the next
  // update.
  skeleton_.updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
  skeleton_.setBonesToSetupPose();
  skeleton_.updateWorldTransform();
}

// No world update is needed, since slot colours, attachments and draw order do not enter the bone
// matrices.
void SkeletonAnimation::setSlotsToSetupPose() { skeleton_.setSlotsToSetupPose(); }

void SkeletonAnimation::onEnter() {
  Node::onEnter();
  // Requests the per-frame update calls; without them the animation state would not advance.
  scheduleUpdate();
}

void SkeletonAnimation::update(float dt) { state_.updateAndApply(skeleton_, dt); }

void SkeletonAnimation::draw(Canvas& canvas, const AffineTransform& worldTransform) {
  const Color3B& c = getColor();
  // Overwritten at each draw, so a colour set directly on the skeleton does not last; tint through
  // the node instead.
  skeleton_.color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getOpacity() / 255.0f};
  // The cover is consulted only when a sprite is set. An empty answer passes null on, which
  // selects the plain draw.
  const std::optional<OpaqueCover::Area> covered =
      cover_.sprite() ? cover_.after(*this, canvas) : std::nullopt;
  skeleton_.draw(canvas, images_, worldTransform, covered ? &*covered : nullptr);
}

}  // namespace engine
