// OpenGL 3.3 core behind RenderBackend; SDL2 makes the window and context. The
// headless run is the same path on SDL's offscreen driver (EGL, llvmpipe).
#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <glm/gtc/matrix_transform.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace yw {
namespace {

// The mesh shader's variants are this source behind a few #defines:
// TEXTURED (fetch the main texture; untextured materials skip it), TERRAIN
// (the ground's two-scale texture), UNLIT, SUN_TAPS (0, 1 or 4 taps of the
// sun's shadow map), OCCLUSION (the overhead contact-shadow map), SPECULAR
// (the sun's highlight; matte surfaces skip it), VERTEX_LIT (lighting at the
// vertices).

// Uniforms and the haze colour, shared by both stages of the mesh shader.
const char* kMeshCommon = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamPos;
uniform vec3 uHaze;
uniform vec3 uGlow;
uniform float uFogDensity;
uniform vec2 uSurface;  // highlight exponent, strength

// The haze towards the horizon, brighter towards the sun (the sky uses the same).
vec3 hazeColor(vec3 dir) {
  float s = max(dot(dir, -uLightDir), 0.0);
  float s2 = s * s, s4 = s2 * s2;
  return uHaze + uGlow * (s4 * s4);
}

float fogAmount(float dist) {
  float f = dist * uFogDensity;
  return 1.0 - exp(-f * f);
}
)";

// VERTEX_LIT (low quality) lights and fogs at the vertices: pixels then only
// interpolate a factor and an added colour (the highlight and the haze), so a
// solid costs one texture read at most (the terrain two). Large flat surfaces
// need vertices at most tens of metres apart for the fog (a ground grid).
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec2 vUv;
#if !VERTEX_LIT
out vec3 vWorld;
#endif
#if VERTEX_LIT
out vec3 vMul;
out vec3 vAdd;
#else
out vec3 vNormal;
#endif
void main() {
  mat3 m = mat3(aModel);
  // Inverse-transpose for rotation and per-axis scale.
  vec3 s = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 normal = m * (aNormal / max(s, vec3(1e-8)));
  vUv = aUv * uUvST.xy + uUvST.zw;
  vec4 w = aModel * vec4(aPos, 1.0);
#if !VERTEX_LIT
  vWorld = w.xyz;
#endif
#if VERTEX_LIT
  vec3 n = normalize(normal);
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
  vMul = ambient + uLightColor * ndl;
  vec3 toEye = uCamPos - w.xyz;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float fog = fogAmount(dist);
#if SPECULAR
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), uSurface.x) * uSurface.y * ndl;
#else
  float spec = 0.0;
#endif
  vMul *= 1.0 - fog;
  vAdd = uLightColor * (spec * (1.0 - fog)) + hazeColor(-v) * fog;
#else
  vNormal = normal;
#endif
  gl_Position = uViewProj * w;
})";

// The inputs follow the same #defines as the outputs of kMeshVs, so both stages of a program must
// be built from one key. Pixel-lit variants turn the normal of a back face towards the viewer
// before lighting it. The sun lookup is moved along the normal and its depth reduced a little, to
// keep a surface from shadowing itself. Shadows fade out over the last fifth of the fade distance:
// at 100 m they are full up to 80 m, half at 90 m and gone at 100 m. Unlit variants get neither
// light nor fog.
const char* kMeshFs = R"(
in vec2 vUv;
#if !VERTEX_LIT
in vec3 vWorld;
#endif
#if VERTEX_LIT
in vec3 vMul;
in vec3 vAdd;
#else
in vec3 vNormal;
#endif
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uTerrain;  // large-scale uv factor, track depth, grain depth
uniform sampler2DShadow uSun;
uniform mat4 uSunMatrix;
uniform vec4 uSunParams;  // texel in uv, normal offset in metres, fade distance, depth bias
uniform sampler2D uOcc;
uniform mat4 uOccMatrix;
uniform vec2 uOccParams;  // world y of the map's top, depth range
out vec4 fragColor;

// Something close overhead hides the sky: soft contact shadows under machines
// and loads, 0 (open sky) to 1.
#if OCCLUSION
float occlusion(vec3 n) {
  vec4 oc = uOccMatrix * vec4(vWorld, 1.0);
  vec2 ou = oc.xy * 0.5 + 0.5;
  float top = uOccParams.x - texture(uOcc, ou).r * uOccParams.y;
  float above = top - vWorld.y;
  float inside = step(abs(oc.x), 1.0) * step(abs(oc.y), 1.0);
  return inside * smoothstep(0.05, 0.3, above) * (1.0 - smoothstep(1.5, 7.0, above)) * max(n.y, 0.0);
}
#endif

void main() {
  vec4 base = uColor;
#if TERRAIN
  vec4 fine = texture(uTex, vUv);
  vec4 wide = texture(uTex, vUv * uTerrain.x);
  // Grain and gravel from the fine scale, patches and tyre tracks from the large one.
  float shade = (1.0 + uTerrain.z * (fine.r - 0.5)) * (0.78 + 0.44 * wide.g) * (1.0 - uTerrain.y * wide.b);
  base.rgb *= shade * mix(vec3(1.0), vec3(1.07, 1.0, 0.9), fine.g - 0.5);
#elif TEXTURED
  base *= texture(uTex, vUv);
#endif
#if UNLIT
  fragColor = base;
#elif VERTEX_LIT
  fragColor = vec4(base.rgb * vMul + vAdd, base.a);
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  vec3 toEye = uCamPos - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float direct = 1.0;
#if SUN_TAPS > 0
  vec4 sc = uSunMatrix * vec4(vWorld + n * uSunParams.y, 1.0);
  vec3 sp = sc.xyz * 0.5 + 0.5;
  sp.z -= uSunParams.w;
#if SUN_TAPS == 1
  float lit = texture(uSun, sp);
#else
  float t = uSunParams.x;
  float lit = 0.25 * (texture(uSun, sp + vec3(-t, -t, 0.0)) + texture(uSun, sp + vec3(t, -t, 0.0)) +
                      texture(uSun, sp + vec3(-t, t, 0.0)) + texture(uSun, sp + vec3(t, t, 0.0)));
#endif
  float fade = clamp((dist - uSunParams.z * 0.8) / (uSunParams.z * 0.2), 0.0, 1.0);
  direct = mix(lit, 1.0, fade);
#endif
  float ambientShade = 1.0;
#if OCCLUSION
  float occ = occlusion(n);
  ambientShade = 1.0 - 0.6 * occ;
#if SUN_TAPS == 0
  direct *= 1.0 - 0.55 * occ;  // no shadow map: the contact shadow stands in for it
#endif
#endif
#if SPECULAR
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), uSurface.x) * uSurface.y * ndl * direct;
#else
  float spec = 0.0;
