// OpenGL 3.3 core behind RenderBackend; SDL2 makes the window and context. The
// headless run is the same path on SDL's offscreen driver (EGL, llvmpipe).
#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace yw {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
void main() {
  mat3 m = mat3(aModel);
  // Inverse-transpose for rotation and per-axis scale.
  vec3 s = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s, vec3(1e-8)));
  vUv = aUv * uUvST.xy + uUvST.zw;
  gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uUnlit;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTex, vUv);
  if (uUnlit != 0) { fragColor = base; return; }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uLightDir), 0.0);
  // A little sky light from above keeps shadowed faces readable.
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = base.rgb * (uAmbient * (0.6 + 0.4 * sky) + uLightColor * ndl * (1.0 - uAmbient * 0.5));
  fragColor = vec4(lit, base.a);
})";

const char* kSkyVs = R"(#version 330 core
out float vY;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vY = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kSkyFs = R"(#version 330 core
in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uTop, clamp(vY, 0.0, 1.0)), 1.0); })";

const char* kOverlayVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";

const char* kOverlayFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
})";

GLuint compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    error = std::string("shader: ") + buf;
  }
  return s;
}

GLuint program(const char* vs, const char* fs, std::string& error) {
  GLuint p = glCreateProgram();
  GLuint a = compile(GL_VERTEX_SHADER, vs, error), b = compile(GL_FRAGMENT_SHADER, fs, error);
  glAttachShader(p, a);
  glAttachShader(p, b);
  glLinkProgram(p);
  glDeleteShader(a);
  glDeleteShader(b);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok && error.empty()) error = "shader program did not link";
  return p;
}

