/*
 * Covers loading pictures into textures, and the sprites and materials that use them. Small
 * helpers assemble PNG and JPEG headers byte by byte, so that damaged or oversized pictures can be
 * tested without storing any, and libjpeg or writePng supplies the good ones. Files go to the
 * test's temporary directory and come back through Texture::loadFile, or as bytes through
 * loadImage. A refused picture must give a readable error and leave an existing texture as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/core/log.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

using namespace yw;

namespace {

std::string tempPath(const std::string& name) { return testing::TempDir() + "/yw_tex_" + name; }

void writeFile(const std::string& path, const std::string& bytes) {
  // The unnamed stream closes at the end of the statement, so the file is complete before anyone
  // reads it. Binary mode keeps line ends unchanged, which the PNG signature depends on.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Takes numbers instead of a literal, because a zero byte would end a C string; values up to 255
// keep their bit pattern in the cast.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

// Most significant byte first, as PNG stores its numbers: 17000 is 0x4268 and becomes 00 00 42 68.
std::string be32(unsigned v) { return bytes({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }

// The CRC that PNG chunks carry, computed bit by bit: it starts with all bits set, shifts right
// and is inverted at the end. The text "123456789" gives 0xcbf43926.
unsigned crc32(const std::string& data) {
  unsigned c = 0xffffffffu;
  // The bytes must be unsigned; a negative char would be sign-extended and disturb the upper 24
  // bits.
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// A PNG signature and header chunk with a correct checksum: all a decoder
// needs to learn the size.
std::string pngHeader(unsigned w, unsigned h) {
  // The checksum covers the chunk's type and data but not its length. The data is two sizes of 4
  // bytes and 5 single bytes, hence the 13 below.
  const std::string chunk = "IHDR" + be32(w) + be32(h) + bytes({8, 6, 0, 0, 0});
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk));
}

// Start of image, a frame header of the given size and a scan header.
std::string jpegHeader(int w, int h) {
  // The height comes before the width, each as high and low byte: 9000 is split into 35 and 40, as
  // 35 * 256 + 40 = 9000.
  return bytes({0xff, 0xd8, 0xff, 0xc0, 0, 11, 8, h >> 8, h & 255, w >> 8, w & 255, 1, 1, 0x11, 0, 0xff, 0xda, 0, 8,
                1, 1, 0, 0, 63, 0});
}

TEST(TextureLoad, BadPicturesAreRefusedWithAClearError) {
  // A TGA header claiming 24032 x 9758, a GIF header, a BMP 0 pixels wide.
  writeFile(tempPath("huge.tga"), bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xe0, 0x5d, 0x1e, 0x26, 32}));
  // The length is passed because the literal contains zero bytes, at the first of which the string
  // would otherwise end.
  writeFile(tempPath("tiny.gif"), std::string("GIF89a\x01\0\x01\0\0\0\0;", 14));
  writeFile(tempPath("zero.bmp"), "BM" + std::string(16, '\0') + std::string(4, '\0') + bytes({1, 0, 0, 0}));
  writeFile(tempPath("garbage.jpg"), "this is not a picture at all");
  writeFile(tempPath("empty.png"), "");
  // Cut off after the 8 signature bytes, the chunk length and the chunk type, so the size is
  // missing.
  writeFile(tempPath("truncated.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  writeFile(tempPath("zero-wide.png"), pngHeader(0, 5));
  writeFile(tempPath("header-only.png"), pngHeader(4, 4));
  writeFile(tempPath("wide.png"), pngHeader(17000, 8));
  // That is 67117056 pixels, one row more than 8192 x 8192.
  writeFile(tempPath("many-pixels.png"), pngHeader(8192, 8193));
  writeFile(tempPath("huge.jpg"), jpegHeader(9000, 9000));
  // Unlike the PNG of zero width, this one is expected to be reported as damaged: libjpeg itself
  // rejects an empty image while reading the header.
  writeFile(tempPath("zero.jpg"), jpegHeader(0, 16));
  // The size is acceptable, but the tables needed for decoding are missing, so the failure comes
  // after the size check.
  writeFile(tempPath("no-tables.jpg"), jpegHeader(16, 16) + std::string(64, '\x55'));
  // The same header as header-only.png; the different error expected for it shows that the file's
  // length is judged before its content.
  writeFile(tempPath("big.png"), pngHeader(4, 4));
  std::filesystem::resize_file(tempPath("big.png"), (size_t(32) << 20) + 1);  // sparse: nothing is written
  struct Case {
    std::string name, mentions;
  };
  const Case cases[] = {
      {"missing.png", "cannot open picture file"},
      {"huge.tga", "not a PNG or JPEG picture"},
      {"tiny.gif", "not a PNG or JPEG picture"},
      {"zero.bmp", "not a PNG or JPEG picture"},
      {"garbage.jpg", "not a PNG or JPEG picture"},
      {"empty.png", "empty picture data"},
      {"truncated.png", "damaged PNG picture"},
      {"zero-wide.png", "0x5 pixels is outside the limits"},
      {"header-only.png", "damaged PNG picture"},
      {"wide.png", "17000x8 pixels is outside the limits"},
      {"many-pixels.png", "8192x8193 pixels is outside the limits"},
      {"huge.jpg", "9000x9000 pixels is outside the limits"},
      {"zero.jpg", "damaged JPEG picture"},
      {"no-tables.jpg", "damaged JPEG picture"},
      {"big.png", "over the limit of 32 MB"},
  };
  for (const Case& c : cases) {
    const std::string path = tempPath(c.name);
    std::string error;
    EXPECT_EQ(Texture::loadFile(path, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    // The message has to name the file and stay on one line, so that it makes sense by itself in a
    // log.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// A baseline JPEG made by the library itself: 16 x 8, left half red, right half blue.
std::vector<unsigned char> smallJpeg() {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager has to be in place before the compressor is created, since creation can
  // already report errors. The standard one ends the process on a fatal error.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // Starting from null makes jpeg_mem_dest allocate the buffer itself, which leaves the caller to
  // free it.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = 16;
  c.image_height = 8;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  // All 8 rows are alike, so one row is filled once and written repeatedly.
  unsigned char row[16 * 3];
  for (int x = 0; x < 16; ++x) {
    row[x * 3] = x < 8 ? 255 : 0;
    row[x * 3 + 1] = 0;
    row[x * 3 + 2] = x < 8 ? 0 : 255;
  }
  // The library advances next_scanline with each row written, which ends the loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The pointer and size are final only after jpeg_finish_compress, and the copy must be made
  // before the buffer is freed.
  std::vector<unsigned char> bytes(out, out + outSize);
  jpeg_destroy_compress(&c);
  // Destroying the compressor does not release the output buffer.
  std::free(out);
  return bytes;
}

TEST(TextureLoad, JpegDecodesWithItsSizeAndColours) {
  Texture t(1, 1);
  std::string error;
  ASSERT_TRUE(t.loadImage(smallJpeg(), &error)) << error;
  EXPECT_EQ(t.width(), 16);
  EXPECT_EQ(t.height(), 8);
  // Both samples lie well away from the edge at x = 8, where JPEG compression blurs the colours
  // into each other; the thresholds allow for the remaining loss.
  const Color left = t.getPixel(2, 4), right = t.getPixel(13, 4);
  EXPECT_GT(left.r, 0.9f);
  EXPECT_LT(left.b, 0.1f);
  EXPECT_GT(right.b, 0.9f);
  EXPECT_EQ(left.a, 1.0f);
}

TEST(TextureLoad, FailedLoadKeepsTheTextureAsItWas) {
  Texture t(512, 512);
  const std::string junk = "junk";
  std::string error;
  EXPECT_FALSE(t.loadImage(reinterpret_cast<const unsigned char*>(junk.data()), junk.size(), &error));
  EXPECT_EQ(t.width(), 512);
  // A new texture is white, so white here means that the failed load wrote nothing.
  EXPECT_EQ(t.getPixel(3, 3), Color::white());
}

TEST(TextureLoad, PngRoundTripKeepsSizeAndOrientation) {
  // 2x2, top row red/green, bottom row blue/white, written top row first.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const std::string path = tempPath("round.png");
  ASSERT_TRUE(Texture::writePng(path, 2, 2, rgba));
  std::string error;
  auto t = Texture::loadFile(path, &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 2);
  // y counts from the bottom.
  EXPECT_EQ(t->getPixel(0, 1), Color::red());
  EXPECT_EQ(t->getPixel(1, 1), Color::green());
  EXPECT_EQ(t->getPixel(0, 0), Color::blue());
  // Reading outside the picture gives the clear colour instead of the nearest pixel.
  EXPECT_EQ(t->getPixel(5, 5), Color::clear());
}

TEST(TextureLoad, LoadImageTakesThePictureSize) {
  const unsigned char rgba[] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
  const std::string path = tempPath("three-by-one.png");
  ASSERT_TRUE(Texture::writePng(path, 3, 1, rgba));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep the line from being parsed as a function
  // declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Much larger than the picture, to show that loading replaces the size and does not draw into
  // the existing area.
  Texture t(512, 512);
  ASSERT_TRUE(t.loadImage(bytes));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 1);
}

TEST(SpriteCreate, WholeTextureAndOutOfRangeRectangles) {
  auto tex = std::make_shared<Texture>(512, 256);
  auto s = Sprite::create(tex, {0, 0, 512, 256}, {0.5f, 0.5f}, 128);
  ASSERT_TRUE(s);
  // The rectangle is in pixels and the result in fractions of the texture, so 512 x 256 of a 512 x
  // 256 texture becomes 0 to 1 on both axes.
  EXPECT_EQ(s->uvRect(), Vec4(0, 0, 1, 1));
  EXPECT_EQ(s->pixelsPerUnit, 128);
  LogCapture logs;
  // One pixel too wide is refused outright and not clamped.
  EXPECT_EQ(Sprite::create(tex, {0, 0, 513, 256}), nullptr);
  EXPECT_EQ(Sprite::create(nullptr, {0, 0, 1, 1}), nullptr);
  // One line for each refusal, and none from the valid sprite, which was made before the capture
  // began.
  EXPECT_EQ(logs.lines().size(), 2u);
}

TEST(MaterialColor, NamedColourPropertiesAndTransparency) {
  Material m(Color::red());
  EXPECT_EQ(m.getColor("_Color"), Color::red());
  Color c = m.getColor("_Color");
  c.a = 0.5f;
  m.setColor("_Color", c);
  // Setting an alpha below 1 is enough to make the material transparent; no separate switch is
  // set.
  EXPECT_TRUE(m.transparent());
  EXPECT_EQ(m.color().a, 0.5f);
  EXPECT_FALSE(m.hasProperty("_EmissionColor"));
}

}  // namespace
