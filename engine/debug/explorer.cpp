/*
 * Draws a debug overlay of the scene trees, the selected object, timings and stored settings over
 * the game, toggled with F12. The first opening builds the Dear ImGui context on the GL window
 * current at that moment; closing keeps it, and a failure is remembered rather than tried again.
 * While the overlay is open, events go through ImGui first and may be withheld from the game.
 * Drawing reads fresh data from the model, and edits go back through it. Without ImGui, opening
 * only logs a single warning.
 */
#include "engine/debug/explorer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

#if YW_HAVE_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>
#endif

namespace yw {

// The engine takes ownership, so the reference is good only while the engine keeps the subsystem.
// The downcast relies on addSubsystem returning the object it was given.
Explorer& Explorer::install(Engine& engine) {
  return *static_cast<Explorer*>(engine.addSubsystem(std::make_unique<Explorer>(engine)));
}

Explorer::Explorer(Engine& engine) : engine_(&engine), model_(engine) {}

bool Explorer::handleEvent(const void* sdlEvent) {
  const auto* ev = static_cast<const SDL_Event*>(sdlEvent);
  if (ev->type == SDL_KEYDOWN && ev->key.keysym.sym == SDLK_F12) {
    // A held key sends repeats, which would flip the overlay open and shut; they are swallowed
    // without effect.
    if (!ev->key.repeat) setOpen(!open_);
    return true;
  }
#if YW_HAVE_IMGUI
  // GetIO needs a live ImGui context, and that exists only as long as gui_ does.
  if (!open_ || !gui_) return false;
  ImGui_ImplSDL2_ProcessEvent(ev);
  const ImGuiIO& io = ImGui::GetIO();
  switch (ev->type) {
    // Releases always reach the game, so nothing it saw pressed stays held.
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      // ImGui works this flag out in NewFrame, so it reflects the overlay as last drawn.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
#else
  return false;
#endif
}

#if YW_HAVE_IMGUI

namespace {

constexpr int kHistory = 120;  // frames of the timing graph
constexpr int kRefreshFrames = 15;  // the trees and keys are read again this often

// A field's widget: editable while `editable`, else greyed. Returns the new
// value when the user changed it.
bool fieldWidget(const explorer::Field& f, bool editable, FieldValue& out) {
  // The widgets edit a local copy, so the field itself is untouched until the caller passes `out`
  // to the model. `out` is set only when this returns true.
  ImGui::BeginDisabled(!editable || !f.editable());
  bool changed = false;
  const char* label = f.name.c_str();
  if (const bool* b = std::get_if<bool>(&f.value)) {
    bool v = *b;
    if ((changed = ImGui::Checkbox(label, &v))) out = v;
  } else if (const int* i = std::get_if<int>(&f.value)) {
    int v = *i;
    if ((changed = ImGui::DragInt(label, &v))) out = v;
  } else if (const float* x = std::get_if<float>(&f.value)) {
    float v = *x;
    // The speed is per pixel: dragging 50 pixels adds 0.5. Equal bounds of 0 mean no limits.
    if ((changed = ImGui::DragFloat(label, &v, 0.01f, 0, 0, "%.3f"))) out = v;
  } else if (const Vec3* p = std::get_if<Vec3>(&f.value)) {
    Vec3 v = *p;
    // ImGui reads and writes three floats starting at v.x, so this relies on x, y and z lying side
    // by side in Vec3.
    if ((changed = ImGui::DragFloat3(label, &v.x, 0.01f, 0, 0, "%.3f"))) out = v;
  } else if (const std::string* s = std::get_if<std::string>(&f.value)) {
    std::string v = *s;
    // Typing changes nothing until Enter. Although v is rebuilt from the field on each frame,
    // ImGui holds the text being typed itself.
    if ((changed = ImGui::InputText(label, &v, ImGuiInputTextFlags_EnterReturnsTrue))) out = v;
  }
  ImGui::EndDisabled();
  return changed;
}

void fieldList(const explorer::Model& model, const std::vector<explorer::Field>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    // The index keeps two fields of the same name from sharing one widget ID.
    ImGui::PushID(int(i));
    FieldValue v;
    if (fieldWidget(fields[i], model.paused(), v)) model.write(fields[i], v);
    ImGui::PopID();
  }
}

// The camera whose view the wireframes are drawn over: the main camera, else
// the first one drawing to the window.
const Camera* viewCamera() {
  if (const Camera* c = Camera::main()) return c;
  for (const Camera* c : Camera::allCameras())
    if (!c->targetTexture) return c;
  return nullptr;
}

}  // namespace

struct Explorer::Gui {
  std::vector<explorer::Segment> segments;
  std::vector<explorer::Label> labels;
  std::vector<SettingsStore::Entry> keys;
  // A ring buffer: historyAt is the slot written next, which is also the oldest sample once the
  // ring is full.
  float frameMs[kHistory] = {};
  int historyAt = 0;
  long long nextRefresh = 0;
  bool wires = true;

