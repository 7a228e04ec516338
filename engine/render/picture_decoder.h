#pragma once
// PNG and JPEG pictures from bytes anyone can replace (content files, the
// consent pictures): the format is taken from the magic bytes, never from a
// file name, and the limits are checked against the header before a single
// pixel is decoded. Everything else is refused. Decoding is done by libpng and
// libjpeg-turbo.
#include <cstddef>
#include <string>
#include <vector>

namespace yw::picture {

struct Limits {
  size_t maxBytes = size_t(32) << 20;
  int maxSide = 8192;
  long long maxPixels = 64LL << 20;
};

// RGBA8, top row first. False with `error` (one line, no file name) and
// nothing else changed when the bytes are refused.
bool decode(const unsigned char* data, size_t size, const Limits& limits, int& width, int& height,
            std::vector<unsigned char>& rgba, std::string& error);

// Tightly packed RGBA8 rows, top row first.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgbaTopDown, std::string& error);

}  // namespace yw::picture
