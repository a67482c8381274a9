#include "render/Screenshot.h"

#include "core/Log.h"
#include "render/PngFile.h"

namespace engine {

bool Screenshot::save(const Image& frame, const std::string& path) {
  std::string reason;
  if (PngFile::write(frame, path, reason)) return true;
  log("cannot save picture %s: %s", path.c_str(), reason.c_str());
  return false;
}

}  // namespace engine
