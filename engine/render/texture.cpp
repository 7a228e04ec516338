#include "engine/render/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace yw {

Texture::Texture(int width, int height) { resize(width, height); }

Texture::~Texture() {
  if (gpuHandle && gpuContext == liveGpuContext()) released().textures.push_back(gpuHandle);
}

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
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 255);
  ++version;
}

bool Texture::loadImage(const unsigned char* data, size_t size, std::string* error) {
  if (!data || size == 0) {
    if (error) *error = "empty picture data";
    return false;
  }
  if (size > size_t(1) << 30) {
    if (error) *error = "picture data too large";
    return false;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
  if (!img) {
    if (error) *error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
    return false;
  }
  width_ = w;
  height_ = h;
  pixels_.resize(size_t(w) * size_t(h) * 4);
  // stb gives the top row first; keep the bottom row first.
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&pixels_[size_t(h - 1 - y) * row], img + size_t(y) * row, row);
  stbi_image_free(img);
  ++version;
  return true;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open picture file '" + path + "'";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = std::make_shared<Texture>(0, 0);
  std::string why;
  if (!tex->loadImage(bytes, &why)) {
    if (error) *error = "picture file '" + path + "': " + why;
    return nullptr;
  }
  return tex;
}

Color Texture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::clear();
  const unsigned char* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return Color::rgb(p[0], p[1], p[2], p[3]);
}

void Texture::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  unsigned char* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  const float v[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(std::clamp(v[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  ++version;
}

void Texture::setPixels(std::vector<unsigned char> rgba) {
  if (rgba.size() != size_t(width_) * size_t(height_) * 4) return;
  pixels_ = std::move(rgba);
  ++version;
}

bool Texture::writePng(const std::string& path, int width, int height, const unsigned char* rgbaTopDown,
                       std::string* error) {
  if (width <= 0 || height <= 0 || !rgbaTopDown) {
    if (error) *error = "nothing to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgbaTopDown, width * 4)) {
    if (error) *error = "cannot write PNG file '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace yw
