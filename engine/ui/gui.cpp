/*
 * Records each label and texture call of the current frame and, when there is a render system to
 * draw with, adds it to the overlay's Gui layer. Both calls take their slot from nextRecord, which
 * starts the list over when the engine's frame count changes. Slots are reused between frames, so
 * g_used, not the vector's size, tells how many are current.
 */
#include "engine/ui/gui.h"

#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace yw::gui {
namespace {
std::vector<Record> g_records;
size_t g_used = 0;
long long g_frame = -1;

// The reference holds only until the next call, since growing the vector may move the records.
// Without an engine the frame stays 0 and records pile up.
Record& nextRecord() {
  const long long f = Engine::exists() ? Engine::current().frameCount() : 0;
  if (f != g_frame) {
    g_frame = f;
    g_used = 0;
  }
  if (g_used == g_records.size()) g_records.emplace_back();
  return g_records[g_used++];
}
}  // namespace

void label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  Record& r = nextRecord();
  r.kind = Record::Kind::Label;
  r.rect = rect;
  r.text.assign(text);
  r.style = style;
  // The reused slot may have held a texture record, so its pointers are cleared.
  r.texture = nullptr;
  r.material = nullptr;
  RenderSystem* rs = RenderSystem::current();
  if (!rs || !rs->hasContext()) return;
  if (auto font = Font::defaultFont())
    font->draw(rs, OverlayLayer::Gui, text, {rect.x, rect.y, rect.width, rect.height}, float(style.fontSize), style.color,
               style.alignment, style.wordWrap);
}

void drawTexture(const GuiRect& rect, const Texture* texture, const Material* material) {
  Record& r = nextRecord();
  r.kind = Record::Kind::Texture;
  r.rect = rect;
  r.text.clear();
  r.texture = texture;
  r.material = material;
  RenderSystem* rs = RenderSystem::current();
  if (!rs || !texture) return;
  OverlayQuad q;
  q.texture = texture;
  q.rect = {rect.x, rect.y, rect.width, rect.height};
  if (material) {
    q.color = material->color();
    const Vec2 o = material->mainTextureOffset, s = material->mainTextureScale;
    // Offset 0.5 with scale 0.5 shows the texture from 0.5 to 1 on that axis.
    q.uv = {o.x, o.y, o.x + s.x, o.y + s.y};
  }
  rs->addOverlayQuad(OverlayLayer::Gui, q);
}

// The returned list is one shared copy, refreshed only by calling this again.
const std::vector<Record>& frameRecords() {
  static std::vector<Record> view;
  // Only the records of the latest frame that drew.
  view.assign(g_records.begin(), g_records.begin() + long(g_used));
  return view;
}

}  // namespace yw::gui
