/*
 * Keeps a CPU copy of each picture and tells the backend about changes through a version counter.
 * Loading a file checks its size, reads the bytes, decodes them and flips the rows to bottom
 * first. Destructors don't call GL; they queue handles in a shared list, and only when the
 * handle's context number is still the live one.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/material.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/render_texture.h"

namespace yw {

Texture::Texture(int width, int height) { resize(width, height); }

Texture::~Texture() {
  if (gpuHandle && gpuContext == liveGpuContext()) released().textures.push_back(gpuHandle);
}

// Runs before the base destructor, which queues the colour texture under the same context test.
// Handles from an earlier context are dropped, since their numbers could name other objects in the
// live one.
RenderTexture::~RenderTexture() {
  if (gpuContext != liveGpuContext()) return;
  if (gpuFramebuffer) released().framebuffers.push_back(gpuFramebuffer);
  if (gpuDepth) released().renderbuffers.push_back(gpuDepth);
}

unsigned& Texture::liveGpuContext() {
  static unsigned n = 0;
  return n;
}

Texture::Released& Texture::released() {
  static Released r;
  return r;
}

void Texture::resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Old pixels are not kept: all four channels become 255, opaque white. Negative sides have
  // become 0 by now, which leaves an empty buffer.
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 255);
  ++version;
}

int& Texture::gpuMaxSide() {
  static int side = 0;
  return side;
}

bool Texture::loadImage(const unsigned char* data, size_t size, std::string* error) {
  picture::Limits limits;
  // A limit of 0 means no context has reported one yet, so the decoder's own limit stands.
  if (gpuMaxSide() > 0) limits.maxSide = std::min(limits.maxSide, gpuMaxSide());
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  std::string why;
  // Decoding goes into locals, so a failure leaves the size, pixels and version untouched.
  if (!picture::decode(data, size, limits, w, h, rgba, why)) {
    if (error) *error = why;
    return false;
  }
  // The decoder gives the top row first; keep the bottom row first.
  const size_t row = size_t(w) * 4;
  pixels_.resize(rgba.size());
  // With h = 3, decoded row 0 lands in row 2 and row 2 in row 0.
  for (int y = 0; y < h; ++y) std::memcpy(&pixels_[size_t(h - 1 - y) * row], &rgba[size_t(y) * row], row);
  width_ = w;
  height_ = h;
  ++version;
  return true;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string* error) {
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    if (error) *error = "cannot open picture file '" + path + "'";
    return nullptr;
  }
  // Refused before reading: a planted file must not fill the memory.
  if (size > picture::Limits{}.maxBytes) {
    if (error)
      *error = "picture file '" + path + "': " + std::to_string(size) + " bytes is over the limit of " +
               std::to_string(picture::Limits{}.maxBytes >> 20) + " MB";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Starts with no pixels, because loadImage sets the size and buffer.
  auto tex = std::make_shared<Texture>(0, 0);
  std::string why;
  if (!tex->loadImage(bytes, &why)) {
    if (error) *error = "picture file '" + path + "': " + why;
    return nullptr;
  }
  return tex;
}

Color Texture::getPixel(int x, int y) const {
  // The empty check matters for render textures, which have a width and height but no CPU pixels.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::clear();
  const unsigned char* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return Color::rgb(p[0], p[1], p[2], p[3]);
}

void Texture::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  unsigned char* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  const float v[4] = {c.r, c.g, c.b, c.a};
  // Adding 0.5 rounds to nearest where the cast alone would truncate: 0.5 becomes 127.5, then 128.
  // Clamping first keeps the result within 0..255.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(std::clamp(v[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  ++version;
}

void Texture::setPixels(std::vector<unsigned char> rgba) {
  // A buffer of the wrong size is ignored without a report, and the version stays put so nothing
  // is uploaded again.
  if (rgba.size() != size_t(width_) * size_t(height_) * 4) return;
  pixels_ = std::move(rgba);
  ++version;
}

bool Texture::writePng(const std::string& path, int width, int height, const unsigned char* rgbaTopDown,
                       std::string* error) {
  std::string why;
  if (picture::writePng(path, width, height, rgbaTopDown, why)) return true;
  if (error) *error = why;
  return false;
}

}  // namespace yw