  Gui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
  }
  ~Gui() {
    // Both backends keep their state in the ImGui context, so they go before it. The OpenGL one
    // also deletes GL objects, which needs the GL context to be still there.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;
};

bool Explorer::builtIn() { return true; }

Explorer::~Explorer() { engine_->setMeasureTimings(false); }

void Explorer::sceneUnloading(Scene& scene) {
  // The persistent scene goes only when the engine ends, while the window and
  // its context still exist (the render system may be destroyed before us).
  if (&scene != &engine_->persistentScene()) return;
  // Cleared together with gui_, because draw() dereferences gui_ with no check of its own beyond
  // open_.
  open_ = false;
  gui_.reset();
}

// Keeps the rule the other methods depend on: open_ is true only when gui_ exists. Must run on the
// thread where the GL context is current, or SDL reports no window.
void Explorer::setOpen(bool on) {
  if (on && !gui_ && !failed_) {
    const RenderSystem* rs = RenderSystem::current();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!rs || !rs->hasContext() || !window) {
      log::warning("explorer: no window with a GL context to draw in; it stays closed");
      // Later F12 presses then stay silent instead of logging the same warning again.
      failed_ = true;
    } else {
      gui_ = std::make_unique<Gui>();
      if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext()) ||
          !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::warning("explorer: Dear ImGui could not start on this window; it stays closed");
        gui_.reset();
        failed_ = true;
      }
    }
  }
  open_ = on && gui_;
  engine_->setMeasureTimings(open_);
  // Any frame count reaches 0, so the first draw after opening reads the tree and keys anew
  // instead of showing old ones.
  if (open_) gui_->nextRefresh = 0;
}

void Explorer::renderOverlay() {
  if (!open_) return;
  draw();
}

