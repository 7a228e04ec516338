/*
 * Rasterises glyphs with stb_truetype into one texture atlas per whole pixel size, built on first
 * use, and lays out and draws text from them. Measuring, line height and drawing all go through
 * atlas(), which also returns a scale that atlas metrics must be multiplied by to get window
 * pixels. breakLines leaves its result in the shared scratch list lines_, so each call overwrites
 * the last one's lines. The font bytes in data_ must stay in place as long as info_ is used,
 * because stb_truetype keeps a pointer into them.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace yw {
namespace {
// Code points 32 to 255. Font::Atlas::glyphs in font.h is sized 224 to match kCount, so the two
// must change together.
constexpr int kFirst = 32, kCount = 224;
constexpr int kMaxBaked = 96;  // larger sizes scale the 96 px atlas, filtered

// Next code point of UTF-8 text; malformed bytes read as '?'.
unsigned nextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The top bits of the lead byte tell how many continuation bytes follow: 0xC3 gives 1, 0xE2
  // gives 2, and a stray 0x80 gives -1 and reads as '?'.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return '?';
  unsigned cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A bad continuation byte is not consumed, so it is decoded afresh by the next call. The lead
    // byte is already behind i, so callers' loops still advance.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 = 233, the
    // code point of e acute.
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}
// Slot in the glyph arrays: 'A' (65) gives 33. Anything outside the baked range, tabs included,
// takes the slot of '?', 31.
unsigned glyphIndex(unsigned cp) { return cp >= kFirst && cp < kFirst + kCount ? cp - kFirst : '?' - kFirst; }
}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because destroying info_ needs the complete Info type, which font.h only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font file '" + path + "'";
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<Info>();
  // Files of 12 bytes or fewer are refused before stb reads their header. Index 0 picks the first
  // font of a collection, the same index atlas() packs from.
  const int offset = f->data_.size() > 12 ? stbtt_GetFontOffsetForIndex(f->data_.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
    if (error) *error = "font file '" + path + "' is not a TrueType font";
    return nullptr;
  }
  return f;
}

namespace {
std::string& shippedFontFile() {
  static std::string path;
  return path;
}
}  // namespace

void Font::setShippedFontFile(std::string path) { shippedFontFile() = std::move(path); }

std::shared_ptr<Font> Font::defaultFont() {
  // The lambda runs on the first call only and its result is kept, null included, so a shipped
  // path set later has no effect.
  static std::shared_ptr<Font> font = [] {
    std::string error;
    if (!shippedFontFile().empty()) {
      if (auto f = load(shippedFontFile(), &error)) return f;
      log::debug("the shipped font does not load (" + error + "); trying the system's");
    }
    auto f = load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &error);
    if (!f) log::error("no default font, texts are not drawn: " + error + " (install fonts-dejavu-core)");
    return f;
  }();
  return font;
}

// Finds the atlas for a size or builds it. The map holds pointers, so a returned reference stays
// valid when other sizes are added.
Font::Atlas& Font::atlas(float pixelSize, float& scale) {
  // Up to the largest baked size, text is drawn at a whole pixel size, one
  // texel to one pixel: a scale a hair off 1 doubles or drops a texel column
  // here and there, which shows as streaks and uneven letters.
  int size = std::clamp(int(std::lround(pixelSize)), 4, kMaxBaked);
  // For example 14.4 uses the 14 px atlas at scale 1, and 120 uses the 96 px atlas at scale 1.25.
  // Sizes below 4 are drawn at 4.
  const bool magnified = pixelSize > float(kMaxBaked);
  scale = magnified ? pixelSize / float(kMaxBaked) : 1.0f;
  auto& slot = atlases_[size];
  if (slot) return *slot;
  slot = std::make_unique<Atlas>();
  Atlas& a = *slot;
  a.pixelSize = size;
  int dim = 256;
  std::vector<unsigned char> bitmap;
  stbtt_packedchar packed[kCount];
  // Doubles the square bitmap from 256 until the whole range packs, stopping at 4096. Each try
  // starts again from a cleared bitmap.
  for (;;) {
    bitmap.assign(size_t(dim) * size_t(dim), 0);
    stbtt_pack_context pc;
    // Two texels between glyphs keep a filtered, magnified atlas from bleeding.
    stbtt_PackBegin(&pc, bitmap.data(), dim, dim, 0, 2, nullptr);
    // STBTT_POINT_SIZE makes the size the em height, in line with stbtt_ScaleForMappingEmToPixels
    // below; otherwise glyphs and line metrics would be scaled differently.
    const bool ok = stbtt_PackFontRange(&pc, data_.data(), 0, STBTT_POINT_SIZE(float(size)), kFirst, kCount, packed);
    stbtt_PackEnd(&pc);
    if (ok || dim >= 4096) break;
    dim *= 2;
  }
  // White with the coverage in alpha, bottom row first like every texture.
  std::vector<unsigned char> rgba(size_t(dim) * size_t(dim) * 4);
  for (int y = 0; y < dim; ++y)
    for (int x = 0; x < dim; ++x) {
      // stb writes the top row first, so rows are flipped: in a 256 atlas, row 0 lands in row 255.
      unsigned char* p = &rgba[(size_t(dim - 1 - y) * size_t(dim) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = bitmap[size_t(y) * size_t(dim) + size_t(x)];
    }
  a.texture = std::make_shared<Texture>(dim, dim);
  a.texture->setPixels(std::move(rgba));
  a.texture->wrapMode = WrapMode::Clamp;
  a.texture->filterMode = size == kMaxBaked ? FilterMode::Bilinear : FilterMode::Point;
  for (int i = 0; i < kCount; ++i) {
    float px = 0, py = 0;
    stbtt_aligned_quad q;
    // The pen starts at zero for every glyph, so the quad holds offsets from the pen; the advance
    // is stored separately.
    stbtt_GetPackedQuad(packed, dim, dim, i, &px, &py, &q, 0);
    // The rows were flipped, so v is 1 - t and the ends swap: t from 0.1 to 0.2 becomes v from 0.8
    // to 0.9.
    a.glyphs[i] = {q.x0, q.y0, q.x1, q.y1, q.s0, 1 - q.t1, q.s1, 1 - q.t0, packed[i].xadvance};
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
  const float s = stbtt_ScaleForMappingEmToPixels(&info_->font, float(size));
  a.ascent = float(asc) * s;
  // The descent is negative below the baseline, so subtracting it adds its depth to the line
  // height.
  a.lineHeight = float(asc - desc + gap) * s;
  return a;
}

float Font::advanceOf(Atlas& a, unsigned cp) const { return a.glyphs[glyphIndex(cp)].advance; }

// Greedy line breaking in one pass; lines hold byte offsets into text, and widths are in scaled
// pixels. A word wider than maxWidth with no space before it on the line is not split and runs
// over.
void Font::breakLines(Atlas& a, float scale, std::string_view text, float maxWidth, bool wrap) {
  lines_.clear();
  size_t lineStart = 0, lastSpace = std::string_view::npos;
  float width = 0, widthAtSpace = 0;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    const unsigned cp = nextCodePoint(text, i);
    if (cp == '\n') {
      lines_.push_back({lineStart, at, width});
      lineStart = i;
      width = 0;
      lastSpace = std::string_view::npos;
      continue;
    }
    const float adv = advanceOf(a, cp) * scale;
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    } else if (wrap && width + adv > maxWidth && lastSpace != std::string_view::npos) {
      lines_.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      // What follows the space moves to the new line. With advances of 10 and maxWidth 45, "ab
      // cde" overflows at 'd': "ab" is stored with width 20, and 40 - (20 + 10) leaves 10 for the
      // 'c'.
      width -= widthAtSpace + advanceOf(a, ' ') * scale;
      lastSpace = std::string_view::npos;
    }
    width += adv;
  }
  // The last line is added even when empty, so lines_ has at least one entry and a trailing '\n'
  // counts as a further line.
  lines_.push_back({lineStart, text.size(), width});
}

float Font::measure(std::string_view text, float pixelSize) {
  float scale = 1;
  Atlas& a = atlas(pixelSize, scale);
  // With wrap off the maxWidth of 0 is ignored, and only '\n' ends a line.
  breakLines(a, scale, text, 0, false);
  float w = 0;
  for (auto& l : lines_) w = std::max(w, l.width);
  return w;
}

float Font::lineHeight(float pixelSize) {
  float scale = 1;
  return atlas(pixelSize, scale).lineHeight * scale;
}

void Font::draw(RenderSystem* rs, OverlayLayer layer, std::string_view text, Vec4 rect, float pixelSize, Color color,
                TextAnchor alignment, bool wrap) {
  if (!rs || text.empty() || pixelSize <= 0.5f) return;
  float scale = 1;
  Atlas& a = atlas(pixelSize, scale);
  breakLines(a, scale, text, rect.z, wrap);
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2, row 1.
  const int col = int(alignment) % 3, row = int(alignment) / 3;
  const float lh = a.lineHeight * scale;
  const float total = lh * float(lines_.size());
  // Nothing is clipped: a 60 px block centred in a 40 px rectangle starts 10 px above it.
  float y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.w - total) * 0.5f : rect.w - total);
  for (const Line& l : lines_) {
    float x = rect.x + (col == 0 ? 0 : col == 1 ? (rect.z - l.width) * 0.5f : rect.z - l.width);
    // Whole-pixel starts keep point-filtered texels on window pixels. y itself stays unrounded, so
    // rounding does not add up over the lines.
    const float baseline = std::round(y + a.ascent * scale);
    x = std::round(x);
    for (size_t i = l.begin; i < l.end;) {
      const unsigned cp = nextCodePoint(text, i);
      const Glyph& g = a.glyphs[glyphIndex(cp)];
      // A glyph without width gets no quad but still moves the pen.
      if (g.x1 > g.x0) {
        OverlayQuad q;
        q.texture = a.texture.get();
        q.rect = {x + g.x0 * scale, baseline + g.y0 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
        q.uv = {g.u0, g.v0, g.u1, g.v1};
        q.color = color;
        q.alphaOnly = true;
        rs->addOverlayQuad(layer, q);
      }
      x += g.advance * scale;
    }
    y += lh;
  }
}

}  // namespace yw