struct MeshGpu {
  std::weak_ptr<const Mesh> owner;
  unsigned version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct OverlayVertex {
  float x, y, u, v, r, g, b, a;
};

class GlBackend : public RenderBackend {
 public:
  ~GlBackend() override {
    if (context_) {
      for (auto& [k, m] : meshes_) freeMesh(m);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (Texture::liveGpuContext() == contextNumber_) {
      Texture::liveGpuContext() = 0;
      Texture::released() = {};
    }
  }

  bool init(const RenderOptions& o, std::string& error) {
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start video: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!o.headless && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
      // SDL falls back to drawing offscreen when no display answers; a window was asked for.
      error = std::string("cannot open a window: no display found (SDL chose its '") + driver + "' driver)";
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (o.resizable && !o.headless) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    static unsigned contexts = 0;
    contextNumber_ = ++contexts;
    Texture::liveGpuContext() = contextNumber_;
    Texture::released() = {};
    SDL_GL_SetSwapInterval(o.vsync && !o.headless ? 1 : 0);
    log::info(std::string("render: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    meshProg_ = program(kMeshVs, kMeshFs, error);
    skyProg_ = program(kSkyVs, kSkyFs, error);
    overlayProg_ = program(kOverlayVs, kOverlayFs, error);
    if (!error.empty()) return false;
    uViewProj_ = glGetUniformLocation(meshProg_, "uViewProj");
    uUvST_ = glGetUniformLocation(meshProg_, "uUvST");
    uColor_ = glGetUniformLocation(meshProg_, "uColor");
    uLightDir_ = glGetUniformLocation(meshProg_, "uLightDir");
    uLightColor_ = glGetUniformLocation(meshProg_, "uLightColor");
    uAmbient_ = glGetUniformLocation(meshProg_, "uAmbient");
    uUnlit_ = glGetUniformLocation(meshProg_, "uUnlit");
    glUseProgram(meshProg_);
    glUniform1i(glGetUniformLocation(meshProg_, "uTex"), 0);
    glUseProgram(overlayProg_);
    glUniform1i(glGetUniformLocation(overlayProg_, "uTex"), 0);
    uScreen_ = glGetUniformLocation(overlayProg_, "uScreen");
    uAlphaOnly_ = glGetUniformLocation(overlayProg_, "uAlphaOnly");

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
    Texture::gpuMaxSide() = maxTextureSide_;
    return true;
  }

  bool hasContext() const override { return true; }
  void drawableSize(int& w, int& h) override { SDL_GL_GetDrawableSize(window_, &w, &h); }

  void beginFrame() override {
    auto& rel = Texture::released();
    if (!rel.textures.empty()) glDeleteTextures(GLsizei(rel.textures.size()), rel.textures.data());
    if (!rel.framebuffers.empty()) glDeleteFramebuffers(GLsizei(rel.framebuffers.size()), rel.framebuffers.data());
    if (!rel.renderbuffers.empty()) glDeleteRenderbuffers(GLsizei(rel.renderbuffers.size()), rel.renderbuffers.data());
    rel.textures.clear();
    rel.framebuffers.clear();
    rel.renderbuffers.clear();
    if (++framesSincePurge_ > 300) purgeMeshes();
  }

  void drawPass(const RenderPass& pass, const InstanceBatch* batches, size_t n,
                const std::vector<Mat4>& instances) override {
    if (pass.target) {
      bindTarget(*pass.target);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const GLint x = GLint(pass.viewport.x), y = GLint(pass.viewport.y);
    const GLsizei w = GLsizei(pass.viewport.z), h = GLsizei(pass.viewport.w);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass.clear) {
      case CameraClear::SolidColor:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        drawSky();
        break;
      case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClear::Nothing: break;
    }
    if (n > 0) drawBatches(pass, batches, n, instances);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  int drawOverlay(const std::vector<OverlayQuad>& quads, int width, int height) override {
    verts_.clear();
    for (const OverlayQuad& q : quads) {
      const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.z, y1 = q.rect.y + q.rect.w;
      const Color& c = q.color;
      // Top of the rectangle samples v1: textures keep their bottom row first.
      const OverlayVertex tl{x0, y0, q.uv.x, q.uv.w, c.r, c.g, c.b, c.a}, tr{x1, y0, q.uv.z, q.uv.w, c.r, c.g, c.b, c.a},
          bl{x0, y1, q.uv.x, q.uv.y, c.r, c.g, c.b, c.a}, br{x1, y1, q.uv.z, q.uv.y, c.r, c.g, c.b, c.a};
      for (const OverlayVertex& v : {tl, bl, br, tl, br, tr}) verts_.push_back(v);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProg_);
    glUniform2f(uScreen_, float(width), float(height));
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(OverlayVertex)), verts_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    size_t start = 0;
    while (start < quads.size()) {
      size_t end = start + 1;
      while (end < quads.size() && quads[end].texture == quads[start].texture &&
             quads[end].alphaOnly == quads[start].alphaOnly)
        ++end;
      glBindTexture(GL_TEXTURE_2D, textureFor(quads[start].texture));
      glUniform1i(uAlphaOnly_, quads[start].alphaOnly ? 1 : 0);
      glDrawArrays(GL_TRIANGLES, GLint(start * 6), GLsizei((end - start) * 6));
      ++calls;
      start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
  }

  bool readPixels(std::vector<unsigned char>& rgba, int& w, int& h) override {
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const size_t row = size_t(w) * 4;
    rgba.resize(row * size_t(h));
    readBack_.resize(rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    for (int yy = 0; yy < h; ++yy) std::memcpy(&rgba[size_t(yy) * row], &readBack_[size_t(h - 1 - yy) * row], row);
    return glGetError() == GL_NO_ERROR;
  }

  void present() override { SDL_GL_SwapWindow(window_); }
  void finish() override { glFinish(); }

  void setFullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreen_ = on;
  }
  bool fullscreen() const override { return fullscreen_; }
  void setWindowSize(int w, int h) override { SDL_SetWindowSize(window_, w, h); }

 private:
  void drawSky() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProg_);
    glUniform3f(glGetUniformLocation(skyProg_, "uTop"), 0.32f, 0.52f, 0.82f);
    glUniform3f(glGetUniformLocation(skyProg_, "uHorizon"), 0.78f, 0.86f, 0.93f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  void drawBatches(const RenderPass& pass, const InstanceBatch* batches, size_t n, const std::vector<Mat4>& instances) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind clockwise seen from outside, and the frame reaches the screen
    // unmirrored, so front faces are clockwise on screen; a mirrored projection turns them.
    glFrontFace(pass.invertCulling ? GL_CCW : GL_CW);
    glUseProgram(meshProg_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &pass.viewProjection[0][0]);
    glUniform3f(uLightDir_, pass.lightDirection.x, pass.lightDirection.y, pass.lightDirection.z);
    glUniform3f(uLightColor_, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
    glUniform1f(uAmbient_, pass.ambient);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Mat4)), instances.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    bool blending = false;
    for (size_t i = 0; i < n; ++i) {
      const InstanceBatch& b = batches[i];
      MeshGpu* m = meshFor(*b.mesh);
      if (!m || m->indexCount == 0) continue;
      if (b.transparent != blending) {
        blending = b.transparent;
        if (blending) {
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
      const Material& mat = *b.material;
      const Color c = mat.color();
      glUniform4f(uColor_, c.r, c.g, c.b, c.a);
      glUniform4f(uUvST_, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                  mat.mainTextureOffset.y);
      glUniform1i(uUnlit_, mat.unlit ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, textureFor(mat.mainTexture.get()));
      glBindVertexArray(m->vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(size_t(b.first) * sizeof(Mat4) + k * sizeof(Vec4)));
      glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  MeshGpu* meshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    MeshGpu& g = meshes_[mesh.get()];
    if (g.owner.lock() != mesh) {  // a new mesh at the address of a freed one
      freeMesh(g);
      g = {};
      g.owner = mesh;
    }
    if (g.vao && g.version == mesh->version) return &g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(3 + k);
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(k * sizeof(Vec4)));
        glVertexAttribDivisor(3 + k, 1);
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
      glBindVertexArray(g.vao);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(unsigned)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = GLsizei(mesh->indices.size());
    g.version = mesh->version;
    glBindVertexArray(0);
    return &g;
  }

  void freeMesh(MeshGpu& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g.vao = g.vbo = g.ibo = 0;
  }

  void purgeMeshes() {
    framesSincePurge_ = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.owner.expired()) {
        freeMesh(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  GLuint textureFor(const Texture* t) {
    if (!t) return whiteTex_;
    adopt(*t, contextNumber_);
    if (t->isRenderTarget()) {
      if (!t->gpuHandle) bindTarget(static_cast<const RenderTexture&>(*t)), glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return t->gpuHandle;
    }
    if (t->width() <= 0 || t->height() <= 0 || t->gpuFailedVersion == t->version) return whiteTex_;
    if (t->gpuHandle && t->gpuVersion == t->version) return t->gpuHandle;
    if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    clearGlErrors();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    const bool point = t->filterMode == FilterMode::Point;
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    // A refused upload (too large, out of memory) is reported once and drawn
    // white; its error must not be left for a later frame to trip over.
    if (const GLenum e = clearGlErrors(); e != GL_NO_ERROR) {
      log::error("render: cannot upload a " + std::to_string(t->width()) + "x" + std::to_string(t->height()) +
                 " texture (GL error 0x" + hex(e) + ", limit " + std::to_string(maxTextureSide_) +
                 " a side); it is drawn white");
      glDeleteTextures(1, &t->gpuHandle);
      t->gpuHandle = 0;
      t->gpuFailedVersion = t->version;
      return whiteTex_;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->gpuVersion = t->version;
    return t->gpuHandle;
  }

  // Returns the first pending error and drops the rest.
  static GLenum clearGlErrors() {
    const GLenum first = glGetError();
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
  }

  static std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04x", v);
    return buf;
  }

  void bindTarget(const RenderTexture& rt) {
    adopt(rt, contextNumber_);
    if (!rt.gpuFramebuffer) {
      glGenTextures(1, &rt.gpuHandle);
      glBindTexture(GL_TEXTURE_2D, rt.gpuHandle);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glGenRenderbuffers(1, &rt.gpuDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, rt.gpuDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
      glGenFramebuffers(1, &rt.gpuFramebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.gpuHandle, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.gpuDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("render texture " + std::to_string(rt.width()) + "x" + std::to_string(rt.height()) +
                   " is not usable as a target");
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
  }

  // Forgets handles that a texture holds from an earlier context.
  static void adopt(const Texture& t, unsigned context) {
    if (t.gpuContext == context) return;
    t.gpuHandle = t.gpuVersion = 0;
    if (t.isRenderTarget()) {
      auto& rt = static_cast<const RenderTexture&>(t);
      rt.gpuFramebuffer = rt.gpuDepth = 0;
    }
    t.gpuContext = context;
  }

  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  unsigned contextNumber_ = 0;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  GLuint meshProg_ = 0, skyProg_ = 0, overlayProg_ = 0;
  GLint uViewProj_ = -1, uUvST_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uUnlit_ = -1;
  GLint uScreen_ = -1, uAlphaOnly_ = -1;
  GLuint instanceVbo_ = 0, emptyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0, whiteTex_ = 0;
  GLint maxTextureSide_ = 0;
  std::unordered_map<const Mesh*, MeshGpu> meshes_;
  int framesSincePurge_ = 0;
  std::vector<OverlayVertex> verts_;
  std::vector<unsigned char> readBack_;
};

}  // namespace

std::unique_ptr<RenderBackend> makeGlBackend(const RenderOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "window size must be positive";
    return nullptr;
  }
  auto b = std::make_unique<GlBackend>();
  if (!b->init(options, error)) return nullptr;
  return b;
}

}  // namespace yw
