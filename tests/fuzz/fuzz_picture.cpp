// Pictures are files anyone can replace; the limits must hold for any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yw::picture::Limits limits;
  // Small enough that a picture within them decodes quickly.
  limits.maxSide = 1024;
  limits.maxPixels = 1 << 20;
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  std::string error;
  if (yw::picture::decode(data, size, limits, w, h, rgba, error)) {
    if (w < 1 || h < 1 || w > limits.maxSide || h > limits.maxSide || rgba.size() != size_t(w) * size_t(h) * 4)
      __builtin_trap();
  } else if (error.empty() || error.find('\n') != std::string::npos) {
    __builtin_trap();
  }
  return 0;
}
