/*
 * Turns PNG or JPEG bytes into RGBA8 pixels and writes such pixels out as a PNG file. decode()
 * refuses empty or oversized input, then picks a decoder from the first bytes. Each decoder checks
 * the picture's dimensions before it makes the pixel buffer, and hands over pixels, width and
 * height only once decoding has succeeded. PNG failures come back as return values, whereas JPEG
 * failures jump out of libjpeg to the setjmp in readJpeg.
 */
#include "engine/render/picture_decoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <csetjmp>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace yw::picture {
namespace {

constexpr unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegMagic[3] = {0xff, 0xd8, 0xff};
// More scans than any encoder writes; a file with thousands of tiny
// progressive scans would otherwise take minutes to decode.
constexpr int kMaxJpegScans = 500;
constexpr long kMaxJpegMemory = 512L << 20;

bool startsWith(const unsigned char* data, size_t size, const unsigned char* magic, size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

// The sides are tested before the product, so w * h is computed only for sides within maxSide and
// cannot overflow. The limits are inclusive: with the defaults, 8192x8192 is exactly 64 << 20
// pixels and passes.
bool checkSize(long long w, long long h, const Limits& limits, std::string& error) {
  if (w < 1 || h < 1 || w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
    error = std::to_string(w) + "x" + std::to_string(h) + " pixels is outside the limits (1 to " +
            std::to_string(limits.maxSide) + " a side, " + std::to_string(limits.maxPixels >> 20) + " megapixels)";
    return false;
  }
  return true;
}

bool decodePng(const unsigned char* data, size_t size, const Limits& limits, int& width, int& height,
               std::vector<unsigned char>& rgba, std::string& error) {
  // The header chunk comes first; its size is refused before libpng reads on.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    // PNG stores numbers high byte first: 00 00 04 00 reads as 1024. The 8 signature bytes, 4
    // length bytes and 4 type bytes put the width at offset 16 and the height at 20, hence the 24
    // bytes needed.
    auto be32 = [&](size_t at) {
      return (long long)data[at] << 24 | (long long)data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    };
    if (!checkSize(be32(16), be32(20), limits, error)) return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = std::string("damaged PNG picture (") + image.message + ")";
    return false;
  }
  // Covers input that skipped the early check, using the size libpng itself read. From here until
  // the read finishes, the image holds libpng state, so an early return has to free it.
  if (!checkSize(image.width, image.height, limits, error)) {
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on the format: four bytes a pixel, so 100x50
  // takes 20000 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = std::string("damaged PNG picture (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  rgba = std::move(pixels);
  return true;
}

struct JpegError {
  // Has to stay the first member: the callbacks cast libjpeg's pointer to it back to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return. The text is formatted before the jump, while the
// state it describes still exists.
void jpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  e->mgr.format_message(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// Corrupt-data warnings still give a picture; the library's own printing to
// stderr is not wanted.
void jpegQuiet(j_common_ptr) {}

void jpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(e->jump, 1);
  }
}

// The frame that sets the jump point holds no C++ object: the pixels live in
// the caller's frame and are reached through a reference, so a longjmp back
// here skips no destructor and leaves nothing half-known in a register.
bool readJpeg(const unsigned char* data, size_t size, const Limits& limits, int& width, int& height,
              std::vector<unsigned char>& pixels, std::string& error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  // Zeroed so that the failure branch can destroy the struct even if creating it is what failed.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.output_message = jpegQuiet;
  err.message[0] = '\0';
  unsigned char* rowPointer[1] = {nullptr};
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    error = std::string("damaged JPEG picture (") + err.message + ")";
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Creating the decompressor clears the struct apart from its error handler, so the memory limit
  // and progress hook can only be set afterwards.
  cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  progress.progress_monitor = jpegProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!checkSize(cinfo.image_width, cinfo.image_height, limits, error)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // jpeg_read_header picks a default output colour space, so this override belongs between it and
  // jpeg_start_decompress.
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t row = size_t(cinfo.output_width) * 4;
  pixels.resize(row * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    rowPointer[0] = pixels.data() + size_t(cinfo.output_scanline) * row;
    jpeg_read_scanlines(&cinfo, rowPointer, 1);
  }
  jpeg_finish_decompress(&cinfo);
  // Written after the last call that can jump out, so a failed decode leaves the caller's size
  // alone.
  width = int(cinfo.output_width);
  height = int(cinfo.output_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool decodeJpeg(const unsigned char* data, size_t size, const Limits& limits, int& width, int& height,
                std::vector<unsigned char>& rgba, std::string& error) {
  // A decode that fails midway leaves its partial rows here, not in the caller's rgba.
  std::vector<unsigned char> pixels;
  if (!readJpeg(data, size, limits, width, height, pixels, error)) return false;
  rgba = std::move(pixels);
  return true;
}

}  // namespace

bool decode(const unsigned char* data, size_t size, const Limits& limits, int& width, int& height,
            std::vector<unsigned char>& rgba, std::string& error) {
  if (!data || size == 0) {
    error = "empty picture data";
    return false;
  }
  if (size > limits.maxBytes) {
    error = "picture data of " + std::to_string(size) + " bytes is over the limit of " +
            std::to_string(limits.maxBytes >> 20) + " MB";
    return false;
  }
  if (startsWith(data, size, kPngMagic, sizeof kPngMagic)) return decodePng(data, size, limits, width, height, rgba, error);
  if (startsWith(data, size, kJpegMagic, sizeof kJpegMagic))
    return decodeJpeg(data, size, limits, width, height, rgba, error);
  error = "not a PNG or JPEG picture";
  return false;
}

// The buffer must hold width * height * 4 bytes; no length is passed to check it against.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgbaTopDown, std::string& error) {
  if (width <= 0 || height <= 0 || !rgbaTopDown) {
    error = "nothing to write";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgbaTopDown, 0, nullptr)) {
    error = "cannot write PNG file '" + path + "' (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace yw::picture
