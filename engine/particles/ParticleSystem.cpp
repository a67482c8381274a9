#include "particles/ParticleSystem.h"

#include "core/Assert.h"
#include "core/CompositeOp.h"
#include "core/Log.h"
#include "particles/EmbeddedTexture.h"
#include "particles/ParticlePlistReader.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"

namespace engine {
namespace {

std::optional<std::vector<std::uint8_t>> readAsset(EngineContext& context,
                                                   const std::string& name) {
  const std::string path = context.files().fullPathForFilename(name);
  if (path.empty()) {
    context.files().reportMissing(name);
    engine::log("Particles: cannot find \"%s\"", name.c_str());
    return std::nullopt;
  }
  auto bytes = FileUtils::readFile(path);
  if (!bytes) engine::log("Particles: cannot read \"%s\"", name.c_str());
  return bytes;
}

std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// The file next to the definition first, then the embedded picture cached under the same name.
Texture2D* loadTexture(EngineContext& context, const ParticleConfig& config,
                       const std::string& plistFile) {
  TextureCache& cache = context.textureCache();
  const std::string name = config.textureFileName.empty()
                               ? plistFile + "#textureImageData"
                               : folderOf(plistFile) + config.textureFileName;
  if (Texture2D* cached = cache.textureForKey(name)) return cached;
  // Each failing source has logged its own line.
  const bool onDisk = !config.textureFileName.empty() && context.files().isFileExist(name);
  if (onDisk) {
    if (Texture2D* texture = cache.addImage(name)) return texture;
  }
  if (!config.textureImageData.empty()) {
    const auto bytes = EmbeddedTexture::decode(config.textureImageData, plistFile);
    return bytes ? cache.addImageFromMemory(name, *bytes) : nullptr;
  }
  if (!onDisk) {
    engine::log("Particles: \"%s\" has no usable picture (\"%s\")", plistFile.c_str(),
                config.textureFileName.c_str());
  }
  return nullptr;
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  EngineContext* context = EngineContext::current();
  ENGINE_ASSERT(context, "particle systems need an engine context");
  if (!context) return nullptr;
  const auto bytes = readAsset(*context, plistFile);
  if (!bytes) return nullptr;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::optional<ParticleConfig> config = ParticlePlistReader::read(text, plistFile);
  if (!config) return nullptr;
  // A pair the renderer cannot compose would be a programming error there; files are outside
  // data, so they fall back to normal blending here.
  if (!isSupported(ParticleEmitter::blendFuncFor(*config))) {
    engine::log("Particles: \"%s\": blend %u/%u is not supported, drawing 770/771",
                plistFile.c_str(), config->blendFuncSource, config->blendFuncDestination);
    config->blendFuncSource = gl::SRC_ALPHA;
    config->blendFuncDestination = gl::ONE_MINUS_SRC_ALPHA;
  }
  RefPtr<ParticleSystem> system =
      createWithConfig(*config, loadTexture(*context, *config, plistFile));
  // Designers place the emitter on their stage; callers usually move it.
  system->setPosition(config->sourcePosition);
  return system;
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                        Texture2D* texture) {
  return RefPtr<ParticleSystem>(new ParticleSystem(config, texture));
}

ParticleSystem::ParticleSystem(const ParticleConfig& config, Texture2D* texture)
    : emitter_(config), texture_(texture) {}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::update(float dt) {
  EngineContext* context = EngineContext::current();
  if (!context) return;
  emitter_.update(dt, context->effectsRandom(), nodeToWorldTransform().apply({0, 0}));
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& worldTransform) {
  if (!texture_) return;
  // Birth places are in world space; this maps them onto the surface being drawn (the same
  // space unless the node is drawn into a render target).
  const AffineTransform worldToSurface = worldTransform * nodeToWorldTransform().inverted();
  emitter_.draw(canvas, texture_->image(), worldTransform, worldToSurface);
}

}  // namespace engine