void Explorer::draw() {
  Gui& g = *gui_;
  // Listing the keys reads the whole settings table when a file store is installed, so it is
  // spaced out: a refresh at frame 100 sets the next for frame 115.
  if (engine_->frameCount() >= g.nextRefresh) {
    model_.refreshTree();
    g.keys = prefs().entries();
    g.nextRefresh = engine_->frameCount() + kRefreshFrames;
  }
  // Done on each draw, unlike the tree, so the shown field values follow the running game.
  model_.refreshSelection();
  const FrameTimings& t = engine_->timings();
  g.frameMs[g.historyAt] = engine_->unscaledDeltaTime() * 1000;
  g.historyAt = (g.historyAt + 1) % kHistory;

  // The backends come first: they supply the display size, time and input that ImGui::NewFrame
  // works from.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const float w = float(screen::width()), h = float(screen::height());

  // Trigger volumes over the 3D view.
  if (const Camera* cam = viewCamera(); cam && g.wires) {
    explorer::triggerWires(*engine_, g.segments, g.labels);
    const Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    const Vec4 px = cam->pixelRect(int(w), int(h));
    // Maps clip space to window pixels and flips y, since ImGui counts down from the top. With a
    // camera rect of 0, 0, 800, 600 in a window 600 high, ndc (0, 0.5) lands at (400, 150).
    // Dividing by w is why callers must rule out w near zero first.
    auto toScreen = [&](Vec4 clip) {
      const Vec3 ndc = Vec3(clip) / clip.w;
      return ImVec2(px.x + (ndc.x * 0.5f + 0.5f) * px.z, h - (px.y + (ndc.y * 0.5f + 0.5f) * px.w));
    };
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImU32 wire = IM_COL32(80, 255, 120, 220), text = IM_COL32(255, 255, 160, 255);
    for (const explorer::Segment& s : g.segments) {
      Vec4 a = vp * Vec4(s.a, 1), b = vp * Vec4(s.b, 1);
      // Clip against the near plane (w > small) so lines behind the eye vanish.
      constexpr float kNear = 1e-3f;
      if (a.w < kNear && b.w < kNear) continue;
      // Moves the hidden end along the line to where w equals kNear. With a.w = -1 and b.w = 3 the
      // factor is 2.999 / 4 = 0.74975, and 3 - 4 * 0.74975 = 0.001.
      if (a.w < kNear) a = b + (a - b) * ((b.w - kNear) / (b.w - a.w));
      if (b.w < kNear) b = a + (b - a) * ((a.w - kNear) / (a.w - b.w));
      dl->AddLine(toScreen(a), toScreen(b), wire, 1.5f);
    }
    for (const explorer::Label& l : g.labels) {
      const Vec4 c = vp * Vec4(l.at, 1);
      // A point cannot be shortened like a line, so a label too close to the eye or behind it is
      // dropped.
      if (c.w > 0.1f) dl->AddText(toScreen(c), text, l.text.c_str());
    }
  }

  // Scenes.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(320, h * 0.6f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scenes")) {
    for (const explorer::SceneTree& tree : model_.tree()) {
      ImGui::PushID(tree.scene.c_str());
      if (ImGui::CollapsingHeader(tree.scene.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        // `pushed` counts the tree levels ImGui has open; `skipBelow` is the depth of a closed row
        // whose descendants are being passed over. A closed row at depth 1 hides the following
        // rows of depth 2 and more, until one of depth 1 or less.
        int pushed = 0, skipBelow = INT_MAX;
        for (size_t i = 0; i < tree.rows.size(); ++i) {
          const explorer::TreeRow& row = tree.rows[i];
          if (row.depth > skipBelow) continue;
          skipBelow = INT_MAX;
          // Closes levels until the row's parent is innermost: after open rows at depths 0 and 1,
          // a row at depth 0 pops both.
          for (; pushed > row.depth; --pushed) ImGui::TreePop();
          GameObject* o = row.object.get();
          if (!o) continue;
          ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
          // A leaf pushes no level, so it must not be counted in `pushed` below.
          if (!row.hasChildren) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
          if (o == model_.selected()) flags |= ImGuiTreeNodeFlags_Selected;
          const bool active = o->activeInHierarchy();
          if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
          // The row index serves as the ID, so siblings with equal names stay apart.
          const bool opened = ImGui::TreeNodeEx(reinterpret_cast<void*>(i), flags, "%s", row.name.c_str());
          if (!active) ImGui::PopStyleColor();
          // A click on the arrow only folds or unfolds the row; it does not change the selection.
          if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) model_.select(o);
          if (row.hasChildren) {
            if (opened) ++pushed;
            else skipBelow = row.depth;
          }
        }
        for (; pushed > 0; --pushed) ImGui::TreePop();
      }
      ImGui::PopID();
    }
  }
  // End is due whatever Begin returned, unlike EndTable further down, which belongs only to a
  // table that did open.
  ImGui::End();

  // The selected object.
  ImGui::SetNextWindowPos(ImVec2(w - 390, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, h * 0.6f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Object")) {
    const explorer::ObjectView& sel = model_.selection();
    if (!sel.object.get()) {
      ImGui::TextDisabled("Select an object in Scenes.");
    } else {
      ImGui::Text("%s", sel.name.c_str());
      if (!model_.paused()) ImGui::TextDisabled("Pause the game to edit.");
      ImGui::PushID("object");
      fieldList(model_, sel.fields);
      ImGui::PopID();
      for (size_t c = 0; c < sel.components.size(); ++c) {
        const explorer::ComponentView& view = sel.components[c];
        // Sets apart components of the same kind, whose headers and field indices would otherwise
        // clash.
        ImGui::PushID(int(c));
        if (ImGui::CollapsingHeader(view.kind.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) fieldList(model_, view.fields);
        ImGui::PopID();
      }
    }
  }
  ImGui::End();

  // The game: pause, timings, mission, progress keys.
  ImGui::SetNextWindowPos(ImVec2(10, h * 0.6f + 20), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(w - 20, h * 0.4f - 30), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Game")) {
    bool paused = model_.paused();
    if (ImGui::Checkbox("Paused", &paused)) model_.setPaused(paused);
    ImGui::SameLine();
    ImGui::Checkbox("Trigger wireframes", &g.wires);
    const RenderSystem* rs = RenderSystem::current();
    ImGui::Text("frame %.2f ms (work %.2f)  physics %.2f ms (%d steps)  draw %.2f ms (%d calls)  objects %zu",
                engine_->unscaledDeltaTime() * 1000, t.frameMs, t.physicsMs, engine_->fixedStepsThisFrame(),
                t.drawMs, rs ? rs->stats().drawCalls : 0,
                engine_->activeScene().objectCount() + engine_->persistentScene().objectCount());
    // Starting at historyAt puts the oldest frame on the left. The scale is fixed at 0 to 50 ms,
    // so a 25 ms frame reaches half height whatever its neighbours are.
    ImGui::PlotLines("##frames", g.frameMs, kHistory, g.historyAt, "frame ms", 0, 50, ImVec2(ImGui::GetContentRegionAvail().x, 40));
    if (ImGui::BeginTable("game", 2, ImGuiTableFlags_Resizable | ImGuiTableFlags_BordersInnerV)) {
      ImGui::TableNextColumn();
      const explorer::ComponentView mission = model_.mission();
      if (mission.component.get()) {
        ImGui::Text("Mission: %s", mission.kind.c_str());
        ImGui::PushID("mission");
        fieldList(model_, mission.fields);
        ImGui::PopID();
      } else {
        ImGui::TextDisabled("No mission manager runs.");
      }
      ImGui::TableNextColumn();
      ImGui::Text("Progress keys");
      for (const SettingsStore::Entry& e : g.keys) {
        if (e.isString)
          ImGui::Text("%s = \"%s\"", e.key.c_str(), e.stringValue.c_str());
        else
          ImGui::Text("%s = %d", e.key.c_str(), e.intValue);
      }
      ImGui::EndTable();
    }
  }
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#else  // built without Dear ImGui

struct Explorer::Gui {};

bool Explorer::builtIn() { return false; }

Explorer::~Explorer() = default;
void Explorer::sceneUnloading(Scene&) {}

// F12 still arrives here in this build, since handleEvent takes it before its ImGui part.
void Explorer::setOpen(bool on) {
  if (on && !failed_) {
    log::warning("explorer: not built in (Dear ImGui was not found when this program was built)");
    failed_ = true;
  }
  open_ = false;
}

void Explorer::renderOverlay() {}
void Explorer::draw() {}

#endif

}  // namespace yw
