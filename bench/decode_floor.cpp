// The decode floor of a scene load: reads and decodes the given PNG files to
// RGBA with the same decoder the app uses, one after another on one thread,
// and prints the wall time and the pixels' size.
// usage: bench_decode_floor PICTURE.png...
#include <chrono>
#include <cstdio>
#include <exception>

#include "platform/render/PictureDecoder.h"

int main(int argc, char** argv) {
  const auto t0 = std::chrono::steady_clock::now();
  double bytes = 0;
  int decoded = 0;
  for (int i = 1; i < argc; ++i) {
    try {
      int w = 0, h = 0;
      bytes += static_cast<double>(plat::PictureDecoder::decodeFile(argv[i], argv[i], w, h).size());
      ++decoded;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("decode floor: %d pictures, %.1f MiB of pixels, %.2f ms\n", decoded, bytes / 1048576.0, ms);
  return 0;
}
