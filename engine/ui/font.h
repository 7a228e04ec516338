#pragma once
// A TrueType font rasterised into glyph atlases, one per pixel size (Latin-1).
// Text is laid out into a rectangle of window pixels and appended to the
// render system's overlay as one quad per glyph.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/ui/text_anchor.h"

namespace yw {

class Texture;

class Font {
 public:
  // Null with `error` set when the file is missing or not a TrueType font.
  static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);
  // The font file shipped with the game, tried before the system's; set it
  // before the first text is drawn.
  static void setShippedFontFile(std::string path);
  // The shipped font, else DejaVu Sans from the system's fonts; null (logged
  // once) when neither loads.
  static std::shared_ptr<Font> defaultFont();
  ~Font();

  // Width of the widest line at `pixelSize`, in pixels.
  float measure(std::string_view text, float pixelSize);
  float lineHeight(float pixelSize);

  // Lays `text` out in `rect` (x, y from the top-left, width, height in window
  // pixels) and draws it on `layer`. Lines break at '\n', and at spaces when
  // `wrap` is set and a line would leave the rectangle.
  void draw(RenderSystem* rs, OverlayLayer layer, std::string_view text, Vec4 rect, float pixelSize, Color color,
            TextAnchor alignment, bool wrap);

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen on the baseline, y down
    float u0, v0, u1, v1;  // v from the bottom of the atlas
    float advance;
  };
  struct Atlas {
    int pixelSize = 0;
    std::shared_ptr<Texture> texture;
    Glyph glyphs[224];
    float ascent = 0, lineHeight = 0;
  };
  struct Line {
    size_t begin, end;
    float width;
  };
  Font() = default;
  Atlas& atlas(float pixelSize, float& scale);
  float advanceOf(Atlas& a, unsigned cp) const;
  void breakLines(Atlas& a, float scale, std::string_view text, float maxWidth, bool wrap);

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
  std::vector<Line> lines_;  // scratch, reused
};

}  // namespace yw
