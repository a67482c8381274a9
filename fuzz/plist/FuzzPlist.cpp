// Particle files from bytes: read, inflate the embedded image, run and draw a few frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "NullCanvas.h"
#include "particles/EmbeddedTexture.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticlePlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto config = engine::ParticlePlistReader::read(bytes, "fuzz.plist");
  if (!config) return 0;
  if (!config->textureImageData.empty()) {
    engine::EmbeddedTexture::decode(config->textureImageData, "fuzz.plist");
  }
  engine::ParticleEmitter emitter(*config);
  // Seeding from the input's size keeps a run repeatable: the same bytes give the same random
  // sequence.
  engine::Random random(size);
  engine::Image texture{2, 2, std::vector<std::uint32_t>(4, 0xffffffff)};
  NullCanvas canvas;
  // Eight steps of 0.1 give the emitter 0.8 of simulated time, while the x passed to update moves
  // from 0 to 7. Drawing after each step covers the intermediate states too, under a scale that
  // differs per axis.
  for (int frame = 0; frame < 8; ++frame) {
    emitter.update(0.1f, random, {float(frame), 0});
    emitter.draw(canvas, texture, engine::AffineTransform::scaling(1.5f, 0.5f));
  }
  return 0;
}