#endif
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) * ambientShade;
  vec3 lit3 = base.rgb * (ambient + uLightColor * (ndl * direct)) + uLightColor * spec;
  fragColor = vec4(mix(lit3, hazeColor(-v), fogAmount(dist)), base.a);
#endif
})";

// The sky: a dome around the camera coloured per vertex (pixels only
// interpolate), drawn after the solid objects where nothing was drawn (at the far plane).
const char* kSkyVs = R"(#version 330 core
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHaze;
uniform vec3 uGlow;
uniform vec3 uLightDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  float el = max(aDir.y, 0.0);
  float s = max(dot(aDir, -uLightDir), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8; s32 *= s32;
  vec3 c = mix(uHaze + uGlow * s8, uTop, sqrt(el));
  vColor = c + uSunColor * (0.35 * s32 * s32);
  gl_Position = uViewProj * vec4(uCamPos + aDir, 1.0);
  gl_Position.z = gl_Position.w;
})";

const char* kSkyFs = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); })";

// Depth only, for the shadow maps.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPos, 1.0)); })";

// The body is empty because the rasterizer writes the depth itself, and the shadow framebuffers
// have no colour attachment.
const char* kDepthFs = R"(#version 330 core
void main() {})";

// Contact blobs: the first pass keeps the darkest blob of each pixel in the
// target's alpha (blending by minimum), the second multiplies the colour by it
// and resets the alpha, so overlapping blobs darken a pixel once.
const char* kBlobVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aBlob;  // across, along (-1..1), strength
uniform mat4 uViewProj;
out vec3 vBlob;
void main() {
  vBlob = aBlob;
  gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// Alpha is the share of light that is kept: a strength of 0.6 gives 0.4 up to 0.45 of the radius,
// then rises smoothly to 1 at the rim. The corners of the quad lie beyond the rim and stay at 1,
// which darkens nothing.
const char* kBlobFs = R"(#version 330 core
in vec3 vBlob;
out vec4 fragColor;
void main() {
  float r = length(vBlob.xy);  // an ellipse: no square halo round a heap
  fragColor = vec4(1.0, 1.0, 1.0, 1.0 - vBlob.z * (1.0 - smoothstep(0.45, 1.0, r)));
})";

// Brings the 3D view to the window at its own size, with the edge blend (low quality).
const char* kComposeVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";

// A light FXAA at the 3D view's own resolution, in three unfiltered reads
// (filtered reads cost several times more on a software rasterizer, and each
// read about 2 ms a frame at 720p on one core): a pixel blends with its upper
// or right neighbour across the stronger edge. Only one side of an edge
// blends, so it blends further than a two-sided filter would; faint texture
// contrast stays sharp.
const char* kComposeFs = R"(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 hi = textureSize(uScene, 0) - 1;
  vec3 c = texelFetch(uScene, p, 0).rgb;
  vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), hi), 0).rgb;
  vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), hi), 0).rgb;
  float lc = luma(c), dn = abs(luma(n) - lc), de = abs(luma(e) - lc);
  float d = max(dn, de);
  float blend = d < max(0.05, lc * 0.125) ? 0.0 : 0.35;
  fragColor = vec4(mix(c, dn > de ? n : e, blend), 1.0);
})";


// Positions are window pixels with y down, as drawOverlay builds them. In an 800 by 600 window (0,
// 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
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

// With uAlphaOnly set the colour comes from the vertex alone and the texture only scales its
// alpha; otherwise the two are multiplied.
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

// A shader that fails to compile is still returned, so the caller can attach and delete it as
// usual. The failure shows only in error, which is otherwise left as it was.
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

// Returns a program name even on failure, so callers must test error and not the result. error has
// to be empty on entry, because old text would be taken for a failure of this program. A compile
// message is kept in preference to the link message, since it says more.
GLuint program(const char* vs, const char* fs, std::string& error) {
  GLuint p = glCreateProgram();
  GLuint a = compile(GL_VERTEX_SHADER, vs, error), b = compile(GL_FRAGMENT_SHADER, fs, error);
  glAttachShader(p, a);
  glAttachShader(p, b);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here and goes away together with the program.
  glDeleteShader(a);
  glDeleteShader(b);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok && error.empty()) error = "shader program did not link";
  return p;
}

// The #version line has to come first in GLSL, so the defines follow it and the shared uniforms
// come after them. Key 113 = 64 + 32 + 16 + 1 gives SPECULAR, OCCLUSION, four sun taps and
// TEXTURED. The bits must agree with those set in variantKey.
std::string variantSource(const char* body, int key) {
  std::string src = "#version 330 core\n";
  src += "#define VERTEX_LIT " + std::to_string((key >> 7) & 1) + "\n";
  src += "#define TEXTURED " + std::to_string(key & 1) + "\n";
  src += "#define TERRAIN " + std::to_string((key >> 1) & 1) + "\n";
  src += "#define UNLIT " + std::to_string((key >> 2) & 1) + "\n";
  const int taps = (key >> 3) & 3;
  src += "#define SUN_TAPS " + std::to_string(taps == 2 ? 4 : taps) + "\n";
  src += "#define OCCLUSION " + std::to_string((key >> 5) & 1) + "\n";
  src += "#define SPECULAR " + std::to_string((key >> 6) & 1) + "\n";
  return src + kMeshCommon + body;
}

