// Bad input is what the readers get here, so the engine log goes nowhere: a line per run would
// drown the fuzzer's own output.
#include <string>

#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static engine::Log quiet;
  quiet.setSink([](const std::string&, const std::string&) {});
  engine::currentLog() = &quiet;
  return 0;
}
