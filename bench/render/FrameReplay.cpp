// Replays the synthetic frame a fixed number of times, for instruction counts that do not depend
// on timing:
//   valgrind --tool=callgrind --toggle-collect='engine::bench::replay*'
//       render_frame_replay [plain|squeezed] [part mask] [frames] [raw pixel dump]
// Instructions per frame = the total divided by the frame count.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CanvasReplay.h"

int main(int argc, char** argv) {
  using engine::bench::SyntheticFrame;
  const bool squeezed = argc > 1 && std::strcmp(argv[1], "squeezed") == 0;
  const int parts = argc > 2 ? std::atoi(argv[2]) : 0xff;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 10;
  SyntheticFrame frame = SyntheticFrame::build(2024);
  if (squeezed) frame = frame.squeezed(0.85f);
  frame = frame.only(parts);
  constexpr int kW = SyntheticFrame::kWidth, kH = SyntheticFrame::kHeight;
  engine::Image target{kW, kH, std::vector<std::uint32_t>(std::size_t(kW) * kH)};
  engine::PixmanCanvas canvas(target, {float(kW), float(kH)});
  for (int i = 0; i < frames; ++i) engine::bench::replay(canvas, frame);
  // A checksum, so that a change in what is drawn shows.
  std::uint64_t sum = 0;
  for (std::uint32_t p : target.pixels) sum = sum * 1000003u + p;
  if (argc > 4) {
    if (std::FILE* out = std::fopen(argv[4], "wb")) {
      std::fwrite(target.pixels.data(), sizeof(std::uint32_t), target.pixels.size(), out);
      std::fclose(out);
    }
  }
  std::printf("frames %d checksum %016llx\n", frames, static_cast<unsigned long long>(sum));
  return 0;
}
