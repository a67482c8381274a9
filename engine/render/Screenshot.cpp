/*
 * Encodes the frame to PNG in memory first and hands the bytes to the file writer only afterwards,
 * so a failed encode never touches the path.
 */
#include "render/Screenshot.h"

#include <vector>

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngEncoder.h"

namespace engine {

bool Screenshot::save(const Image& frame, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (!PngEncoder::encode(frame, bytes, reason)) {
    log("cannot save picture \"%s\": %s", path.c_str(), reason.c_str());
    return false;
  }
  // Logs its own line on failure.
  return FileUtils::writeFileAtomically(path, bytes);
}

}  // namespace engine