// A location stays -1 when the variant does not use that uniform. GL ignores writes to -1, so
// passUniforms can set the whole list without asking what the variant needs.
struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, uvST = -1, color = -1, lightDir = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1,
        camPos = -1, haze = -1, glow = -1, fogDensity = -1, surface = -1, terrain = -1, sunMatrix = -1,
        sunParams = -1, occMatrix = -1, occParams = -1;
  unsigned passStamp = 0;  // the pass whose uniforms it holds
  bool failed = false;     // did not build (reported once)
};

// Sky colours; the haze is also what distant surfaces fade into.
constexpr float kSkyTop[3] = {0.29f, 0.49f, 0.80f};
// Used both by the sky and by the fog of the meshes. The two must stay the same, or distant
// objects would stand out against the horizon.
constexpr float kHaze[3] = {0.76f, 0.82f, 0.88f};
// Multiplied by the light's colour in drawSky and in passUniforms alike, for the same reason.
constexpr float kGlow[3] = {0.30f, 0.24f, 0.12f};

// A depth texture behind a framebuffer (shadow maps).
struct DepthTarget {
  // Both names are 0 until ensureDepthTarget first runs; size then tells it whether the storage
  // still fits.
  GLuint fbo = 0, tex = 0;
  int size = 0;
};

// The buffers made for one mesh. The weak owner does not keep the mesh alive, and it shows both
// when the mesh has died and when another one has taken its address. version is the mesh version
// last uploaded.
struct MeshGpu {
  std::weak_ptr<const Mesh> owner;
  unsigned version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// init repeats this layout as the byte offsets 0, 8 and 16, so a change of the fields has to be
// made there too.
struct OverlayVertex {
  float x, y, u, v, r, g, b, a;
};

// Draws the frames with one SDL window and one GL context, which must be current for the calls
// here. beginFrame comes first: it stores the frame's setup, forgets the old shadow setup and
// prepares the scene target. drawShadowMaps must precede the passes that use its maps, as drawPass
// reads the setup it keeps. composeScene then fills the window from the scene target, so
// drawOverlay has to come after it or be painted over, and present comes last. The methods leave
// scissor and blending off and the depth and colour masks on for one another.
class GlBackend : public RenderBackend {
 public:
  ~GlBackend() override {
    if (context_) {
      // The mesh buffers are deleted while the context still exists; the remaining GL objects go
      // with the context.
      for (auto& [k, m] : meshes_) freeMesh(m);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A backend made later has put its own number here. Its list of released names must then
    // survive the end of this one.
    if (Texture::liveGpuContext() == contextNumber_) {
      Texture::liveGpuContext() = 0;
      Texture::released() = {};
    }
  }

  bool init(const RenderOptions& o, std::string& error) {
    // The last argument 0 keeps a driver that the environment already names.
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start video: ") + SDL_GetError();
      return false;
    }
    // Set only after SDL started, so that the destructor's SDL_QuitSubSystem matches a successful
    // start.
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver that was asked for by name is accepted even without a display:
    // SDL_VIDEODRIVER=offscreen passes the test below, while the same driver chosen by SDL as a
    // fallback is refused.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!o.headless && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
      // SDL falls back to drawing offscreen when no display answers; a window was asked for.
      error = std::string("cannot open a window: no display found (SDL chose its '") + driver + "' driver)";
      return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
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
    // Numbers start at 1 and are not reused, so 0 can mean that no context is live. Textures store
    // the number to notice that their handles come from another context.
    contextNumber_ = ++contexts;
    Texture::liveGpuContext() = contextNumber_;
    // Names released under an earlier context mean nothing in this one. Deleting them here could
    // hit new objects that were given the same numbers.
    Texture::released() = {};
    SDL_GL_SetSwapInterval(o.vsync && !o.headless ? 1 : 0);
    log::info(std::string("render: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // The plain lit variant is made now so a broken shader shows at start-up.
    if (!meshProgram(1, error)) return false;
    skyProg_ = program(kSkyVs, kSkyFs, error);
    depthProg_ = program(kDepthVs, kDepthFs, error);
    composeProg_ = program(kComposeVs, kComposeFs, error);
    blobProg_ = program(kBlobVs, kBlobFs, error);
    overlayProg_ = program(kOverlayVs, kOverlayFs, error);
    // A failed build leaves text in error and a good one does not clear it, so one test covers the
    // five programs above.
    if (!error.empty()) return false;
    uDepthViewProj_ = glGetUniformLocation(depthProg_, "uViewProj");
    uBlobViewProj_ = glGetUniformLocation(blobProg_, "uViewProj");
    // glUniform calls act on the program in use. The sampler's unit stays stored in the program,
    // so it is set once.
    glUseProgram(composeProg_);
    glUniform1i(glGetUniformLocation(composeProg_, "uScene"), 0);
    glUseProgram(overlayProg_);
    glUniform1i(glGetUniformLocation(overlayProg_, "uTex"), 0);
    uScreen_ = glGetUniformLocation(overlayProg_, "uScreen");
    uAlphaOnly_ = glGetUniformLocation(overlayProg_, "uAlphaOnly");

    makeSkyDome();
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobVbo_);
    glBindVertexArray(blobVao_);
    // The vertex array records which buffer is bound when each attribute pointer is set. drawBlobs
    // can therefore refill this buffer without describing it again.
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    glEnableVertexAttribArray(0);
    // Six floats to a vertex: the position, then the two blob coordinates and the strength.
    // drawBlobs writes them in this order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glGenBuffers(1, &instanceVbo_);
    // A core profile refuses to draw without a vertex array, even when the shader makes its
    // corners from gl_VertexID as kComposeVs does.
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

    // One opaque white pixel stands in where there is no usable texture: multiplying by it leaves
    // the colour as it is.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The limit is also shared through Texture, and textureFor quotes it when an upload fails.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
    Texture::gpuMaxSide() = maxTextureSide_;
    return true;
  }

  bool hasContext() const override { return true; }
  void drawableSize(int& w, int& h) override { SDL_GL_GetDrawableSize(window_, &w, &h); }

  void beginFrame(const FrameSetup& frame) override {
    frame_ = frame;
    // Without a drawShadowMaps call in this frame the passes then run with no maps and no blobs,
    // instead of using those of the last frame.
    shadow_ = {};
    // Needs frame_ set above, since the size and sample count are read from it.
    ensureScene();
    auto& rel = Texture::released();
    // Textures only queue their GL names for release. They are deleted here, where the context is
    // known to be at hand, and the lists are then emptied so that no name is deleted twice.
    if (!rel.textures.empty()) glDeleteTextures(GLsizei(rel.textures.size()), rel.textures.data());
    if (!rel.framebuffers.empty()) glDeleteFramebuffers(GLsizei(rel.framebuffers.size()), rel.framebuffers.data());
    if (!rel.renderbuffers.empty()) glDeleteRenderbuffers(GLsizei(rel.renderbuffers.size()), rel.renderbuffers.data());
    rel.textures.clear();
    rel.framebuffers.clear();
    rel.renderbuffers.clear();
    // Entries of dead meshes are swept out about every 300 frames, so their buffers may outlive
    // them by that long.
    if (++framesSincePurge_ > 300) purgeMeshes();
  }

  void drawPass(const RenderPass& pass, const InstanceBatch* batches, size_t n,
                const std::vector<Mat4>& instances) override {
    if (pass.target) {
      bindTarget(*pass.target);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo());
    }
    const GLint x = GLint(pass.viewport.x), y = GLint(pass.viewport.y);
    const GLsizei w = GLsizei(pass.viewport.z), h = GLsizei(pass.viewport.w);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor. Without it one camera's clear would wipe
    // the areas of the others.
    glScissor(x, y, w, h);
    // glClear also obeys the write masks, so both are opened before anything is cleared.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass.clear) {
      case CameraClear::SolidColor:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      // The colour is not cleared for a sky camera, because drawBatches later fills with the sky
      // each pixel that no solid object covered.
      case CameraClear::Skybox:
      case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClear::Nothing: break;
    }
    drawBatches(pass, batches, n, instances);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Turns each quad into two triangles and draws them straight to the window, in the order given,
  // so later quads cover earlier ones. Returns the number of draw calls made, which is 0 for an
  // empty list.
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
    // Colour blends by the source alpha, while alpha itself adds up as a + d * (1 - a), so a
    // target that is opaque stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProg_);
    glUniform2f(uScreen_, float(width), float(height));
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(OverlayVertex)), verts_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    size_t start = 0;
    // Neighbouring quads with the same texture and alphaOnly flag share one call; textures A, A,
    // B, A take three. Quads are not sorted by texture, since that would change what covers what.
    while (start < quads.size()) {
      size_t end = start + 1;
      while (end < quads.size() && quads[end].texture == quads[start].texture &&
             quads[end].alphaOnly == quads[start].alphaOnly)
        ++end;
      glBindTexture(GL_TEXTURE_2D, textureFor(quads[start].texture));
      glUniform1i(uAlphaOnly_, quads[start].alphaOnly ? 1 : 0);
      // Quad i owns the six vertices from 6 * i on: a run of quads 2 to 4 draws 18 vertices
      // starting at 12.
      glDrawArrays(GL_TRIANGLES, GLint(start * 6), GLsizei((end - start) * 6));
      ++calls;
      start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
  }

