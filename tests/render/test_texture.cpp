/*
 * Checks how pictures become textures, and how sprites and materials react to their inputs. The
 * loading tests put bytes or a written PNG in the test temp folder and read them back through
 * loadFile or loadImage, while the sprite and material tests work purely in memory. File names are
 * fixed, so each test uses its own names to stay independent of the others.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/core/log.h"

using namespace yw;

namespace {

std::string tempPath(const std::string& name) { return testing::TempDir() + "/yw_tex_" + name; }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TextureLoad, BadPicturesAreRefusedWithAClearError) {
  writeFile(tempPath("garbage.jpg"), "this is not a picture at all");
  writeFile(tempPath("empty.png"), "");
  // The explicit length keeps the embedded zero bytes, where a plain literal would stop at the
  // first one: 8 signature bytes, 4 length bytes and 4 for IHDR make 16.
  writeFile(tempPath("truncated.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  struct Case {
    std::string path, mentions;
  };
  const Case cases[] = {
      {tempPath("missing.png"), "cannot open picture file"},
      {tempPath("garbage.jpg"), "not a PNG or JPEG picture"},
      {tempPath("empty.png"), "empty picture data"},
      {tempPath("truncated.png"), "not a PNG or JPEG picture"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Texture::loadFile(c.path, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The message must also name the file, whichever stage refused it.
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

TEST(TextureLoad, FailedLoadKeepsTheTextureAsItWas) {
  Texture t(512, 512);
  const std::string junk = "junk";
  std::string error;
  EXPECT_FALSE(t.loadImage(reinterpret_cast<const unsigned char*>(junk.data()), junk.size(), &error));
  EXPECT_EQ(t.width(), 512);
  // A new texture reads white, so size and pixel together show that the failed load changed
  // neither.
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
  // Reading outside the 2x2 picture gives clear rather than a wrapped or clamped pixel.
  EXPECT_EQ(t->getPixel(5, 5), Color::clear());
}

TEST(TextureLoad, LoadImageTakesThePictureSize) {
  const unsigned char rgba[] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
  const std::string path = tempPath("wide.png");
  ASSERT_TRUE(Texture::writePng(path, 3, 1, rgba));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses stop this line from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture t(512, 512);
  ASSERT_TRUE(t.loadImage(bytes));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 1);
}

TEST(SpriteCreate, WholeTextureAndOutOfRangeRectangles) {
  auto tex = std::make_shared<Texture>(512, 256);
  auto s = Sprite::create(tex, {0, 0, 512, 256}, {0.5f, 0.5f}, 128);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->uvRect(), Vec4(0, 0, 1, 1));
  EXPECT_EQ(s->pixelsPerUnit, 128);
  LogCapture logs;
  // One pixel wider than the 512 texture is enough to be refused; each refusal here adds one log
  // line, hence two below.
  EXPECT_EQ(Sprite::create(tex, {0, 0, 513, 256}), nullptr);
  EXPECT_EQ(Sprite::create(nullptr, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(logs.lines().size(), 2u);
}

TEST(MaterialColor, NamedColourPropertiesAndTransparency) {
  Material m(Color::red());
  EXPECT_EQ(m.getColor("_Color"), Color::red());
  Color c = m.getColor("_Color");
  c.a = 0.5f;
  m.setColor("_Color", c);
  EXPECT_TRUE(m.transparent());
  EXPECT_EQ(m.color().a, 0.5f);
  EXPECT_FALSE(m.hasProperty("_EmissionColor"));
}

}  // namespace
