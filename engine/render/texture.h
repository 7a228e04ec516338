#pragma once
// Pictures for materials, sprites and the GUI pass. Pixels are RGBA8 kept on the
// CPU side, bottom row first (v = 0 is the bottom of the picture); backends
// upload them on first use and again whenever `version` changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace yw {

struct Color;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
 public:
  // A width x height texture filled with opaque white.
  Texture(int width, int height);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;

  // Decodes a PNG or JPEG picture (see picture_decoder.h for the limits; a
  // side is also at most gpuMaxSide()) and takes its size. On failure returns
  // false, sets `error` (when given, one line) and leaves the texture as it was.
  bool loadImage(const unsigned char* data, size_t size, std::string* error = nullptr);
  bool loadImage(const std::vector<unsigned char>& bytes, std::string* error = nullptr) {
    return loadImage(bytes.data(), bytes.size(), error);
  }
  // Reads a picture file. Null with `error` set when it is missing or not a picture.
  static std::shared_ptr<Texture> loadFile(const std::string& path, std::string* error = nullptr);

  // x from the left, y from the bottom. Out-of-range reads give transparent black.
  Color getPixel(int x, int y) const;
  void setPixel(int x, int y, const Color& c);
  // Replaces all pixels (size must stay width x height x 4), bottom row first.
  void setPixels(std::vector<unsigned char> rgba);
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  void resize(int width, int height);

  virtual bool isRenderTarget() const { return false; }

  // Bumped on every pixel change so the backend re-uploads.
  unsigned version = 1;
  // Backend-owned handle; 0 until uploaded. Handles belong to the context
  // numbered gpuContext; a texture met by a later context is uploaded afresh.
  mutable unsigned gpuHandle = 0;
  mutable unsigned gpuVersion = 0;
  mutable unsigned gpuContext = 0;
  // The number of the live GL context, 0 when there is none.
  static unsigned& liveGpuContext();
  // The largest side the GL context takes (0 before one exists).
  static int& gpuMaxSide();
  // The version whose upload failed; it is not tried again until the pixels change.
  mutable unsigned gpuFailedVersion = 0;

  // Writes tightly packed RGBA8 rows (top row first) as a PNG file.
  static bool writePng(const std::string& path, int width, int height, const unsigned char* rgbaTopDown,
                       std::string* error = nullptr);

  // Handles of destroyed textures, for the backend to delete with its context current.
  struct Released {
    std::vector<unsigned> textures, framebuffers, renderbuffers;
  };
  static Released& released();

 protected:
  int width_, height_;
  std::vector<unsigned char> pixels_;
};

}  // namespace yw