  void drawShadowMaps(const ShadowSetup& setup, const InstanceBatch* sun, size_t sunCount,
                      const std::vector<Mat4>& sunInstances, const InstanceBatch* occ, size_t occCount,
                      const std::vector<Mat4>& occInstances) override {
    // Kept for the passes of this frame, which take the matrices, the sizes and the blobs from it.
    shadow_ = setup;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts and open shells cast from both sides
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on slanted faces, so that lit surfaces
    // do not shadow themselves in stripes.
    glPolygonOffset(2.0f, 4.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // drawDepth sets its matrix on the program in use, so this has to come before the calls to it.
    glUseProgram(depthProg_);
    if (setup.sun) {
      ensureDepthTarget(sun_, setup.sunSize, true);
      drawDepth(sun_, setup.sunViewProjection, sun, sunCount, sunInstances);
    }
    if (setup.occlusion) {
      // The mesh shader turns this map's depth back into a height, so it must hold true depths.
      // With a top of 20 and a range of 40 a stored 0.5 means height 0; an offset would shift
      // that.
      glDisable(GL_POLYGON_OFFSET_FILL);
      ensureDepthTarget(occ_, setup.occlusionSize, false);
      drawDepth(occ_, setup.occlusionViewProjection, occ, occCount, occInstances);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The colour mask is global GL state. Left off, it would make later clears and draws write no
    // colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Brings the finished scene target to the window in one of three ways: a multisampled scene is
  // resolved, a scene of another size is stretched, and a single-sampled scene of the window's
  // size goes through the edge blend shader.
  void composeScene() override {
    const int w = frame_.width, h = frame_.height;
    glDisable(GL_SCISSOR_TEST);
    if (sceneMsaa_) {
      const bool same = sceneW_ == w && sceneH_ == h;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
      // GL allows a multisampled source to be copied only at equal size. If the window differs,
      // the samples are first resolved into resolveFbo_ and stretched from there in a second copy.
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, same ? 0 : resolveFbo_);
      glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      if (!same) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    if (sceneW_ != w || sceneH_ != h) {  // scaled up: the filtered enlargement softens the edges
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // kComposeFs fetches the texel with the same coordinates as the window pixel, which holds only
    // because the two sizes are equal on this path.
    glUseProgram(composeProg_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glBindVertexArray(emptyVao_);
    // One triangle with the corners (-1, -1), (3, -1) and (-1, 3) covers the whole window, without
    // the diagonal seam of two.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  // Reads the window's back buffer, whose contents are undefined after a swap, so it has to be
  // called before present. Returns false for a window without area or when GL reports an error.
  bool readPixels(std::vector<unsigned char>& rgba, int& w, int& h) override {
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const size_t row = size_t(w) * 4;
    rgba.resize(row * size_t(h));
    readBack_.resize(rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    // GL delivers the bottom row first, and the rows are turned over so that rgba starts at the
    // top: with a height of 3, row 0 comes from row 2.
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
  // After the solid objects, before the sky and what is see-through.
  void drawBlobs(const RenderPass& pass) {
    if (shadow_.blobCount == 0) return;
    blobVerts_.clear();
    for (size_t i = 0; i < shadow_.blobCount; ++i) {
      const ContactBlob& b = shadow_.blobs[i];
      // u and v pick the corner, scaled by the half axes of the blob. They also travel to the
      // shader as they are, where the distance from (0, 0) gives the falloff.
      auto corner = [&](float u, float v) {
        const Vec3 p = b.centre + b.halfU * u + b.halfV * v;
        blobVerts_.insert(blobVerts_.end(), {p.x, p.y, p.z, u, v, b.strength});
      };
      corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, -1), corner(1, 1), corner(-1, 1);
    }
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(blobVerts_.size() * sizeof(float)), blobVerts_.data(), GL_STREAM_DRAW);
    glUseProgram(blobProg_);
    glUniformMatrix4fv(uBlobViewProj_, 1, GL_FALSE, &pass.viewProjection[0][0]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blobs are tested against the depth of the solid objects, so what stands in front hides them.
    // They write none themselves, as flat decals must not hide what is drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const GLsizei count = GLsizei(shadow_.blobCount * 6);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // GL_MIN takes the smaller alpha and ignores the blend factors. Where blobs of 0.7 and 0.4
    // overlap, 0.4 is kept instead of the product 0.28. The mask above leaves the colour alone in
    // this draw.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MIN);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The blend equation is global state too. drawBatches and drawOverlay set only the factors and
    // count on plain addition.
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ZERO, GL_DST_ALPHA, GL_ONE, GL_ZERO);  // colour times the kept alpha; alpha back to 1
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  void drawSky(const RenderPass& pass) {
    glEnable(GL_DEPTH_TEST);
    // kSkyVs puts the dome at depth 1, the same value the clear leaves. The test has to let equal
    // depths through, or no sky would appear.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The camera sits inside the dome and looks at the inner side of its triangles.
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProg_);
    glUniformMatrix4fv(glGetUniformLocation(skyProg_, "uViewProj"), 1, GL_FALSE, &pass.viewProjection[0][0]);
    glUniform3f(glGetUniformLocation(skyProg_, "uCamPos"), pass.cameraPosition.x, pass.cameraPosition.y,
                pass.cameraPosition.z);
    glUniform3fv(glGetUniformLocation(skyProg_, "uTop"), 1, kSkyTop);
    glUniform3fv(glGetUniformLocation(skyProg_, "uHaze"), 1, kHaze);
    // The same tint that passUniforms gives the fog, so that hazy objects match the sky behind
    // them.
    glUniform3f(glGetUniformLocation(skyProg_, "uGlow"), kGlow[0] * pass.lightColor.r, kGlow[1] * pass.lightColor.g,
                kGlow[2] * pass.lightColor.b);
    glUniform3f(glGetUniformLocation(skyProg_, "uLightDir"), pass.lightDirection.x, pass.lightDirection.y,
                pass.lightDirection.z);
    glUniform3f(glGetUniformLocation(skyProg_, "uSunColor"), pass.lightColor.r, pass.lightColor.g * 0.95f,
                pass.lightColor.b * 0.85f);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  // Rings of directions from the zenith down to a little below the horizon.
  void makeSkyDome() {
    constexpr int seg = 32, rings = 12;
    std::vector<float> dirs;
    std::vector<unsigned> idx;
    for (int r = 0; r <= rings; ++r) {
      // Ring 0 is at 90 degrees, ring 10 at 0 and ring 12 at -18. The part below the horizon fills
      // the gap beyond the edge of the ground.
      const float el = 1.5707963f * (1.0f - float(r) / float(rings - 2));  // the last two rings below the horizon
      for (int k = 0; k < seg; ++k) {
        const float az = 6.2831853f * float(k) / float(seg);
        dirs.insert(dirs.end(), {std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)});
      }
    }
    for (int r = 0; r < rings; ++r)
      for (int k = 0; k < seg; ++k) {
        // The modulo joins the last segment to the first: for k = 31 in ring 0 the corners are 31,
        // 0, 63 and 32. The dome has 13 * 32 = 416 vertices and 12 * 32 * 6 = 2304 indices.
        const unsigned a = unsigned(r * seg + k), b = unsigned(r * seg + (k + 1) % seg), c = a + seg, d = b + seg;
        idx.insert(idx.end(), {a, c, b, b, c, d});
      }
    skyIndexCount_ = GLsizei(idx.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dirs.size() * sizeof(float)), dirs.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // The index buffer binding belongs to the vertex array, so it is made while skyVao_ is bound.
    // drawSky then needs to bind only that.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
  }

  // Variant key: bit 0 textured, 1 terrain, 2 unlit, 3-4 sun taps (0, 1, 2 = four), 5 overhead occlusion,
  // 6 highlight, 7 lit at the vertices.
  int variantKey(const Material& mat, bool shadows) const {
    // Light and shadow bits would change nothing for an unlit material, so it maps to key 4 or 5
    // whatever the frame's settings are.
    if (mat.unlit) return 4 | (mat.mainTexture ? 1 : 0);
    const Surface surface = mat.resolvedSurface();
    const bool terrain = surface == Surface::Terrain;
    // Terrain takes the place of the textured bit, because its own branch in the shader already
    // reads the main texture.
    int key = terrain ? 2 : (mat.mainTexture ? 1 : 0);
    // Surfaces with a specular strength of 0.1 or less are treated as matte and skip the
    // highlight's cost.
    if (surfaceLook(surface).specular > 0.1f) key |= 1 << 6;
    // Leaves before the shadow bits are set: with vertex lighting the shader has no shadow code,
    // and extra bits would only build identical programs.
    if (frame_.vertexLighting) return key | 1 << 7;  // its contact shadows are blobs
    if (shadows && shadow_.sun) key |= (shadow_.pcfTaps >= 4 ? 2 : 1) << 3;
    if (shadows && shadow_.occlusion) key |= 1 << 5;
    return key;
  }

  // Builds a variant when it is first asked for and returns the stored one afterwards. The key
  // must lie in 0 to 255, and error must be empty on entry, as text in it counts as a failed
  // build. A failed variant is not tried again; later calls return null and leave error empty,
  // which is how the caller knows to log it once.
  MeshProgram* meshProgram(int key, std::string& error) {
    MeshProgram& p = variants_[key];
    if (p.failed) return nullptr;
    if (p.id) return &p;
    const std::string vs = variantSource(kMeshVs, key), fs = variantSource(kMeshFs, key);
    p.id = program(vs.c_str(), fs.c_str(), error);
    if (!error.empty()) {
      p.failed = true;
      return nullptr;
    }
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = u("uViewProj");
    p.uvST = u("uUvST");
    p.color = u("uColor");
    p.lightDir = u("uLightDir");
    p.lightColor = u("uLightColor");
    p.skyAmbient = u("uSkyAmbient");
    p.groundAmbient = u("uGroundAmbient");
    p.camPos = u("uCamPos");
    p.haze = u("uHaze");
    p.glow = u("uGlow");
    p.fogDensity = u("uFogDensity");
    p.surface = u("uSurface");
    p.terrain = u("uTerrain");
    p.sunMatrix = u("uSunMatrix");
    p.sunParams = u("uSunParams");
    p.occMatrix = u("uOccMatrix");
    p.occParams = u("uOccParams");
    // Leaves this program in use, so a caller that tracks the current program has to select its
    // own again.
    glUseProgram(p.id);
    glUniform1i(u("uTex"), 0);
    // The units match the textures bound in drawBatches. A shadow sampler and a plain one must not
    // point to the same unit, or GL refuses to draw, so the three are kept apart even before a map
    // exists.
    glUniform1i(u("uSun"), 1);
    glUniform1i(u("uOcc"), 2);
    return &p;
  }

  // Sets what stays the same during a pass. The program must already be in use. The values remain
  // in it when another program is selected, so one call for each program and pass is enough.
  void passUniforms(MeshProgram& p, const RenderPass& pass) {
    p.passStamp = passStamp_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &pass.viewProjection[0][0]);
    glUniform3f(p.lightDir, pass.lightDirection.x, pass.lightDirection.y, pass.lightDirection.z);
    // Stronger ambient light takes some of the sun away: an ambient of 0.4 leaves 0.8 of the
    // light's colour.
    const float direct = 1.0f - pass.ambient * 0.5f;
    glUniform3f(p.lightColor, pass.lightColor.r * direct, pass.lightColor.g * direct, pass.lightColor.b * direct);
    const float a = pass.ambient;
    glUniform3f(p.skyAmbient, a * 0.98f, a * 1.04f, a * 1.16f);
    glUniform3f(p.groundAmbient, a * 0.62f, a * 0.56f, a * 0.48f);
    glUniform3f(p.camPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    glUniform3fv(p.haze, 1, kHaze);
    glUniform3f(p.glow, kGlow[0] * pass.lightColor.r, kGlow[1] * pass.lightColor.g, kGlow[2] * pass.lightColor.b);
    glUniform1f(p.fogDensity, pass.fogDensity);
    glUniform3f(p.terrain, TerrainShading::wideScale, TerrainShading::trackDepth, TerrainShading::grainDepth);
    if (pass.shadows && shadow_.sun) {
      const float texel = 1.0f / float(shadow_.sunSize);
      const Mat4& m = shadow_.sunViewProjection;
      // The size of one shadow texel in metres. The matrix row has the length 2 / width for an
      // orthographic map, so a map 100 m wide with 2048 texels gives 2 / (0.02 * 2048), about
      // 0.049 m.
      const float worldTexel = 2.0f / (glm::length(Vec3(m[0][0], m[1][0], m[2][0])) * float(shadow_.sunSize));
      glUniformMatrix4fv(p.sunMatrix, 1, GL_FALSE, &m[0][0]);
      // The depth the map covers in metres, found the same way from the z row. It turns the bias
      // of 0.05 m into the map's 0 to 1 scale: over 200 m that is 0.00025.
      const float depthRange = 2.0f / glm::length(Vec3(m[0][2], m[1][2], m[2][2]));
      // The offset along the normal is 2.5 texels in metres, so it grows and shrinks with the
      // map's resolution.
      glUniform4f(p.sunParams, texel * 0.9f, worldTexel * 2.5f, shadow_.sunDistance, 0.05f / depthRange);
    }
    if (pass.shadows && shadow_.occlusion) {
      glUniformMatrix4fv(p.occMatrix, 1, GL_FALSE, &shadow_.occlusionViewProjection[0][0]);
      glUniform2f(p.occParams, shadow_.occlusionTop, shadow_.occlusionDepth);
    }
  }

  // Draws the batches in the order given; solid ones have to come before transparent ones. Blobs
  // and sky are put in before the first transparent batch, so that what is see-through blends over
  // them. Expects the target, the viewport and the clear from drawPass.
  void drawBatches(const RenderPass& pass, const InstanceBatch* batches, size_t n, const std::vector<Mat4>& instances) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind clockwise seen from outside, and the frame reaches the screen
    // unmirrored, so front faces are clockwise on screen; a mirrored projection turns them.
    glFrontFace(pass.invertCulling ? GL_CCW : GL_CW);
    // A new stamp makes the uniforms held by each program out of date, so passUniforms runs again
    // for the programs this pass uses.
    ++passStamp_;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The matrices of the whole pass are uploaded once, and each batch reads its own stretch from
    // b.first on.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Mat4)), instances.data(), GL_STREAM_DRAW);
    if (pass.shadows) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadow_.sun ? sun_.tex : 0);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, shadow_.occlusion ? occ_.tex : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // A pass without a sky or without shadows starts with that step marked as done, so the loop
    // skips it.
    bool blending = false, skyDrawn = pass.clear != CameraClear::Skybox, blobsDrawn = !pass.shadows;
    MeshProgram* current = nullptr;
    // Runs one step past the last batch, so blobs and sky are still drawn when there is no
    // transparent batch, or no batch at all.
    for (size_t i = 0; i <= n; ++i) {
      if (!blobsDrawn && (i == n || batches[i].transparent)) {
        drawBlobs(pass);
        blobsDrawn = true;
        // drawBlobs has switched programs, so the next batch must select its own again. The pass
        // stamps stay valid, and no uniforms have to be sent twice.
        current = nullptr;
        glEnable(GL_CULL_FACE);
      }
      if (!skyDrawn && (i == n || batches[i].transparent)) {
        drawSky(pass);
        skyDrawn = true;
        // As after the blobs: the sky uses its own program and turns culling off.
        current = nullptr;
        glEnable(GL_CULL_FACE);
      }
      if (i == n) break;
      const InstanceBatch& b = batches[i];
      MeshGpu* m = meshFor(*b.mesh);
      if (!m || m->indexCount == 0) continue;
      if (b.transparent != blending) {
        blending = b.transparent;
        if (blending) {
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          // See-through surfaces test depth but do not write it, or they would hide other
          // see-through ones drawn after them.
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
      const Material& mat = *b.material;
      std::string error;
      MeshProgram* prog = meshProgram(variantKey(mat, pass.shadows), error);
      if (!prog) {
        // error holds text only on the attempt that failed to build. Later frames get null with an
        // empty error and skip the batch in silence.
        if (!error.empty()) log::error("render: shader variant " + std::to_string(variantKey(mat, pass.shadows)) + ": " + error);
        continue;
      }
      if (prog != current) {
        glUseProgram(prog->id);
        current = prog;
        // Only the first use in this pass sends the pass values; coming back to a program finds
        // them in place.
        if (prog->passStamp != passStamp_) passUniforms(*prog, pass);
      }
      // Materials share programs, so their own values are sent with each batch, even when the
      // program did not change.
      const Color c = mat.color();
      glUniform4f(prog->color, c.r, c.g, c.b, c.a);
      glUniform4f(prog->uvST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                  mat.mainTextureOffset.y);
      const SurfaceLook look = surfaceLook(mat.resolvedSurface());
      const float smooth = 1.0f - look.roughness;
      // Smoother surfaces get a tighter highlight: a roughness of 0.5 gives the exponent 4 + 250 *
      // 0.25 = 66.5, and a roughness of 1 gives 4.
      glUniform2f(prog->surface, 4.0f + 250.0f * smooth * smooth, look.specular * 0.5f);
      if (mat.mainTexture) glBindTexture(GL_TEXTURE_2D, textureFor(mat.mainTexture.get()));
      drawInstances(*m, b);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // The next glClear of the depth buffer would have no effect if the mask stayed off.
    glDepthMask(GL_TRUE);
  }

  // A batch's instances of its mesh: the per-instance matrices start at the
  // batch's first entry of the instance buffer.
  void drawInstances(const MeshGpu& m, const InstanceBatch& b) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 has no draw call that starts at a later instance, so the four matrix columns are
    // pointed at the batch instead. With b.first = 10 they start at the bytes 640, 656, 672 and
    // 688. The pointers refer to instanceVbo_, which has to be bound above.
    for (GLuint k = 0; k < 4; ++k)
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(size_t(b.first) * sizeof(Mat4) + k * sizeof(Vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
  }

  void ensureDepthTarget(DepthTarget& t, int size, bool compare) {
    // The storage is renewed only when the size changes; the framebuffer and texture names stay
    // the same throughout.
    if (t.size == size) return;
    if (!t.fbo) {
      glGenFramebuffers(1, &t.fbo);
      glGenTextures(1, &t.tex);
    }
    t.size = size;
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};  // outside the map: nothing in the way
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // With comparison on, a lookup returns how far the point is lit instead of a depth, as
    // sampler2DShadow expects. The overhead map is read as plain depth and leaves it off.
    if (compare) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.tex, 0);
    // There is no colour attachment, and GL 3.3 calls such a framebuffer incomplete unless its
    // draw and read buffers are set to none.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      log::error("render: shadow map of " + std::to_string(size) + " pixels is not usable");
  }

  // Relies on the program and the GL state set by drawShadowMaps. It replaces the contents of the
  // shared instance buffer, which is why each map and each pass uploads its own matrices before
  // drawing.
  void drawDepth(DepthTarget& t, const Mat4& viewProj, const InstanceBatch* batches, size_t n,
                 const std::vector<Mat4>& instances) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.size, t.size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Mat4)), instances.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < n; ++i) {
      const InstanceBatch& b = batches[i];
      MeshGpu* m = meshFor(*b.mesh);
      if (!m || m->indexCount == 0) continue;
      drawInstances(*m, b);
    }
    glBindVertexArray(0);
  }

  // The 3D view's framebuffer: multisampled on high quality, a texture for FXAA on low.
  void ensureScene() {
    const int w = frame_.sceneWidth, h = frame_.sceneHeight;
    // Called in each frame, so the target is kept while size and sample choice stay the same.
    // sceneFbo_ is part of the test to catch the first call.
    if (w == sceneW_ && h == sceneH_ && frame_.msaa == sceneMsaa_ && sceneFbo_) return;
    freeScene();
    sceneW_ = w;
    sceneH_ = h;
    sceneMsaa_ = frame_.msaa;
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    if (sceneMsaa_) {
      glGenRenderbuffers(1, &sceneColorRb_);
      glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb_);
      glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
      // Colour and depth need the same number of samples, or the framebuffer is incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // The single-sample picture: FXAA's source on low, the resolved samples on high.
    glGenTextures(1, &sceneTex_);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (sceneMsaa_) {
      glGenFramebuffers(1, &resolveFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    }
    // Attaches to whichever framebuffer is bound at this point: resolveFbo_ with multisampling,
    // otherwise still sceneFbo_, whose colour target the texture then becomes.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      log::error("render: the 3D view's target of " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
    glDisable(GL_SCISSOR_TEST);
    // New storage has undefined contents. Parts of the view that no camera draws into would
    // otherwise show them.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void freeScene() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (sceneColorRb_) glDeleteRenderbuffers(1, &sceneColorRb_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (sceneTex_) glDeleteTextures(1, &sceneTex_);
    // With the names at 0 a second call does nothing, and the test in ensureScene sees that there
    // is no target.
    sceneFbo_ = resolveFbo_ = sceneColorRb_ = sceneDepth_ = sceneTex_ = 0;
  }

  GLuint sceneFbo() const { return sceneFbo_; }

  // Returns the buffers for a mesh and uploads its data when it is new or its version has changed;
  // a null mesh gives null. The pointer leads into meshes_ and holds until purgeMeshes or a new
  // owner at that address removes the entry.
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
      // The instance columns come from another buffer than the vertices, and each pointer records
      // the buffer bound at that moment, hence the switch here. drawInstances moves these pointers
      // later.
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(3 + k);
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(k * sizeof(Vec4)));
        // A divisor of 1 advances the matrix once for each instance instead of once for each
        // vertex.
        glVertexAttribDivisor(3 + k, 1);
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
      glBindVertexArray(g.vao);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    // Made with the vertex array bound, which records it as the index buffer for drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(unsigned)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    // An empty mesh ends up with 0 here, and the drawing loops skip it.
    g.indexCount = GLsizei(mesh->indices.size());
    g.version = mesh->version;
    // Unbound so that a later index buffer binding does not change this mesh's vertex array.
    glBindVertexArray(0);
    return &g;
  }

  void freeMesh(MeshGpu& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Cleared so that the names are not deleted twice and meshFor sees that it has to make new
    // ones.
    g.vao = g.vbo = g.ibo = 0;
  }

  void purgeMeshes() {
    framesSincePurge_ = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.owner.expired()) {
        freeMesh(it->second);
        // erase returns the next entry, so the loop must not advance the iterator as well.
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Returns the GL name to draw a texture with, uploading the pixels when they have changed. An
  // upload also binds the texture to the active unit, which callers keep at unit 0. Textures that
  // are null, empty or refused give the white pixel.
  GLuint textureFor(const Texture* t) {
    if (!t) return whiteTex_;
    // Has to run before the handle is looked at, as a handle from an earlier context would pass
    // for a valid one.
    adopt(*t, contextNumber_);
    if (t->isRenderTarget()) {
      if (!t->gpuHandle) bindTarget(static_cast<const RenderTexture&>(*t)), glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return t->gpuHandle;
    }
    // A refused version is not tried again in each frame; a change of the texture's version allows
    // a new attempt.
    if (t->width() <= 0 || t->height() <= 0 || t->gpuFailedVersion == t->version) return whiteTex_;
    if (t->gpuHandle && t->gpuVersion == t->version) return t->gpuHandle;
    if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    // Errors left by earlier calls are dropped, so that the check after the upload reports only
    // what the upload caused.
    clearGlErrors();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    const bool point = t->filterMode == FilterMode::Point;
    // Point filtering reads the full-size image alone. The other filter reads the smaller levels
    // too, and a texture that lacks them counts as incomplete and samples as black.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    // A refused upload (too large, out of memory) is reported once and drawn
    // white; its error must not be left for a later frame to trip over.
    if (const GLenum e = clearGlErrors(); e != GL_NO_ERROR) {
      log::error("render: cannot upload a " + std::to_string(t->width()) + "x" + std::to_string(t->height()) +
                 " texture (GL error 0x" + hex(e) + ", limit " + std::to_string(maxTextureSide_) +
                 " a side); it is drawn white");
      glDeleteTextures(1, &t->gpuHandle);
      // The handle is reset along with the deletion, or the next call could use a dead name.
      t->gpuHandle = 0;
      t->gpuFailedVersion = t->version;
      return whiteTex_;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Recorded only after a successful upload, so that an unchanged texture returns early next
    // time.
    t->gpuVersion = t->version;
    return t->gpuHandle;
  }

  // Returns the first pending error and drops the rest.
  static GLenum clearGlErrors() {
    const GLenum first = glGetError();
    // glGetError hands out one error at a time. The loop is bounded because a lost context can go
    // on reporting errors without end.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
  }

  static std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04x", v);
    return buf;
  }

  // Makes the colour texture, the depth buffer and the framebuffer when a render texture is first
  // used, and binds the framebuffer in each case.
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
      // Starts out transparent black, so the texture has defined contents when it is read before a
      // camera has drawn to it.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
  }

  // Forgets handles that a texture holds from an earlier context.
  static void adopt(const Texture& t, unsigned context) {
    if (t.gpuContext == context) return;
    // The old names are only forgotten, not deleted: they belong to another context, and the same
    // numbers may name other objects in this one. Zero makes the callers build everything anew.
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
  // One slot for each value of the eight-bit variant key, filled on demand by meshProgram.
  MeshProgram variants_[256];
  unsigned passStamp_ = 0;
  GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  GLsizei skyIndexCount_ = 0;
  GLuint skyProg_ = 0, depthProg_ = 0, composeProg_ = 0, overlayProg_ = 0;
  GLint uDepthViewProj_ = -1, uBlobViewProj_ = -1;
  GLuint blobProg_ = 0, blobVao_ = 0, blobVbo_ = 0;
  std::vector<float> blobVerts_;
  GLint uScreen_ = -1, uAlphaOnly_ = -1;
  FrameSetup frame_;
  ShadowSetup shadow_;
  DepthTarget sun_, occ_;
  GLuint sceneFbo_ = 0, resolveFbo_ = 0, sceneColorRb_ = 0, sceneDepth_ = 0, sceneTex_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  bool sceneMsaa_ = false;
  GLuint instanceVbo_ = 0, emptyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0, whiteTex_ = 0;
  GLint maxTextureSide_ = 0;
  // Keyed by address, which may be reused after a mesh dies, so an entry counts only while its
  // owner matches.
  std::unordered_map<const Mesh*, MeshGpu> meshes_;
  int framesSincePurge_ = 0;
  // Kept between frames, like blobVerts_ and readBack_, so that the memory is reused.
  std::vector<OverlayVertex> verts_;
  std::vector<unsigned char> readBack_;
};

}  // namespace

// Returns null and fills error when the size is not positive or init fails; the destructor then
// releases whatever init had already made. error should arrive empty, because init takes text in
// it for a failure.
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
